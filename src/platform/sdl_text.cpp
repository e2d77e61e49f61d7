// sdl_text.cpp -- the game font and its fallbacks held in memory, their sized font slots, and text
// measured and drawn into sprites, each run of characters in the first font that has them.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sdl_pictures.h"

namespace tilvora {

namespace {

SDL_Color toSdl(Colour c) {
  Uint8 a = static_cast<Uint8>(c >> 24);
  return {static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
          static_cast<Uint8>((c >> 16) & 0xFF), a == 0 ? Uint8{255} : a};
}

constexpr unsigned FontDpi = 96;
// The size at which the capitals of two fonts are compared: large enough that a pixel of rounding
// is a small part of the height.
constexpr int CapitalProbePoints = 200;

TTF_Font* openFont(const std::vector<std::uint8_t>& bytes, int pointSize) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The font owns the reader and closes it with itself; the bytes stay with the platform.
  return TTF_OpenFontDPIRW(rw, 1, pointSize, FontDpi, FontDpi);
}

// The height of the font's capitals above the baseline, from the first capital it has (Latin,
// Latin Extended, Cyrillic, Greek); 0 for a font without any of them.
int capitalHeight(TTF_Font* font) {
  for (Uint32 capital : {0x48u, 0x141u, 0x41Du, 0x397u}) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphIsProvided32(font, capital) &&
        TTF_GlyphMetrics32(font, capital, &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0)
      return maxy;
  }
  return 0;
}

// The next code point of utf8 from i, and i moved past it; a byte that does not start a valid
// sequence is one character of its own (U+FFFD, as the font system reads it).
char32_t nextCodePoint(const std::string& utf8, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(utf8[i]);
  std::size_t n = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 1;
    c = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 2;
    c = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 3;
    c = b0 & 0x07u;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + n >= utf8.size()) {
    ++i;
    return 0xFFFD;
  }
  for (std::size_t k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(utf8[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = c << 6 | (b & 0x3Fu);
  }
  i += n + 1;
  return c;
}

// Marks drawn on the character before them, and the joiners and selectors that change it: they
// stay in its run, whichever font has them.
bool attachesToPrevious(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200C ||
         c == 0x200D || (c >= 0x3099 && c <= 0x309A);
}

// Source k's copy for questions, opened when first asked for; its scale is set then: capitals as
// tall as the game font's, or, for a font without capitals of its own (Japanese), the scale of the
// font before it, which is of its family. Nothing when it cannot be opened.
TTF_Font* probeOf(SdlFontSources& sources, std::size_t k) {
  SdlFontSource& source = sources[k];
  if (source.probed) return source.probe.get();
  source.probed = true;
  source.probe.reset(openFont(*source.bytes, CapitalProbePoints), sdl::FontCloser{});
  if (!source.probe || k == 0) return source.probe.get();
  const int own = capitalHeight(source.probe.get());
  TTF_Font* game = probeOf(sources, 0);
  const int wanted = game ? capitalHeight(game) : 0;
  if (own > 0 && wanted > 0) {
    source.scale = static_cast<double>(wanted) / own;
  } else {
    probeOf(sources, k - 1);
    source.scale = sources[k - 1].scale;
  }
  return source.probe.get();
}

// The slot's font k at its size, opened when first needed; nothing when it cannot be opened.
TTF_Font* faceOf(SdlFontChain& chain, std::size_t k) {
  SdlFontFace& face = chain.faces[k];
  if (face.tried) return face.font.get();
  face.tried = true;
  if (!probeOf(*chain.sources, k)) return nullptr;
  const SdlFontSource& source = (*chain.sources)[k];
  const int points = std::max(1, static_cast<int>(std::lround(chain.points * source.scale)));
  face.font.reset(openFont(*source.bytes, points), sdl::FontCloser{});
  if (face.font) face.ascent = TTF_FontAscent(face.font.get());
  return face.font.get();
}

bool provides(SdlFontChain& chain, std::size_t k, char32_t c) {
  TTF_Font* font = k == 0 ? chain.faces[0].font.get() : probeOf(*chain.sources, k);
  return font && TTF_GlyphIsProvided32(font, c);
}

struct TextRun {
  std::size_t face = 0;
  std::string utf8;
};

// The text cut where the font that draws it changes: each character in the first font of the
// chain that has it, a character no font has in the last font that opens (its replacement glyph).
std::vector<TextRun> runsOf(SdlFontChain& chain, const std::string& utf8) {
  std::vector<TextRun> runs;
  std::optional<std::size_t> missing;  // the face of a character no font has
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t c = nextCodePoint(utf8, i);
    std::optional<std::size_t> face;
    if (!runs.empty() && attachesToPrevious(c)) face = runs.back().face;
    for (std::size_t f = 0; !face && f < chain.faces.size(); ++f)
      if (provides(chain, f, c)) face = f;
    if (!face) {
      if (!missing) {
        missing = 0;
        for (std::size_t f = chain.faces.size(); f-- > 1;)
          if (faceOf(chain, f)) {
            missing = f;
            break;
          }
      }
      face = missing;
    }
    if (face != 0 && !faceOf(chain, *face)) face = 0;
    if (runs.empty() || runs.back().face != *face) runs.push_back({*face, {}});
    runs.back().utf8.append(utf8, start, i - start);
  }
  return runs;
}

Size runSize(SdlFontChain& chain, const TextRun& run) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(faceOf(chain, run.face), run.utf8.c_str(), &w, &h) != 0) return {};
  return {w, h};
}

// The size of the whole text: its runs side by side, a line of the game font high. A text the game
// font draws alone is measured as the font system measures it.
Size textSize(SdlFontChain& chain, const std::vector<TextRun>& runs) {
  if (runs.size() == 1 && runs[0].face == 0) return runSize(chain, runs[0]);
  i64 w = 0;
  for (const TextRun& run : runs) w += runSize(chain, run).w;
  return {w, TTF_FontHeight(chain.faces[0].font.get())};
}

}  // namespace

void SdlPictures::closeFonts() {
  fonts_.clear();
  chain_.reset();
  if (ttfUp_) TTF_Quit();
  ttfUp_ = false;
}

bool SdlPictures::installFont(std::vector<std::uint8_t> bytes, FontUse use) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  if (use == FontUse::Fallback && !chain_) return false;
  if (!ttfUp_) {
    if (TTF_Init() != 0) return false;
    ttfUp_ = true;
  }
  auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  // Slots made so far keep the chain they were made from; the next ones take the new one.
  auto chain = use == FontUse::Game ? std::make_shared<SdlFontSources>()
                                    : std::make_shared<SdlFontSources>(*chain_);
  chain->push_back({kept, nullptr, false, 1.0});
  if (use == FontUse::Game) {
    // Tried at once, so that a damaged file is reported here and not as eight silent slots. A
    // fallback is tried when a text first needs it: one that cannot be opened draws nothing, and
    // its characters fall to the fonts after it.
    sdl::FontPtr trial(openFont(*kept, 12));
    if (!trial) return false;
  }
  chain_ = std::move(chain);
  return true;
}

bool SdlPictures::createFont(int fontSlot, int pointSize) {
  if (!chain_ || pointSize <= 0) return false;
  auto chain = std::make_shared<SdlFontChain>();
  chain->sources = chain_;
  chain->points = pointSize;
  chain->faces.resize(chain_->size());
  SdlFontFace& game = chain->faces[0];
  game.tried = true;
  game.font.reset(openFont(*chain_->front().bytes, pointSize), sdl::FontCloser{});
  if (!game.font) return false;
  game.ascent = TTF_FontAscent(game.font.get());
  fonts_[fontSlot] = std::move(chain);
  return true;
}

Size SdlPictures::measureText(int fontSlot, const std::string& utf8) {
  auto it = fonts_.find(fontSlot);
  if (it == fonts_.end() || utf8.empty()) return {};
  return textSize(*it->second, runsOf(*it->second, utf8));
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
  // The recipe keeps the fonts themselves: the slot may get another size before the text is drawn.
  addStep(*s, SpriteRecipe::Text{font->second, x, y, utf8, front, back, mode});
  if (s->texture && makeDrawable(*s)) textInto(*s, *font->second, x, y, utf8, front, back, mode);
  return x + size.w;
}

void SdlPictures::textInto(SdlSprite& s, SdlFontChain& fonts, i64 x, i64 y, const std::string& utf8,
                           Colour front, Colour back, TextMode mode) {
  const std::vector<TextRun> runs = runsOf(fonts, utf8);
  const Size size = textSize(fonts, runs);
  if (size.w <= 0) return;
  SDL_Color fg = toSdl(front);
  // Each run's pixels, where they go: side by side, every baseline on the game font's.
  struct Placed {
    sdl::TexturePtr texture;
    SDL_Rect to;
  };
  std::vector<Placed> placed;
  i64 left = x;
  for (const TextRun& run : runs) {
    const SdlFontFace& face = fonts.faces[run.face];
    const i64 width = runs.size() == 1 ? size.w : runSize(fonts, run).w;
    // Past the sprite's right edge nothing more shows.
    if (left > s.size.w) break;
    sdl::SurfacePtr glyphs(
        TTF_RenderUTF8_Blended(faceOf(fonts, run.face), run.utf8.c_str(), {fg.r, fg.g, fg.b, 255}));
    if (glyphs) {
      sdl::TexturePtr t = textureFrom(glyphs.get());
      if (!t) return;
      const i64 top = y + fonts.faces[0].ascent - face.ascent;
      placed.push_back({std::move(t), SDL_Rect{static_cast<int>(left), static_cast<int>(top),
                                               glyphs->w, glyphs->h}});
    } else if (runs.size() == 1) {
      return;
    }
    left += width;
  }
  if (placed.empty() || !beginDrawing(s)) return;

  SDL_Rect box{static_cast<int>(x), static_cast<int>(y),
               static_cast<int>(std::min<i64>(size.w, 1 << 30)), static_cast<int>(size.h)};
  if (mode == TextMode::Opaque) {
    SDL_Color bg = toSdl(back);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRect(renderer_, &box);
  }
  SDL_Rect changed = box;
  for (const Placed& p : placed) {
    SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(p.texture.get(), fg.a);
    SDL_RenderCopy(renderer_, p.texture.get(), nullptr, &p.to);
    SDL_UnionRect(&changed, &p.to, &changed);
  }
  endDrawing(s, changed);
}

}  // namespace tilvora
