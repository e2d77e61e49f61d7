// pictures.h -- the pictures role of the platform: decoded images, sprites (loaded, created,
// copied, filled, zoomed and clipped), and fonts whose text is drawn into sprites, never onto the
// screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace tilvora {

// How text is drawn into a sprite: Opaque puts a box of the back colour behind exactly the text,
// Blend draws only the anti-aliased glyphs over what is there.
enum class TextMode { Opaque, Blend };

// What an installed font is for: Game starts the chain of fonts that every font slot draws with;
// Fallback adds a font to its end, for the characters that the fonts before it have no glyph for.
enum class FontUse { Game, Fallback };

class Pictures {
 public:
  virtual ~Pictures() = default;

  // --- images (decoded pictures that are not yet sprites) ---
  virtual bool decodeImage(ImageId id, std::span<const std::uint8_t> png) = 0;
  virtual Size imageSize(ImageId id) = 0;
  virtual void resizeImage(ImageId id, i64 w, i64 h) = 0;  // bilinear
  // Makes the image h rows tall by repeating its bottom row below it; nothing when it is at least
  // that tall already.
  virtual void extendImageDown(ImageId id, i64 h) = 0;
  // Makes the image the sheet's size, carried out beyond `kept` (see CarryOut), so a picture
  // reaches any edge without being stretched out of shape. Nothing when `kept` is empty or not
  // inside the image, or the size is refused.
  virtual void carryImageOut(ImageId id, const CarryOut& carry) = 0;
  virtual void freeImage(ImageId id) = 0;
  struct ImageRequest {
    ImageId id;
    std::span<const std::uint8_t> png;
  };
  // Several pictures decoded at once, on every core where the platform can; one result per
  // request, in order, exactly as decodeImage would give them one after the other.
  virtual std::vector<bool> decodeImages(std::span<const ImageRequest> requests) {
    std::vector<bool> results;
    for (const ImageRequest& r : requests) results.push_back(decodeImage(r.id, r.png));
    return results;
  }

  // --- sprites ---
  // Decode a PNG into a slot. Without alpha: opaque except exact RGB(0,0,0), which is clear.
  virtual bool loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) = 0;
  struct SpriteRequest {
    SpriteId id;
    std::span<const std::uint8_t> png;
    bool withAlpha;
  };
  // Several pictures at once, decoded on every core where the platform can; one result per
  // request, in order, exactly as loadSprite would give them one after the other.
  virtual std::vector<bool> loadSprites(std::span<const SpriteRequest> requests) {
    std::vector<bool> results;
    for (const SpriteRequest& r : requests) results.push_back(loadSprite(r.id, r.png, r.withAlpha));
    return results;
  }
  // An empty sprite without alpha: fully clear until drawn into; then exact black is clear.
  virtual bool createSprite(SpriteId id, i64 w, i64 h) = 0;
  virtual void drawImageIntoSprite(SpriteId id, ImageId image, i64 x, i64 y) = 0;
  virtual void fillSprite(SpriteId id, Rect area, Colour colour) = 0;
  virtual bool copySprite(SpriteId target, SpriteId source) = 0;  // keeps the alpha channel
  virtual void freeSprite(SpriteId id) = 0;
  virtual bool spriteExists(SpriteId id) = 0;
  virtual Size spriteSize(SpriteId id) = 0;                // its own pixels, not the zoom
  virtual void zoomSprite(SpriteId id, i64 w, i64 h) = 0;  // the size it is drawn at
  virtual void clipSprite(SpriteId id, Rect source) = 0;   // the part of its pixels drawn
  virtual void unclipSprite(SpriteId id) = 0;
  // The sprite is drawn soon: a platform that makes pixels only when they are needed may make them
  // now, while the screen stands still, instead of in the frame that first shows them. Nothing
  // else changes.
  virtual void prepareSprite(SpriteId) {}
  // The sprite is no longer drawn soon: pixels held only for that may go now. Nothing else
  // changes.
  virtual void unprepareSprite(SpriteId) {}

  // --- fonts and text (drawn into sprites, never onto the screen) ---
  // The bytes are kept alive by the platform. A Fallback font is drawn at the size that gives its
  // capitals the game font's height, on the game font's baseline.
  virtual bool installFont(std::vector<std::uint8_t> bytes, FontUse use = FontUse::Game) = 0;
  virtual bool createFont(int fontSlot, int pointSize) = 0;
  virtual Size measureText(int fontSlot, const std::string& utf8) = 0;
  // Draws at (x, y) of the sprite's own pixels and returns the x just right of the text.
  virtual i64 drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8,
                       Colour front, Colour back, TextMode mode) = 0;
};

}  // namespace tilvora
