// sdl_sprites.cpp -- decoded images and sprites: PNG decoding, render-target drawing into
// sprites, copies that share their texture until one is drawn into, zoom, clip, and sprites as
// the frame's list keeps their draws.
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/sdl_pictures.h"

namespace tilvora {

namespace {

// No picture of the game comes near these: the largest is 1920 x 1536. A PNG of a few kilobytes
// may say it is far larger, and its pixels would take gigabytes before anything could see them.
constexpr std::uint32_t LargestPictureSide = 8192;
constexpr std::uint64_t MostPicturePixels = std::uint64_t{1} << 24;  // 64 MiB of 4-byte pixels

// A size that every renderer takes as a texture: what a picture is resized to stays within it.
constexpr i64 LargestResizedSide = 16384;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The size a PNG's header gives, when the bytes start as a PNG does (signature, then IHDR).
std::optional<Size> pngHeaderSize(std::span<const std::uint8_t> png) {
  static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || std::memcmp(png.data(), Signature, 8) != 0 ||
      bigEndian32(png.data() + 8) != 13 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  return Size{bigEndian32(png.data() + 16), bigEndian32(png.data() + 20)};
}

// Read from the header before anything is decoded, so that refusing costs nothing.
bool usablePictureSize(Size s) {
  return s.w > 0 && s.h > 0 && s.w <= LargestPictureSide && s.h <= LargestPictureSide &&
         static_cast<std::uint64_t>(s.w) * static_cast<std::uint64_t>(s.h) <= MostPicturePixels;
}

sdl::SurfacePtr decodePng(std::span<const std::uint8_t> png, Uint32 format) {
  if (png.empty() || png.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  const std::optional<Size> said = pngHeaderSize(png);
  if (!said || !usablePictureSize(*said)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  if (!rw) return nullptr;
  sdl::SurfacePtr decoded(IMG_LoadPNG_RW(rw));
  SDL_RWclose(rw);
  if (!decoded || decoded->w != said->w || decoded->h != said->h) return nullptr;
  return sdl::SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), format, 0));
}

// Row y of a surface's pixels; the offset is reckoned in std::size_t, never in int.
Uint8* rowOf(SDL_Surface* s, int y) {
  return static_cast<Uint8*>(s->pixels) +
         static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch);
}

// Opaque drawing puts the colour times its alpha on the screen; with plain replacing (the only
// way the software renderer has) that holds for clear pixels only when they are black.
void blackenClearPixels(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(rowOf(s, y));
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) row[x] = 0;
    }
  }
}

bool fitsInt(i64 v) { return v >= 0 && v <= 1 << 24; }

// The part of an area that lies on a sprite of the given size, if any.
std::optional<SDL_Rect> insideSprite(Rect area, Size size) {
  constexpr i64 Far = i64{1} << 40;  // keeps the sums below far from overflowing
  i64 x0 = std::clamp<i64>(area.x, -Far, Far), y0 = std::clamp<i64>(area.y, -Far, Far);
  i64 x1 = x0 + std::clamp<i64>(area.w, 0, Far), y1 = y0 + std::clamp<i64>(area.h, 0, Far);
  x0 = std::max<i64>(x0, 0);
  y0 = std::max<i64>(y0, 0);
  x1 = std::min(x1, size.w);
  y1 = std::min(y1, size.h);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0)};
}

}  // namespace

// --- images ---

bool SdlPictures::decodeImage(ImageId id, std::span<const std::uint8_t> png) {
  sdl::SurfacePtr image = decodePng(png, SDL_PIXELFORMAT_ARGB8888);
  if (!image) return false;
  images_[id] = std::move(image);
  return true;
}

Size SdlPictures::imageSize(ImageId id) {
  auto it = images_.find(id);
  if (it == images_.end()) return {};
  return {it->second->w, it->second->h};
}

void SdlPictures::resizeImage(ImageId id, i64 w, i64 h) {
  auto it = images_.find(id);
  // A size beyond what any renderer takes is refused: the image keeps its own size.
  if (it == images_.end() || w <= 0 || h <= 0 || w > LargestResizedSide || h > LargestResizedSide) {
    return;
  }
  SDL_Surface* src = it->second.get();
  if (src->w == w && src->h == h) return;
  sdl::SurfacePtr resized(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!resized || SDL_SoftStretchLinear(src, nullptr, resized.get(), nullptr) != 0) return;
  it->second = std::move(resized);
}

void SdlPictures::extendImageDown(ImageId id, i64 h) {
  auto it = images_.find(id);
  if (it == images_.end() || h > LargestResizedSide) return;
  SDL_Surface* src = it->second.get();
  if (src->h <= 0 || src->h >= h) return;
  sdl::SurfacePtr tall(
      SDL_CreateRGBSurfaceWithFormat(0, src->w, static_cast<int>(h), 32, src->format->format));
  if (!tall || SDL_LockSurface(tall.get()) != 0) return;
  if (SDL_LockSurface(src) != 0) {
    SDL_UnlockSurface(tall.get());
    return;
  }
  const auto rowBytes = static_cast<std::size_t>(src->w) * 4;
  for (int y = 0; y < tall->h; ++y)
    std::memcpy(rowOf(tall.get(), y), rowOf(src, std::min(y, src->h - 1)), rowBytes);
  SDL_UnlockSurface(src);
  SDL_UnlockSurface(tall.get());
  it->second = std::move(tall);
}

void SdlPictures::freeImage(ImageId id) { images_.erase(id); }

bool SdlPictures::startDecoder() {
  if (!imagesUp_) imagesUp_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  return imagesUp_;
}

void SdlPictures::loseRenderer() {
  sprites_.clear();
  renderer_ = nullptr;
}

void SdlPictures::shutdown() {
  images_.clear();
  if (imagesUp_) IMG_Quit();
  imagesUp_ = false;
}

// --- sprite plumbing ---

SdlSprite* SdlPictures::sprite(SpriteId id) {
  auto it = sprites_.find(id);
  return it == sprites_.end() ? nullptr : &it->second;
}

sdl::TexturePtr SdlPictures::textureFrom(SDL_Surface* surface) {
  sdl::TexturePtr t(SDL_CreateTextureFromSurface(renderer_, surface));
  if (t) {
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  }
  return t;
}

sdl::TexturePtr newTargetTexture(SDL_Renderer* renderer, int w, int h) {
  sdl::TexturePtr t(
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!t) return t;
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  if (SDL_SetRenderTarget(renderer, t.get()) != 0) return nullptr;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, nullptr);
  return t;
}

// A decoded sprite is a static texture, and one shared with a copy or with the frame being drawn
// keeps its pixels for them: drawing into it needs a render-target copy of its own.
bool SdlPictures::makeDrawable(SdlSprite& s) {
  if (!s.texture) return false;
  if (s.target && s.texture.use_count() == 1) return true;
  sdl::TexturePtr t =
      newTargetTexture(renderer_, static_cast<int>(s.size.w), static_cast<int>(s.size.h));
  if (!t) return false;
  SDL_SetRenderTarget(renderer_, t.get());
  SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(s.texture.get(), 255);
  SDL_RenderCopy(renderer_, s.texture.get(), nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  s.texture = std::move(t);
  s.target = true;
  return true;
}

// --- pixels made when they are needed ---

sdl::TexturePtr SdlPictures::pictureTexture(SDL_Surface* surface, bool withAlpha) {
  if (withAlpha) {
    blackenClearPixels(surface);
  } else {
    SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  return textureFrom(surface);
}

// The pixels of a recipe, drawn the way the calls that wrote it drew them when they came.
sdl::SharedTexture SdlPictures::makePixels(const SpriteRecipe& r, bool& target) {
  SdlSprite sheet;
  sheet.size = r.size;
  switch (r.start) {
    case SpriteRecipe::Start::Picture: {
      sdl::SurfacePtr surface = decodeSpritePicture(*r.png, r.withAlpha);
      if (!surface) return nullptr;
      sheet.texture = pictureTexture(surface.get(), r.withAlpha);
      sheet.target = false;
      break;
    }
    case SpriteRecipe::Start::Empty:
      sheet.texture =
          newTargetTexture(renderer_, static_cast<int>(r.size.w), static_cast<int>(r.size.h));
      sheet.target = true;
      sheet.keyBlack = true;
      break;
    case SpriteRecipe::Start::Copy:
      sheet.texture = makePixels(*r.copyOf, sheet.target);
      break;
  }
  for (const auto& step : r.steps) {
    if (!makeDrawable(sheet)) return nullptr;
    if (const auto* fill = std::get_if<SpriteRecipe::Fill>(&step)) {
      fillInto(sheet, fill->area, fill->colour);
    } else if (const auto* text = std::get_if<SpriteRecipe::Text>(&step)) {
      textInto(sheet, text->font.get(), text->x, text->y, text->utf8, text->front, text->back,
               text->mode);
    }
  }
  target = sheet.target;
  return sheet.texture;
}

bool SdlPictures::ensurePixels(SdlSprite& s) {
  s.lastUsed = frameNumber_;
  if (s.texture) return true;
  if (!s.recipe || !renderer_) return false;
  s.texture = makePixels(*s.recipe, s.target);
  return s.texture != nullptr;
}

// A recipe grows by the step; one that grew long (a sprite drawn into over and over) is given up
// for the pixels themselves.
void SdlPictures::addStep(SdlSprite& s, std::variant<SpriteRecipe::Fill, SpriteRecipe::Text> step) {
  constexpr std::size_t MaxSteps = 64;
  s.pixels = newPixels();  // whatever is drawn next shows the new ones
  s.lastUsed = frameNumber_;
  if (!s.recipe || s.recipe->steps.size() >= MaxSteps) {
    if (s.recipe && !ensurePixels(s)) return;
    s.recipe.reset();
    return;
  }
  auto grown = std::make_shared<SpriteRecipe>(*s.recipe);
  grown->steps.push_back(std::move(step));
  s.recipe = std::move(grown);
}

// Pictures no frame has used for two seconds let go of their pixels (those that can be made
// again): a screen holds only what it shows.
void SdlPictures::nextFrame() {
  constexpr std::uint64_t ReleaseEvery = 60, IdleFrames = 120;
  if (++frameNumber_ % ReleaseEvery == 0) releaseIdlePictures(IdleFrames);
}

void SdlPictures::releaseIdlePictures(std::uint64_t idleFrames) {
  for (auto& [id, s] : sprites_) {
    if (s.recipe && s.texture && frameNumber_ - s.lastUsed > idleFrames) s.texture.reset();
  }
}

std::size_t SdlPictures::picturesHeld() const {
  std::size_t held = 0;
  for (const auto& [id, s] : sprites_) held += s.texture ? 1 : 0;
  return held;
}

bool SdlPictures::beginDrawing(SdlSprite& s) {
  return SDL_SetRenderTarget(renderer_, s.texture.get()) == 0;
}

// Restores the screen as the target. A sprite created empty then gets exact black cleared in
// the part just drawn: the renderer has no colour key, so the pixels are read back and fixed.
void SdlPictures::endDrawing(SdlSprite& s, SDL_Rect changed) {
  SDL_Rect whole{0, 0, static_cast<int>(s.size.w), static_cast<int>(s.size.h)};
  SDL_Rect area;
  if (s.keyBlack && SDL_IntersectRect(&changed, &whole, &area)) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             area.w * 4) == 0) {
      bool anyBlack = false;
      for (Uint32& p : pixels) {
        if ((p & 0xFFFFFFu) == 0 && p != 0) {
          p = 0;
          anyBlack = true;
        }
      }
      SDL_SetRenderTarget(renderer_, nullptr);
      if (anyBlack) SDL_UpdateTexture(s.texture.get(), &area, pixels.data(), area.w * 4);
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
}

// --- sprites ---

sdl::SurfacePtr decodeSpritePicture(std::span<const std::uint8_t> png, bool withAlpha) {
  return decodePng(png, withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
}

bool SdlPictures::loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) {
  if (!renderer_) return false;
  return spriteFromPicture(id, decodeSpritePicture(png, withAlpha), png, withAlpha);
}

// The file is decoded once here, so that a damaged one fails now; its pixels are made again when
// the sprite is first drawn, and only sprites on the screen lately hold theirs.
bool SdlPictures::spriteFromPicture(SpriteId id, sdl::SurfacePtr surface,
                                    std::span<const std::uint8_t> png, bool withAlpha) {
  if (!renderer_ || !surface) return false;
  auto recipe = std::make_shared<SpriteRecipe>();
  recipe->start = SpriteRecipe::Start::Picture;
  recipe->png = std::make_shared<const std::vector<std::uint8_t>>(png.begin(), png.end());
  recipe->withAlpha = withAlpha;
  recipe->size = {surface->w, surface->h};
  SdlSprite s;
  s.recipe = std::move(recipe);
  s.pixels = newPixels();
  s.lastUsed = frameNumber_;
  s.size = s.zoom = {surface->w, surface->h};
  s.withAlpha = withAlpha;
  sprites_[id] = std::move(s);
  return true;
}

bool SdlPictures::createSprite(SpriteId id, i64 w, i64 h) {
  if (!renderer_ || w <= 0 || h <= 0 || !fitsInt(w) || !fitsInt(h)) return false;
  auto recipe = std::make_shared<SpriteRecipe>();
  recipe->start = SpriteRecipe::Start::Empty;
  recipe->size = {w, h};
  SdlSprite s;
  s.recipe = std::move(recipe);
  s.pixels = newPixels();
  s.lastUsed = frameNumber_;
  s.size = s.zoom = {w, h};
  s.withAlpha = false;
  s.keyBlack = true;
  s.target = true;
  sprites_[id] = std::move(s);
  return true;
}

void SdlPictures::drawImageIntoSprite(SpriteId id, ImageId image, i64 x, i64 y) {
  auto img = images_.find(image);
  if (!renderer_ || img == images_.end()) return;
  SdlSprite* s = sprite(id);
  if (!s || !ensurePixels(*s)) return;
  // The image is not kept: from now on the sprite's pixels are the only ones.
  s->recipe.reset();
  s->pixels = newPixels();
  if (!makeDrawable(*s) || !fitsInt(x + (1 << 23)) || !fitsInt(y + (1 << 23))) return;
  SDL_Surface* picture = img->second.get();
  const SDL_Rect placed{static_cast<int>(x), static_cast<int>(y), picture->w, picture->h};
  const SDL_Rect whole{0, 0, static_cast<int>(s->size.w), static_cast<int>(s->size.h)};
  SDL_Rect area;
  if (!SDL_IntersectRect(&placed, &whole, &area)) return;
  // The picture's own pixels, alpha included, replace what the sprite held there: they are
  // written straight into the texture (the backgrounds are screen-sized, and a round trip through
  // the renderer and a read-back would cost more than decoding them).
  sdl::SurfacePtr argb(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb || SDL_LockSurface(argb.get()) != 0) return;
  const auto pitch = static_cast<std::size_t>(argb->pitch);
  auto* first =
      rowOf(argb.get(), area.y - placed.y) + static_cast<std::size_t>(area.x - placed.x) * 4;
  if (s->keyBlack) {
    for (int row = 0; row < area.h; ++row) {
      auto* p = reinterpret_cast<Uint32*>(first + static_cast<std::size_t>(row) * pitch);
      for (int col = 0; col < area.w; ++col)
        if ((p[col] & 0xFFFFFFu) == 0) p[col] = 0;
    }
  }
  SDL_UpdateTexture(s->texture.get(), &area, first, argb->pitch);
  SDL_UnlockSurface(argb.get());
}

void SdlPictures::fillSprite(SpriteId id, Rect area, Colour colour) {
  if (!renderer_ || area.w <= 0 || area.h <= 0) return;
  SdlSprite* s = sprite(id);
  if (!s) return;
  addStep(*s, SpriteRecipe::Fill{area, colour});
  // Pixels not held are made with this fill when they are next needed.
  if (!s->texture || !makeDrawable(*s)) return;
  fillInto(*s, area, colour);
}

void SdlPictures::fillInto(SdlSprite& sprite, Rect area, Colour colour) {
  SdlSprite* s = &sprite;
  std::optional<SDL_Rect> wanted = insideSprite(area, s->size);
  if (!wanted || !beginDrawing(*s)) return;
  Uint8 alpha = static_cast<Uint8>(colour >> 24);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF,
                         alpha == 0 ? 255 : alpha);
  SDL_RenderFillRect(renderer_, &*wanted);
  endDrawing(*s, *wanted);
}

// The copy shares the source's texture: the two are the same pixels until one is drawn into,
// which then gets a texture of its own (see makeDrawable).
bool SdlPictures::copySprite(SpriteId target, SpriteId source) {
  SdlSprite* src = sprite(source);
  if (!renderer_ || !src) return false;
  src->lastUsed = frameNumber_;
  SdlSprite copy;
  if (src->recipe) {
    auto recipe = std::make_shared<SpriteRecipe>();
    recipe->start = SpriteRecipe::Start::Copy;
    recipe->copyOf = src->recipe;
    recipe->size = src->size;
    copy.recipe = std::move(recipe);
  } else if (!src->texture) {
    return false;
  }
  copy.texture = src->texture;
  copy.lastUsed = frameNumber_;
  copy.pixels = src->pixels;
  copy.size = copy.zoom = src->size;
  copy.withAlpha = true;
  copy.target = src->target;
  sprites_[target] = std::move(copy);
  return true;
}

void SdlPictures::freeSprite(SpriteId id) { sprites_.erase(id); }

Size SdlPictures::spriteSize(SpriteId id) {
  SdlSprite* s = sprite(id);
  return s ? s->size : Size{};
}

void SdlPictures::zoomSprite(SpriteId id, i64 w, i64 h) {
  if (SdlSprite* s = sprite(id)) s->zoom = {w, h};
}

void SdlPictures::clipSprite(SpriteId id, Rect source) {
  if (SdlSprite* s = sprite(id)) s->clip = source;
}

void SdlPictures::unclipSprite(SpriteId id) {
  if (SdlSprite* s = sprite(id)) s->clip.reset();
}

std::optional<PendingDraw> SdlPictures::drawOf(SpriteId id, i64 x, i64 y, DrawMode mode,
                                               int opacity) {
  SdlSprite* s = sprite(id);
  if (!renderer_ || !s || s->zoom.w <= 0 || s->zoom.h <= 0 || opacity <= 0) return std::nullopt;
  if (!fitsInt(s->zoom.w) || !fitsInt(s->zoom.h) || !fitsInt(x + (1 << 23)) ||
      !fitsInt(y + (1 << 23))) {
    return std::nullopt;
  }
  if (!ensurePixels(*s)) return std::nullopt;
  // The part of its pixels drawn: the clip as far as it lies on the sprite, the clipped part
  // stretched over the whole zoom.
  const SDL_Rect whole{0, 0, static_cast<int>(s->size.w), static_cast<int>(s->size.h)};
  SDL_Rect from = whole;
  if (s->clip) {
    if (s->clip->w <= 0 || s->clip->h <= 0) return std::nullopt;
    const SDL_Rect src{static_cast<int>(std::clamp<i64>(s->clip->x, 0, s->size.w)),
                       static_cast<int>(std::clamp<i64>(s->clip->y, 0, s->size.h)),
                       static_cast<int>(std::min(s->clip->w, s->size.w)),
                       static_cast<int>(std::min(s->clip->h, s->size.h))};
    if (!SDL_IntersectRect(&src, &whole, &from)) return std::nullopt;
  }
  ScreenDraw draw;
  draw.pixels = s->pixels;
  draw.from = from;
  draw.to = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(s->zoom.w),
             static_cast<int>(s->zoom.h)};
  draw.opacity = static_cast<Uint8>(std::min(opacity, 255));
  draw.mode = mode;
  return PendingDraw{draw, s->texture};
}

}  // namespace tilvora
