// sdl_pictures.h -- the pictures role on SDL: decoded images as surfaces, sprites as textures of
// the screen's renderer (made from their recipes when they are needed, shared by copies until one
// is drawn into), the game font read from memory, and text drawn into sprites. The video hands it
// the renderer while a screen is open and asks it how a sprite is drawn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/pictures.h"
#include "platform/sdl_handles.h"
#include "platform/video.h"

namespace tilvora {

// A picture file and what was asked of it: stretched to a size, then its bottom row repeated down
// to a height. Its pixels are made from these whenever they are wanted, the same each time.
struct ImageRecipe {
  std::shared_ptr<const std::vector<std::uint8_t>> png;
  Size decoded;    // the picture's own size
  Size stretched;  // the size it is stretched to: its own when it is not resized
  i64 height = 0;  // rows in all: stretched.h, or more when it is extended down
  // Carried out to a larger sheet, from the rows above.
  std::optional<CarryOut> carry;
};

// A decoded image as the pictures role keeps it: its recipe, or, after a change a recipe cannot
// say (a second resize, a resize after an extension), its pixels themselves.
struct SdlImage {
  std::shared_ptr<const ImageRecipe> recipe;
  sdl::SurfacePtr pixels;  // only when there is no recipe
  Size size;
};

// How a sprite's pixels are made again: the picture or the empty sheet it started from (or the
// sprite it is a copy of), then the fills, texts and images drawn into it, in order. A sprite that
// had an image without a recipe drawn into it has none: it keeps its pixels for good.
// One font of the chain the slots are made from: its bytes (SDL_ttf reads them while a font of
// them is open), and a copy of it opened once to ask which characters it has and how tall its
// capitals are. A fallback is opened only when a text first asks it for a character (the
// Japanese one takes tens of milliseconds to open), so a game that shows only Latin text never
// pays for it.
struct SdlFontSource {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::shared_ptr<TTF_Font> probe;  // empty until asked for, or when it cannot be opened
  bool probed = false;              // an open of the probe was tried
  double scale = 1.0;               // its size in points for a point of the game font
};
using SdlFontSources = std::vector<SdlFontSource>;

// A font slot as text is drawn with it: the game font at the slot's size, then its fallbacks at
// the sizes that match it, each opened when first needed, with the height of its baseline below
// the top of its line.
struct SdlFontFace {
  std::shared_ptr<TTF_Font> font;
  int ascent = 0;
  bool tried = false;
};
struct SdlFontChain {
  std::shared_ptr<SdlFontSources> sources;  // shared by every slot made from the same chain
  int points = 0;                           // the slot's size
  std::vector<SdlFontFace> faces;           // one per source; the game font's always open
};

struct SpriteRecipe {
  enum class Start { Picture, Empty, Copy };
  struct Fill {
    Rect area;
    Colour colour;
  };
  struct Text {
    std::shared_ptr<SdlFontChain> fonts;
    i64 x, y;
    std::string utf8;
    Colour front, back;
    TextMode mode;
  };
  struct Image {
    std::shared_ptr<const ImageRecipe> image;
    i64 x, y;
  };
  Start start = Start::Empty;
  std::shared_ptr<const std::vector<std::uint8_t>> png;  // a Picture's file
  bool withAlpha = true;                                 // a Picture's alpha rule
  std::shared_ptr<const SpriteRecipe> copyOf;            // a Copy's source as it was then
  Size size;
  using Step = std::variant<Fill, Text, Image>;
  std::vector<Step> steps;
};

// Pixels of a sprite being made on a helper thread, straight into a texture locked for it (no
// second picture-sized buffer), and the recipe they are made from: a sprite whose recipe has
// changed since takes none of them. The helper is waited for before the texture goes.
struct PixelsAside {
  std::shared_ptr<const SpriteRecipe> recipe;
  sdl::TexturePtr texture;  // locked until taken
  std::future<bool> pixels;
  ~PixelsAside() {
    if (pixels.valid()) pixels.wait();
  }
};

struct SdlSprite {
  // Shared with copies until one of them is drawn into, and with the frame that draws it. Empty
  // while the pixels are not needed: made from the recipe when the sprite is drawn or drawn into.
  sdl::SharedTexture texture;
  std::shared_ptr<const SpriteRecipe> recipe;
  std::uint64_t lastUsed = 0;   // the frame it was last drawn, drawn into or copied in
  std::uint64_t lastAsked = 0;  // the frame it was last asked for ahead (prepareSprite)
  // Asked for ahead no more: its pixels go before others are made, unless a frame draws it first.
  bool dropSoon = false;
  // Names the picture the texture holds: new whenever its pixels change, the same in a copy.
  std::uint64_t pixels = 0;
  Size size;  // its own pixels
  Size zoom;  // the size it is drawn at
  std::optional<Rect> clip;
  bool withAlpha = true;
  // Created empty: after anything is drawn into it, exact black turns clear again.
  bool keyBlack = false;
  bool target = false;                 // can be drawn into (a render-target texture)
  std::shared_ptr<PixelsAside> aside;  // while its pixels are made on a helper thread
};

// A PNG decoded the way a sprite's pixels want it (safe on any thread); nothing when it is damaged.
sdl::SurfacePtr decodeSpritePicture(std::span<const std::uint8_t> png, bool withAlpha);
// A PNG decoded as it is stored, to prove it good and give its size (safe on any thread); nothing
// when it is damaged.
sdl::SurfacePtr checkPicture(std::span<const std::uint8_t> png);
// The most checkPicture holds while it decodes the PNG, from its header (the pixels as stored and
// the decoder's rows); 0 for one it refuses before decoding.
std::int64_t checkPictureBytes(std::span<const std::uint8_t> png);

// A texture of w x h the renderer can draw into, fully clear; nothing when it cannot be made.
sdl::TexturePtr newTargetTexture(SDL_Renderer* renderer, int w, int h);

// A sprite put on the screen as a frame's list keeps it: its pixels, the part of them drawn, where
// and how. Two frames with the same list look the same.
struct ScreenDraw {
  std::uint64_t pixels = 0;
  SDL_Rect from{};  // within the texture
  SDL_Rect to{};    // on the screen; a size other than from's zooms
  Uint8 opacity = 255;
  DrawMode mode = DrawMode::Alpha;
  bool operator==(const ScreenDraw& o) const {
    return pixels == o.pixels && SDL_RectEquals(&from, &o.from) && SDL_RectEquals(&to, &o.to) &&
           opacity == o.opacity && mode == o.mode;
  }
};

// A draw of a frame not yet on the screen, with the texture that holds its pixels.
struct PendingDraw {
  ScreenDraw draw;
  sdl::SharedTexture texture;
};

class SdlPictures : public Pictures {
 public:
  SdlPictures() = default;
  SdlPictures(const SdlPictures&) = delete;
  SdlPictures& operator=(const SdlPictures&) = delete;

  bool decodeImage(ImageId id, std::span<const std::uint8_t> png) override;
  Size imageSize(ImageId id) override;
  void resizeImage(ImageId id, i64 w, i64 h) override;
  void extendImageDown(ImageId id, i64 h) override;
  void carryImageOut(ImageId id, const CarryOut& carry) override;
  void freeImage(ImageId id) override;
  std::vector<bool> decodeImages(std::span<const ImageRequest> requests) override;

  bool loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) override;
  std::vector<bool> loadSprites(std::span<const SpriteRequest> requests) override;
  bool createSprite(SpriteId id, i64 w, i64 h) override;
  void drawImageIntoSprite(SpriteId id, ImageId image, i64 x, i64 y) override;
  void fillSprite(SpriteId id, Rect area, Colour colour) override;
  bool copySprite(SpriteId target, SpriteId source) override;
  void freeSprite(SpriteId id) override;
  bool spriteExists(SpriteId id) override { return sprites_.count(id) != 0; }
  Size spriteSize(SpriteId id) override;
  void zoomSprite(SpriteId id, i64 w, i64 h) override;
  void prepareSprite(SpriteId id) override;
  void unprepareSprite(SpriteId id) override;
  void clipSprite(SpriteId id, Rect source) override;
  void unclipSprite(SpriteId id) override;

  bool installFont(std::vector<std::uint8_t> bytes, FontUse use = FontUse::Game) override;
  bool createFont(int fontSlot, int pointSize) override;
  Size measureText(int fontSlot, const std::string& utf8) override;
  i64 drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8, Colour front,
               Colour back, TextMode mode) override;

  // The PNG decoder, once; true while it is up.
  bool startDecoder();
  // The renderer of the screen that opened; its sprites are made with it.
  void useRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
  // The screen closes: every sprite goes, since textures belong to their renderer, and so does
  // the renderer.
  void loseRenderer();
  void closeFonts();
  // Decoded images freed and the decoder stopped.
  void shutdown();

  // The sprite drawn at (x, y) as the frame keeps it, its pixels made if they are not held;
  // nothing when it does not show (no such sprite, nothing of it on the sprite or the screen).
  std::optional<PendingDraw> drawOf(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity);
  // A present was asked for: a frame has passed.
  void nextFrame();

  // Lets go of the pixels of sprites that can be made again and were not used in the last
  // idleFrames frames (nextFrame does this itself now and then).
  void releaseIdlePictures(std::uint64_t idleFrames);
  // Sprites whose pixels are held now.
  std::size_t picturesHeld() const;

  // What the memory report says of the pictures, in bytes.
  struct Memory {
    std::size_t pictures = 0;  // textures, each counted once
    std::size_t textures = 0;
    std::size_t recipes = 0;  // picture files kept to make pixels again
    std::size_t images = 0;
    std::size_t fonts = 0;
  };
  // Prints the pictures by slot on stderr and sums up the rest.
  Memory reportSlots(const std::string& rendererName) const;

 private:
  SdlSprite* sprite(SpriteId id);
  // Makes a picture checked by checkPicture from png the sprite in a slot; the decoded pixels
  // only prove the file good and give the size: the sprite keeps the file.
  bool spriteFromPicture(SpriteId id, sdl::SurfacePtr surface, std::span<const std::uint8_t> png,
                         bool withAlpha);
  bool ensurePixels(SdlSprite& s);  // made from the recipe when they are not held
  // Lets go of the pixels of sprites no longer asked for ahead that this frame has not drawn.
  void dropUnwanted();
  bool makeDrawable(SdlSprite& s);  // a render target of its own
  sdl::TexturePtr pictureTexture(SDL_Surface* surface, bool withAlpha);
  sdl::SharedTexture makePixels(const SpriteRecipe& r, bool& target);
  void addStep(SdlSprite& s, SpriteRecipe::Step step);
  // Writes an image's pixels, alpha included, over what the sprite holds where it lands.
  void imageInto(SdlSprite& s, const SdlImage& image, i64 x, i64 y);
  // The pixels of a sheet created empty whose first step is an image: written row by row straight
  // into a texture of their own, never through a sheet-sized buffer.
  sdl::TexturePtr sheetWithImage(Size size, const SpriteRecipe::Image& first);
  // A helper thread starts making the sprite's pixels, when its recipe is one that needs no
  // renderer (a sheet created empty with one image in it); false when it is not.
  bool makeAside(SdlSprite& s);
  // The pixels made aside, waited for when they are not ready and wait is set, put in a texture;
  // false when there were none to take (not made aside, not ready, or made from another recipe).
  bool takeAside(SdlSprite& s, bool wait);
  // An image of a picture checked by checkPicture (of that size): it keeps the file and what is
  // asked of it.
  void imageFromPicture(ImageId id, Size checked, std::span<const std::uint8_t> png);
  void fillInto(SdlSprite& s, Rect area, Colour colour);
  void textInto(SdlSprite& s, SdlFontChain& fonts, i64 x, i64 y, const std::string& utf8,
                Colour front, Colour back, TextMode mode);
  bool beginDrawing(SdlSprite& s);
  void endDrawing(SdlSprite& s, SDL_Rect changed);
  sdl::TexturePtr textureFrom(SDL_Surface* surface);
  std::uint64_t newPixels() { return ++lastPixels_; }

  SDL_Renderer* renderer_ = nullptr;  // the open screen's, owned by the video
  bool imagesUp_ = false;
  bool ttfUp_ = false;
  std::map<SpriteId, SdlSprite> sprites_;
  std::uint64_t lastPixels_ = 0;
  std::uint64_t frameNumber_ = 0;  // presents asked for, drawn or not
  std::map<ImageId, SdlImage> images_;
  // The chain the next slots are made from; slots made earlier keep the one they were made from.
  std::shared_ptr<SdlFontSources> chain_;
  std::map<int, std::shared_ptr<SdlFontChain>> fonts_;  // texts still to be drawn keep theirs
};

}  // namespace tilvora
