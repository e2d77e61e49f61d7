// sdl_sprites.cpp -- decoded images and sprites: PNG decoding, render-target drawing into
// sprites, copies that share their texture until one is drawn into, zoom, clip, and sprites as
// the frame's list keeps their draws.
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/sdl_bilinear.h"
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

// The PNG decoded as it is stored (RGB, RGBA, a palette ...); nothing when it is damaged.
sdl::SurfacePtr decodePngAsStored(std::span<const std::uint8_t> png) {
  if (png.empty() || png.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  const std::optional<Size> said = pngHeaderSize(png);
  if (!said || !usablePictureSize(*said)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  if (!rw) return nullptr;
  sdl::SurfacePtr decoded(IMG_LoadPNG_RW(rw));
  SDL_RWclose(rw);
  if (!decoded || decoded->w != said->w || decoded->h != said->h) return nullptr;
  return decoded;
}

sdl::SurfacePtr decodePng(std::span<const std::uint8_t> png, Uint32 format) {
  sdl::SurfacePtr decoded = decodePngAsStored(png);
  if (!decoded) return nullptr;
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

// A recipe grown this long (a sprite drawn into over and over) is given up for the pixels. The
// help's page, a step for each run of words, stays well below it and is made only when shown.
constexpr std::size_t MaxRecipeSteps = 1024;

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

namespace {

// The rows of an image as its recipe makes them, or as its pixels hold them, one at a time. The
// picture is decoded as it is stored, and each row it gives is turned into ARGB only when a row
// of the image needs it: no second picture-sized surface.
class ImageRows {
 public:
  explicit ImageRows(const SdlImage& image) {
    if (image.pixels) {
      surface_ = image.pixels.get();
      width_ = surface_->w;
      stretchedHeight_ = height_ = surface_->h;
    } else {
      const ImageRecipe& r = *image.recipe;
      // The file was decoded once already, when the image was made: it decodes the same now.
      decoded_ = decodePngAsStored(*r.png);
      if (!decoded_) return;
      surface_ = decoded_.get();
      width_ = static_cast<int>(r.stretched.w);
      stretchedHeight_ = static_cast<int>(r.stretched.h);
      height_ = static_cast<int>(r.height);
      if (r.stretched != r.decoded)
        stretch_.emplace(surface_->w, surface_->h, width_, stretchedHeight_);
      if (r.carry) setCarry(*r.carry);
    }
    if (SDL_LockSurface(surface_) != 0) {
      surface_ = nullptr;
      return;
    }
    for (CachedRow& c : cache_) c.pixels.resize(static_cast<std::size_t>(surface_->w));
  }
  ~ImageRows() {
    if (surface_) SDL_UnlockSurface(surface_);
  }
  ImageRows(const ImageRows&) = delete;
  ImageRows& operator=(const ImageRows&) = delete;

  bool ok() const { return surface_ != nullptr; }
  int width() const { return carry_ ? static_cast<int>(carry_->sheet.w) : width_; }
  int height() const { return carry_ ? static_cast<int>(carry_->sheet.h) : height_; }

  // From now on the rows are those of the sheet the image is carried out to.
  void setCarry(const CarryOut& carry) {
    carry_ = carry;
    inner_.resize(static_cast<std::size_t>(width_));
  }

  // Row y of the image, width() pixels.
  void row(int y, std::uint32_t* out) {
    if (!carry_) {
      innerRow(y, out);
      return;
    }
    const CarryOut& c = *carry_;
    const i64 down = y - c.y;
    innerRow(static_cast<int>(c.kept.y + within(down, c.kept.h, down < 0 ? c.above : c.below)),
             inner_.data());
    for (i64 x = 0; x < c.sheet.w; ++x)
      out[x] = inner_[static_cast<std::size_t>(c.kept.x + within(x - c.x, c.kept.w, c.across))];
    if (c.shade <= 0) return;
    const bool rowKept = down >= 0 && down < c.kept.h;
    for (i64 x = 0; x < c.sheet.w; ++x) {
      if (!rowKept || x < c.x || x >= c.x + c.kept.w) out[x] = shaded(out[x], c.shade);
    }
  }

 private:
  // i of a row or column beyond a part n long, brought into it: folded back as a mirror folds
  // it, or onto the nearest edge.
  static i64 within(i64 i, i64 n, EdgeFill fill) {
    if (i >= 0 && i < n) return i;
    if (fill == EdgeFill::Repeat) return std::clamp<i64>(i, 0, n - 1);
    if (fill == EdgeFill::MirrorStrip) {
      // Folded within the strip along the edge it lies beyond.
      const i64 strip = std::max<i64>(1, n / 8);
      const i64 beyond = i < 0 ? -1 - i : i - n;
      const i64 inStrip = folded(beyond, strip);
      return i < 0 ? inStrip : n - 1 - inStrip;
    }
    return folded(i, n);
  }

  // An ARGB pixel darkened by shade (0..255), its alpha kept.
  static std::uint32_t shaded(std::uint32_t argb, int shade) {
    const auto keep = static_cast<std::uint32_t>(255 - std::clamp(shade, 0, 255));
    const std::uint32_t r = ((argb >> 16) & 0xFF) * keep / 255;
    const std::uint32_t g = ((argb >> 8) & 0xFF) * keep / 255;
    const std::uint32_t b = (argb & 0xFF) * keep / 255;
    return (argb & 0xFF000000U) | (r << 16) | (g << 8) | b;
  }

  // i folded into 0..n-1 as a mirror at both ends folds it.
  static i64 folded(i64 i, i64 n) {
    const i64 period = 2 * n;
    i64 m = i % period;
    if (m < 0) m += period;
    return m < n ? m : period - 1 - m;
  }

  // Row y of the stretched picture: below it its bottom row again.
  void innerRow(int y, std::uint32_t* out) {
    y = std::min(y, stretchedHeight_ - 1);
    if (stretch_) {
      const auto [top, bottom] = stretch_->sourceRows(y);
      const std::uint32_t* first = sourceRow(top);
      stretch_->row(y, first, sourceRow(bottom), out);
    } else {
      std::memcpy(out, sourceRow(y), static_cast<std::size_t>(width_) * 4);
    }
  }

  struct CachedRow {
    int row = -1;
    std::uint64_t used = 0;
    std::vector<std::uint32_t> pixels;
  };

  // Source row y in ARGB: the surface's own when it holds ARGB, else converted into whichever of
  // two rows was used longer ago (a result row mixes two neighbouring source rows).
  const std::uint32_t* sourceRow(int y) {
    if (surface_->format->format == SDL_PIXELFORMAT_ARGB8888)
      return reinterpret_cast<const std::uint32_t*>(rowOf(surface_, y));
    ++uses_;
    for (CachedRow& c : cache_) {
      if (c.row == y) {
        c.used = uses_;
        return c.pixels.data();
      }
    }
    CachedRow& c = cache_[0].used <= cache_[1].used ? cache_[0] : cache_[1];
    c.row = y;
    c.used = uses_;
    SDL_ConvertPixels(surface_->w, 1, surface_->format->format, rowOf(surface_, y), surface_->pitch,
                      SDL_PIXELFORMAT_ARGB8888, c.pixels.data(), surface_->w * 4);
    return c.pixels.data();
  }

  sdl::SurfacePtr decoded_;
  SDL_Surface* surface_ = nullptr;
  std::optional<BilinearStretch> stretch_;
  int width_ = 0, stretchedHeight_ = 0, height_ = 0;
  std::optional<CarryOut> carry_;
  std::vector<std::uint32_t> inner_;  // the stretched picture's row a carried row is taken from
  CachedRow cache_[2];
  std::uint64_t uses_ = 0;
};

// The pixels an image's recipe makes, as one surface (for the changes a recipe cannot say); with
// a carry, the sheet they are carried out to.
sdl::SurfacePtr imagePixels(const SdlImage& image, const CarryOut* carry = nullptr) {
  ImageRows rows(image);
  if (!rows.ok()) return nullptr;
  if (carry) rows.setCarry(*carry);
  sdl::SurfacePtr out(
      SDL_CreateRGBSurfaceWithFormat(0, rows.width(), rows.height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out || SDL_LockSurface(out.get()) != 0) return nullptr;
  for (int y = 0; y < rows.height(); ++y)
    rows.row(y, reinterpret_cast<std::uint32_t*>(rowOf(out.get(), y)));
  SDL_UnlockSurface(out.get());
  return out;
}

// The image held as pixels from now on, its recipe made once; false when they cannot be made.
bool madeIntoPixels(SdlImage& image) {
  image.pixels = imagePixels(image);
  if (!image.pixels) return false;
  image.recipe.reset();
  return true;
}

// Rows are written to a texture this many at a time, through a buffer of their own.
constexpr int BandRows = 32;

// Writes the part of an image placed at (x, y) that lies on a texture of the given size into it;
// with wholeSheet, every other pixel of the texture is written clear as well. With keyBlack,
// exact black is written clear.
// Each band of rows goes to sink(area, pixels, pitch): a texture or a surface alike.
template <class Sink>
void writeImageBands(Size size, ImageRows& rows, i64 x, i64 y, bool keyBlack, bool wholeSheet,
                     Sink&& sink) {
  const SDL_Rect whole{0, 0, static_cast<int>(size.w), static_cast<int>(size.h)};
  const SDL_Rect placed{static_cast<int>(x), static_cast<int>(y), rows.width(), rows.height()};
  SDL_Rect area;
  const bool meets = SDL_IntersectRect(&placed, &whole, &area) == SDL_TRUE;
  if (!meets && !wholeSheet) return;
  const SDL_Rect written = wholeSheet ? whole : area;
  std::vector<std::uint32_t> imageRow(static_cast<std::size_t>(rows.width()));
  std::vector<std::uint32_t> band(static_cast<std::size_t>(written.w) * BandRows);
  for (int top = written.y; top < written.y + written.h; top += BandRows) {
    const int count = std::min(BandRows, written.y + written.h - top);
    std::fill(band.begin(), band.end(), 0u);
    for (int r = 0; r < count; ++r) {
      const int sheetY = top + r;
      if (!meets || sheetY < area.y || sheetY >= area.y + area.h) continue;
      rows.row(sheetY - placed.y, imageRow.data());
      std::uint32_t* out =
          band.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(written.w);
      const auto from = static_cast<std::size_t>(area.x - placed.x);
      const auto to = static_cast<std::size_t>(area.x - written.x);
      std::memcpy(out + to, imageRow.data() + from, static_cast<std::size_t>(area.w) * 4);
      if (keyBlack) {
        for (int c = 0; c < area.w; ++c)
          if ((out[to + static_cast<std::size_t>(c)] & 0xFFFFFFu) == 0)
            out[to + static_cast<std::size_t>(c)] = 0;
      }
    }
    const SDL_Rect bandRect{written.x, top, written.w, count};
    sink(bandRect, band.data(), written.w * 4);
  }
}

void writeImage(SDL_Texture* texture, Size size, ImageRows& rows, i64 x, i64 y, bool keyBlack,
                bool wholeSheet) {
  writeImageBands(size, rows, x, y, keyBlack, wholeSheet,
                  [texture](const SDL_Rect& area, const std::uint32_t* pixels, int pitch) {
                    SDL_UpdateTexture(texture, &area, pixels, pitch);
                  });
}

// The pixels sheetWithImage puts in its texture, written to memory of the given pitch: on any
// thread, from the recipe's files alone.
bool sheetInto(Size size, const SpriteRecipe::Image& first, void* pixels, int pitch) {
  ImageRows rows(SdlImage{first.image, nullptr, {}});
  if (!rows.ok()) return false;
  auto* sheet = static_cast<std::uint8_t*>(pixels);
  const auto sheetPitch = static_cast<std::size_t>(pitch);
  writeImageBands(
      size, rows, first.x, first.y, true, true,
      [sheet, sheetPitch](const SDL_Rect& area, const std::uint32_t* band, int bandPitch) {
        for (int r = 0; r < area.h; ++r) {
          std::memcpy(sheet + static_cast<std::size_t>(area.y + r) * sheetPitch +
                          static_cast<std::size_t>(area.x) * 4,
                      band + static_cast<std::size_t>(r) * static_cast<std::size_t>(bandPitch / 4),
                      static_cast<std::size_t>(area.w) * 4);
        }
      });
  return true;
}

// A recipe whose pixels a helper thread can make: a sheet created empty with one image in it (the
// backgrounds).
bool madeWithoutRenderer(const SpriteRecipe& r) {
  return r.start == SpriteRecipe::Start::Empty && r.steps.size() == 1 &&
         std::holds_alternative<SpriteRecipe::Image>(r.steps.front());
}

}  // namespace

// The file is decoded here so that a damaged one fails now; the image keeps the file and what is
// asked of it, and its pixels are made only when it is drawn into a sprite that shows.
bool SdlPictures::decodeImage(ImageId id, std::span<const std::uint8_t> png) {
  sdl::SurfacePtr image = decodePngAsStored(png);
  if (!image) return false;
  imageFromPicture(id, {image->w, image->h}, png);
  return true;
}

void SdlPictures::imageFromPicture(ImageId id, Size checked, std::span<const std::uint8_t> png) {
  auto recipe = std::make_shared<ImageRecipe>();
  recipe->png = std::make_shared<const std::vector<std::uint8_t>>(png.begin(), png.end());
  recipe->decoded = recipe->stretched = {checked.w, checked.h};
  recipe->height = checked.h;
  images_[id] = SdlImage{std::move(recipe), nullptr, {checked.w, checked.h}};
}

Size SdlPictures::imageSize(ImageId id) {
  auto it = images_.find(id);
  if (it == images_.end()) return {};
  return it->second.size;
}

// A picture stretched once says so in its recipe; anything more makes the pixels now.
void SdlPictures::resizeImage(ImageId id, i64 w, i64 h) {
  auto it = images_.find(id);
  // A size beyond what any renderer takes is refused: the image keeps its own size.
  if (it == images_.end() || w <= 0 || h <= 0 || w > LargestResizedSide || h > LargestResizedSide) {
    return;
  }
  SdlImage& image = it->second;
  if (image.size.w == w && image.size.h == h) return;
  if (image.recipe && !image.recipe->carry && image.recipe->stretched == image.recipe->decoded &&
      image.recipe->height == image.recipe->decoded.h) {
    auto recipe = std::make_shared<ImageRecipe>(*image.recipe);
    recipe->stretched = {w, h};
    recipe->height = h;
    image.recipe = std::move(recipe);
    image.size = {w, h};
    return;
  }
  if (!image.pixels && !madeIntoPixels(image)) return;
  SDL_Surface* src = image.pixels.get();
  sdl::SurfacePtr resized(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!resized || SDL_SoftStretchLinear(src, nullptr, resized.get(), nullptr) != 0) return;
  image.pixels = std::move(resized);
  image.size = {w, h};
}

void SdlPictures::extendImageDown(ImageId id, i64 h) {
  auto it = images_.find(id);
  if (it == images_.end() || h > LargestResizedSide) return;
  SdlImage& image = it->second;
  if (image.size.h <= 0 || image.size.h >= h) return;
  if (image.recipe && image.recipe->carry && !madeIntoPixels(image)) return;
  if (image.recipe) {
    auto recipe = std::make_shared<ImageRecipe>(*image.recipe);
    recipe->height = h;
    image.recipe = std::move(recipe);
    image.size.h = h;
    return;
  }
  SDL_Surface* src = image.pixels.get();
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
  image.pixels = std::move(tall);
  image.size.h = h;
}

// Kept in the recipe while the image has one, so that the larger sheet is only ever made row by
// row into the sprite that shows it.
void SdlPictures::carryImageOut(ImageId id, const CarryOut& carry) {
  auto it = images_.find(id);
  const i64 w = carry.sheet.w;
  const i64 h = carry.sheet.h;
  if (it == images_.end() || w <= 0 || h <= 0 || w > LargestResizedSide || h > LargestResizedSide)
    return;
  SdlImage& image = it->second;
  const Rect& kept = carry.kept;
  if (kept.w <= 0 || kept.h <= 0 || kept.x < 0 || kept.y < 0 || kept.x + kept.w > image.size.w ||
      kept.y + kept.h > image.size.h)
    return;
  if (image.recipe && !image.recipe->carry) {
    auto recipe = std::make_shared<ImageRecipe>(*image.recipe);
    recipe->carry = carry;
    image.recipe = std::move(recipe);
    image.size = {w, h};
    return;
  }
  if (!image.pixels && !madeIntoPixels(image)) return;
  sdl::SurfacePtr sheet = imagePixels(image, &carry);
  if (!sheet) return;
  image.pixels = std::move(sheet);
  image.size = {w, h};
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
  std::size_t first = 0;  // the steps already in the sheet as it starts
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
      sheet.keyBlack = true;
      if (!r.steps.empty() && std::holds_alternative<SpriteRecipe::Image>(r.steps.front())) {
        sheet.texture = sheetWithImage(r.size, std::get<SpriteRecipe::Image>(r.steps.front()));
        sheet.target = false;
        first = 1;
        break;
      }
      sheet.texture =
          newTargetTexture(renderer_, static_cast<int>(r.size.w), static_cast<int>(r.size.h));
      sheet.target = true;
      break;
    case SpriteRecipe::Start::Copy:
      sheet.texture = makePixels(*r.copyOf, sheet.target);
      break;
  }
  if (!sheet.texture) return nullptr;
  for (std::size_t i = first; i < r.steps.size(); ++i) {
    const SpriteRecipe::Step& step = r.steps[i];
    if (!makeDrawable(sheet)) return nullptr;
    if (const auto* fill = std::get_if<SpriteRecipe::Fill>(&step)) {
      fillInto(sheet, fill->area, fill->colour);
    } else if (const auto* text = std::get_if<SpriteRecipe::Text>(&step)) {
      textInto(sheet, *text->fonts, text->x, text->y, text->utf8, text->front, text->back,
               text->mode);
    } else if (const auto* image = std::get_if<SpriteRecipe::Image>(&step)) {
      imageInto(sheet, SdlImage{image->image, nullptr, {}}, image->x, image->y);
    }
  }
  target = sheet.target;
  return sheet.texture;
}

bool SdlPictures::ensurePixels(SdlSprite& s) {
  s.lastUsed = frameNumber_;
  if (s.texture) return true;
  if (!s.recipe || !renderer_) return false;
  // Made ahead on a helper thread: what is left of that work is less than all of it.
  if (takeAside(s, true)) return true;
  dropUnwanted();
  s.texture = makePixels(*s.recipe, s.target);
  return s.texture != nullptr;
}

// A recipe grows by the step; one that grew long (a sprite drawn into over and over) is given up
// for the pixels themselves.
void SdlPictures::addStep(SdlSprite& s, SpriteRecipe::Step step) {
  s.pixels = newPixels();  // whatever is drawn next shows the new ones
  s.lastUsed = frameNumber_;
  if (!s.recipe || s.recipe->steps.size() >= MaxRecipeSteps) {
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
    if (frameNumber_ - s.lastUsed <= idleFrames || frameNumber_ - s.lastAsked <= idleFrames)
      continue;
    if (s.recipe && s.texture) s.texture.reset();
    // Pixels made ahead for a screen the player did not go to are not kept either.
    if (s.aside && s.aside->pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      s.aside.reset();
  }
}

std::size_t SdlPictures::picturesHeld() const {
  std::size_t held = 0;
  for (const auto& [id, s] : sprites_)
    if (s.texture) ++held;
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

sdl::SurfacePtr checkPicture(std::span<const std::uint8_t> png) { return decodePngAsStored(png); }

std::int64_t checkPictureBytes(std::span<const std::uint8_t> png) {
  const std::optional<Size> said = pngHeaderSize(png);
  if (!said || !usablePictureSize(*said)) return 0;
  return 2 * said->w * said->h * 4;
}

bool SdlPictures::loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) {
  if (!renderer_) return false;
  return spriteFromPicture(id, checkPicture(png), png, withAlpha);
}

// The file is decoded once here (as it is stored: nothing is converted yet), so that a damaged one
// fails now; its pixels are made when the sprite is first drawn, and only sprites on the screen
// lately hold theirs.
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

// An image with a recipe becomes a step of the sprite's own: the pixels are made when the sprite
// is drawn, and made again after they were let go.
void SdlPictures::drawImageIntoSprite(SpriteId id, ImageId image, i64 x, i64 y) {
  auto img = images_.find(image);
  if (!renderer_ || img == images_.end()) return;
  SdlSprite* s = sprite(id);
  if (!s || !fitsInt(x + (1 << 23)) || !fitsInt(y + (1 << 23))) return;
  if (img->second.recipe && s->recipe && s->recipe->steps.size() < MaxRecipeSteps) {
    auto grown = std::make_shared<SpriteRecipe>(*s->recipe);
    grown->steps.emplace_back(SpriteRecipe::Image{img->second.recipe, x, y});
    s->recipe = std::move(grown);
    s->pixels = newPixels();
    s->lastUsed = frameNumber_;
    s->texture.reset();
    return;
  }
  if (!ensurePixels(*s)) return;
  // The image is not kept: from now on the sprite's pixels are the only ones.
  s->recipe.reset();
  s->pixels = newPixels();
  if (!makeDrawable(*s)) return;
  imageInto(*s, img->second, x, y);
}

void SdlPictures::imageInto(SdlSprite& s, const SdlImage& image, i64 x, i64 y) {
  ImageRows rows(image);
  if (!rows.ok()) return;
  writeImage(s.texture.get(), s.size, rows, x, y, s.keyBlack, false);
}

sdl::TexturePtr SdlPictures::sheetWithImage(Size size, const SpriteRecipe::Image& first) {
  ImageRows rows(SdlImage{first.image, nullptr, {}});
  if (!rows.ok()) return nullptr;
  sdl::TexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      static_cast<int>(size.w), static_cast<int>(size.h)));
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  writeImage(t.get(), size, rows, first.x, first.y, true, true);
  return t;
}

// A sprite drawn soon keeps its pixels while it is asked for. Those not held are made on a helper
// thread where the recipe allows it, and taken into a texture in a later frame once made; the
// rest are made now.
void SdlPictures::prepareSprite(SpriteId id) {
  SdlSprite* s = sprite(id);
  if (!s || !renderer_) return;
  s->lastAsked = frameNumber_;
  if (s->texture || takeAside(*s, false)) return;
  if (s->aside && s->aside->recipe == s->recipe) return;  // still being made
  if (!makeAside(*s)) ensurePixels(*s);
}

void SdlPictures::unprepareSprite(SpriteId id) {
  constexpr std::uint64_t IdleFrames = 120;  // as nextFrame lets pictures go
  SdlSprite* s = sprite(id);
  if (!s) return;
  s->lastAsked = 0;
  if (frameNumber_ - s->lastUsed <= IdleFrames) return;  // drawn lately: kept as any other
  // The screen now shown may draw it first thing: it goes only when another is made first.
  s->dropSoon = true;
}

void SdlPictures::dropUnwanted() {
  for (auto& [id, s] : sprites_) {
    if (!s.dropSoon || s.lastUsed == frameNumber_) continue;
    s.dropSoon = false;
    if (s.recipe) s.texture.reset();
    s.aside.reset();
  }
}

bool SdlPictures::makeAside(SdlSprite& s) {
  if (!s.recipe || !madeWithoutRenderer(*s.recipe)) return false;
  auto aside = std::make_shared<PixelsAside>();
  aside->recipe = s.recipe;
  aside->texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, static_cast<int>(s.size.w),
                                         static_cast<int>(s.size.h)));
  void* pixels = nullptr;
  int pitch = 0;
  if (!aside->texture || SDL_LockTexture(aside->texture.get(), nullptr, &pixels, &pitch) != 0)
    return false;
  try {
    aside->pixels = std::async(std::launch::async, [recipe = s.recipe, pixels, pitch] {
      return sheetInto(recipe->size, std::get<SpriteRecipe::Image>(recipe->steps.front()), pixels,
                       pitch);
    });
  } catch (const std::system_error&) {
    return false;  // no thread to be had: made in the frame that needs them
  }
  s.aside = std::move(aside);
  return true;
}

bool SdlPictures::takeAside(SdlSprite& s, bool wait) {
  if (!s.aside) return false;
  if (s.aside->recipe != s.recipe) {
    s.aside.reset();
    return false;
  }
  std::future<bool>& pending = s.aside->pixels;
  if (!wait && pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  const bool made = pending.get();
  sdl::TexturePtr t = std::move(s.aside->texture);
  s.aside.reset();
  SDL_UnlockTexture(t.get());
  if (!made) return false;
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  s.texture = std::move(t);
  s.target = false;
  return true;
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
  s->dropSoon = false;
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
