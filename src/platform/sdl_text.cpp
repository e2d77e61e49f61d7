// sdl_text.cpp -- the game font held in memory, its sized font slots, and text measured and
// drawn into sprites.
#include "platform/sdl_pictures.h"

namespace tilvora {

namespace {

SDL_Color toSdl(Colour c) {
  Uint8 a = static_cast<Uint8>(c >> 24);
  return {static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
          static_cast<Uint8>((c >> 16) & 0xFF), a == 0 ? Uint8{255} : a};
}

constexpr unsigned FontDpi = 96;

TTF_Font* openFont(const std::vector<std::uint8_t>& bytes, int pointSize) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The font owns the reader and closes it with itself; the bytes stay with the platform.
  return TTF_OpenFontDPIRW(rw, 1, pointSize, FontDpi, FontDpi);
}

}  // namespace

void SdlPictures::closeFonts() {
  fonts_.clear();
  if (ttfUp_) TTF_Quit();
  ttfUp_ = false;
  fontBytes_.clear();
}

bool SdlPictures::installFont(std::vector<std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  if (!ttfUp_) {
    if (TTF_Init() != 0) return false;
    ttfUp_ = true;
  }
  // Try it once, so that a damaged file is reported here and not as eight silent slots.
  sdl::FontPtr trial(openFont(bytes, 12));
  if (!trial) return false;
  trial.reset();
  // Fonts opened from an earlier install still read their own bytes: keep those too.
  fontBytes_.push_back(std::move(bytes));
  return true;
}

bool SdlPictures::createFont(int fontSlot, int pointSize) {
  if (fontBytes_.empty() || pointSize <= 0) return false;
  std::shared_ptr<TTF_Font> font(openFont(fontBytes_.back(), pointSize), sdl::FontCloser{});
  if (!font) return false;
  fonts_[fontSlot] = std::move(font);
  return true;
}

Size SdlPictures::measureText(int fontSlot, const std::string& utf8) {
  auto it = fonts_.find(fontSlot);
  if (it == fonts_.end() || utf8.empty()) return {};
  int w = 0, h = 0;
  if (TTF_SizeUTF8(it->second.get(), utf8.c_str(), &w, &h) != 0) return {};
  return {w, h};
}

i64 SdlPictures::drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8,
                          Colour front, Colour back, TextMode mode) {
  auto font = fonts_.find(fontSlot);
  if (!renderer_ || font == fonts_.end() || utf8.empty()) return x;
  Size size = measureText(fontSlot, utf8);
  SdlSprite* s = sprite(id);
  if (!s || size.w <= 0 || x < -(1 << 24) || x > (1 << 24) || y < -(1 << 24) || y > (1 << 24)) {
    return x + size.w;
  }
  // The recipe keeps the font itself: the slot may get another size before the text is drawn.
  addStep(*s, SpriteRecipe::Text{font->second, x, y, utf8, front, back, mode});
  if (s->texture && makeDrawable(*s))
    textInto(*s, font->second.get(), x, y, utf8, front, back, mode);
  return x + size.w;
}

void SdlPictures::textInto(SdlSprite& s, TTF_Font* font, i64 x, i64 y, const std::string& utf8,
                           Colour front, Colour back, TextMode mode) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0 || w <= 0) return;
  SDL_Color fg = toSdl(front);
  sdl::SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, utf8.c_str(), {fg.r, fg.g, fg.b, 255}));
  if (!glyphs) return;
  sdl::TexturePtr t = textureFrom(glyphs.get());
  if (!t || !beginDrawing(s)) return;

  SDL_Rect box{static_cast<int>(x), static_cast<int>(y), w, h};
  if (mode == TextMode::Opaque) {
    SDL_Color bg = toSdl(back);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRect(renderer_, &box);
  }
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t.get(), fg.a);
  SDL_Rect dst{box.x, box.y, glyphs->w, glyphs->h};
  SDL_RenderCopy(renderer_, t.get(), nullptr, &dst);
  SDL_Rect changed;
  SDL_UnionRect(&box, &dst, &changed);
  endDrawing(s, changed);
}

}  // namespace tilvora
