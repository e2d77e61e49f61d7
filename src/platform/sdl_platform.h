// sdl_platform.h -- the game's platform on SDL2 with its image, mixer and font companions: one
// window with one renderer, sprites as textures, frames kept as lists of draws so that only what
// changed is drawn again, fonts read from memory, effects decoded whole and music streamed from
// its encoded bytes; files, the environment and the clock straight from POSIX, ZIP archives
// through libarchive.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl_probe.h"

namespace tilvora {

// Which renderer draws the screen. Auto takes the accelerated one unless OpenGL turns out to be a
// software rasteriser, where SDL's own software renderer costs a quarter of the CPU per frame.
enum class RendererChoice { Auto, OpenGL, Software };

// TILVORA_RENDERER=opengl|software forces a renderer; anything else (or nothing) means Auto.
RendererChoice rendererChoiceFromEnv(const char* value);
// How frames reach the screen. Partial draws again only the areas in which a frame differs from
// the one on the screen and presents nothing when they are the same (the software renderer; with
// OpenGL a frame that differs is drawn whole). Full draws and presents every frame whole. Check
// draws like Partial, then draws the frame whole as well, compares the two and reports any pixel
// that differs on stderr.
enum class RedrawMode { Partial, Full, Check };

// TILVORA_REDRAW=full|check; anything else (or nothing) means Partial.
RedrawMode redrawModeFromEnv(const char* value);

// True when a GL_RENDERER string names a software rasteriser.
bool isSoftwareRasteriser(std::string_view glRenderer);

// Where a screen of w x h goes on these monitors (the first one at the desktop origin): full
// screen on the first monitor, windows centred on the area all monitors span together.
Monitor screenPlacement(ScreenMode mode, i64 w, i64 h, const std::vector<Monitor>& screens);

// The CPU name from the text of /proc/cpuinfo ("model name"), or "Unknown CPU".
std::string cpuNameFromCpuinfo(std::string_view cpuinfo);
// Processor, memory and kernel figures of this machine for the log header.
SystemInfo querySystemInfo();
// The local date and time of a moment in seconds since 1970, in the time zone of the process.
DateTime dateTimeOf(std::int64_t unixTime);
// The hidden first argument that makes the game's executable show one message box and exit; the
// game's process number, the title and the text follow.
inline constexpr std::string_view MessageBoxArgument = "--tilvora-message-box";
// The box's side: shows the box (unless the game is gone already) and ends the process when it is
// closed. It ends with the game, and on SIGINT, SIGTERM or SIGHUP, and so does SDL's helper.
[[noreturn]] void runMessageBox(const char* gamePid, const char* title, const char* text);
// From now on a lost connection to the X display runs the handler given to onDisplayLost and ends
// the process with status 1 (instead of the X library's own message and exit).
void watchDisplayConnection();

namespace sdl {
struct WindowCloser {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererCloser {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureCloser {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceCloser {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct ChunkCloser {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicCloser {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct ReaderCloser {
  void operator()(SDL_RWops* r) const { SDL_RWclose(r); }
};
struct ControllerCloser {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowCloser>;
// A texture shared by a sprite, its copies and the frame being drawn, freed with the last of them.
using SharedTexture = std::shared_ptr<SDL_Texture>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererCloser>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceCloser>;
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkCloser>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicCloser>;
using ReaderPtr = std::unique_ptr<SDL_RWops, ReaderCloser>;
using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerCloser>;
}  // namespace sdl

// How a sprite's pixels are made again: the picture or the empty sheet it started from (or the
// sprite it is a copy of), then the fills and texts drawn into it, in order. A sprite that had a
// decoded image drawn into it has none: it keeps its pixels for good.
struct SpriteRecipe {
  enum class Start { Picture, Empty, Copy };
  struct Fill {
    Rect area;
    Colour colour;
  };
  struct Text {
    std::shared_ptr<TTF_Font> font;
    i64 x, y;
    std::string utf8;
    Colour front, back;
    TextMode mode;
  };
  Start start = Start::Empty;
  std::shared_ptr<const std::vector<std::uint8_t>> png;  // a Picture's file
  bool withAlpha = true;                                 // a Picture's alpha rule
  std::shared_ptr<const SpriteRecipe> copyOf;            // a Copy's source as it was then
  Size size;
  std::vector<std::variant<Fill, Text>> steps;
};

struct SdlSprite {
  // Shared with copies until one of them is drawn into, and with the frame that draws it. Empty
  // while the pixels are not needed: made from the recipe when the sprite is drawn or drawn into.
  sdl::SharedTexture texture;
  std::shared_ptr<const SpriteRecipe> recipe;
  std::uint64_t lastUsed = 0;  // the frame it was last drawn, drawn into or copied in
  // Names the picture the texture holds: new whenever its pixels change, the same in a copy.
  std::uint64_t pixels = 0;
  Size size;  // its own pixels
  Size zoom;  // the size it is drawn at
  std::optional<Rect> clip;
  bool withAlpha = true;
  // Created empty: after anything is drawn into it, exact black turns clear again.
  bool keyBlack = false;
  bool target = false;  // can be drawn into (a render-target texture)
};

// A PNG decoded the way loadSprite wants it (safe on any thread); nothing when it is damaged.
sdl::SurfacePtr decodeSpritePicture(std::span<const std::uint8_t> png, bool withAlpha);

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

// The areas of the screen in which two lists of draws can give different pixels: everything the
// draws between their common beginning and their common end cover, in either list. Empty when
// the lists are the same. Rectangles are clipped to the screen and overlapping ones merged.
std::vector<SDL_Rect> changedAreas(const std::vector<ScreenDraw>& before,
                                   const std::vector<ScreenDraw>& after, int screenW, int screenH);

class SdlPlatform : public Platform {
 public:
  // Blocks SIGHUP for the whole process (threads started later inherit that), so that a hang-up
  // waits to be read by quitRequested() instead of ending the game on the spot.
  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // The renderer in use while a screen is open ("software", "opengl", ...), else "".
  std::string rendererName() const;
  // Frames in which the check redraw found pixels that differ (TILVORA_REDRAW=check).
  std::uint64_t redrawMismatches() const { return redrawMismatches_; }
  std::uint64_t redrawChecks() const { return redrawChecks_; }  // frames compared
  // Frames put on the screen so far, whole or in part; frames that looked the same are not.
  std::uint64_t framesPresented() const { return framesPresented_; }
  // Lets go of the pixels of sprites that can be made again and were not used in the last
  // idleFrames frames (the frame loop does this itself now and then).
  void releaseIdlePictures(std::uint64_t idleFrames);
  // Sprites whose pixels are held now.
  std::size_t picturesHeld() const;
  // OpenGL is asked who draws from a child process running this command (the game's own
  // executable with GlProbeArgument), started with the video and collected when the first screen
  // opens; without a command the game asks from within itself.
  void probeGlInChild(std::vector<std::string> command);

  // --- Platform ---
  bool initSprites() override;
  bool initKeyboard() override;
  bool initMouse() override;
  bool initSound() override;
  void shutdown() override;

  std::uint64_t ticksMs() override;
  void sleepMs(int ms) override;
  SystemInfo systemInfo() override { return querySystemInfo(); }
  std::vector<Monitor> monitors() override;

  bool openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title) override;
  void closeScreen() override;
  bool screenOpen() override { return renderer_ != nullptr; }
  void showWindow() override;
  void iconifyWindow() override;
  bool screenActive() override;
  std::optional<WindowEvent> pollWindowEvent() override;
  bool quitRequested() override;
  void present() override;
  std::optional<Pixels> grabScreen() override;
  // Shown by a child process of the game's own, which ends (with SDL's helper) on every quit
  // signal and when the game ends; a quit signal to the game closes it as OK would.
  void showMessageBox(const std::string& title, const std::string& text) override;
  void onDisplayLost(std::function<void()> handler) override;

  bool decodeImage(ImageId id, std::span<const std::uint8_t> png) override;
  Size imageSize(ImageId id) override;
  void resizeImage(ImageId id, i64 w, i64 h) override;
  void extendImageDown(ImageId id, i64 h) override;
  void freeImage(ImageId id) override;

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
  void clipSprite(SpriteId id, Rect source) override;
  void unclipSprite(SpriteId id) override;
  void drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity = 255) override;

  bool installFont(std::vector<std::uint8_t> bytes) override;
  bool createFont(int fontSlot, int pointSize) override;
  Size measureText(int fontSlot, const std::string& utf8) override;
  i64 drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8, Colour front,
               Colour back, TextMode mode) override;

  bool loadSound(int slot, std::span<const std::uint8_t> ogg) override;
  bool loadMusic(int slot, std::span<const std::uint8_t> ogg) override;
  std::vector<bool> loadSounds(std::span<const SoundRequest> requests) override;
  int playSound(int slot, bool loop, int volume) override;
  SoundStatus soundStatus(int slot, int channel) override;
  void pauseSound(int slot, int channel) override;
  void resumeSound(int slot, int channel) override;
  void stopSound(int slot, int channel) override;
  void setVolumeAll(int volume) override;

  InputSnapshot readInput() override;
  std::vector<KeyPress> takeKeyPresses() override;
  void capturePointer(bool captured) override;

  FileBytes readFile(const std::string& path, std::size_t maxBytes) override;
  FileBytes readFileStart(const std::string& path, std::size_t maxBytes) override;
  bool writeFileAtomically(const std::string& path, std::string_view bytes) override;
  bool removeFile(const std::string& path) override;
  bool createDirectory(const std::string& path) override;
  PathInfo pathInfo(const std::string& path) override;
  std::optional<std::vector<std::string>> listDirectory(const std::string& path) override;
  std::unique_ptr<RandomAccessFile> openRandomAccess(const std::string& path) override;
  std::unique_ptr<LineFile> createLineFile(const std::string& path) override;

  std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) override;
  std::unique_ptr<ArchiveReader> openArchiveBytes(std::span<const std::uint8_t> bytes) override;

  std::optional<std::string> environment(const std::string& name) override;
  std::optional<std::string> passwordHome() override;
  std::string executablePath() override;

  DateTime localDateTime() override;
  RandomSeed randomSeed() override;

 private:
  std::vector<Monitor> displayList();  // the displays, without starting anything
  bool startVideo();                   // SDL's video and events, once
  static constexpr int MixChannels = 32;

  // sprites
  SdlSprite* sprite(SpriteId id);
  // Makes a picture decoded by decodeSpritePicture from png the sprite in a slot; the decoded
  // pixels only prove the file good and give the size: the sprite keeps the file.
  bool spriteFromPicture(SpriteId id, sdl::SurfacePtr surface, std::span<const std::uint8_t> png,
                         bool withAlpha);
  bool ensurePixels(SdlSprite& s);  // made from the recipe when they are not held
  bool makeDrawable(SdlSprite& s);  // a render target of its own
  sdl::TexturePtr pictureTexture(SDL_Surface* surface, bool withAlpha);
  sdl::SharedTexture makePixels(const SpriteRecipe& r, bool& target);
  void addStep(SdlSprite& s, std::variant<SpriteRecipe::Fill, SpriteRecipe::Text> step);
  void fillInto(SdlSprite& s, Rect area, Colour colour);
  void textInto(SdlSprite& s, TTF_Font* font, i64 x, i64 y, const std::string& utf8, Colour front,
                Colour back, TextMode mode);
  bool beginDrawing(SdlSprite& s);
  void endDrawing(SdlSprite& s, SDL_Rect changed);
  sdl::TexturePtr newTargetTexture(int w, int h);
  std::uint64_t newPixels() { return ++lastPixels_; }

  // frames
  struct PendingDraw {
    ScreenDraw draw;
    sdl::SharedTexture texture;
  };
  enum class Push { Nothing, Areas, Whole };
  bool partialRedraw() const;
  std::vector<ScreenDraw> frameList() const;  // the draws of the frame being drawn
  void renderFrame(bool forScreenshot);
  void composeChanges();
  void checkAgainstWholeFrame(const std::vector<std::uint32_t>& before);
  void drawOnScreen(const PendingDraw& d, bool zoomAhead);
  SDL_Texture* zoomedTexture(const PendingDraw& d);
  std::optional<std::vector<std::uint32_t>> readScreen();
  void forgetFrames();
  void reportRedrawChecks();
  void reportMemory();
  sdl::TexturePtr textureFrom(SDL_Surface* surface);

  // events
  void drainEvents();
  void queueKeyPress(const SDL_KeyboardEvent& key);
  void noteTap(const SDL_Event& e);  // a key or the left button going down or up
  void openController(int deviceIndex);
  RendererChoice chooseRenderer();
  void startGlProbe();  // unless a renderer is forced, known already or being probed

  // sound
  int channelOf(int slot, int channel);  // the mixer channel meant, or -1
  // The music stream is meant and plays (or pauses) that slot.
  bool onMusicStream(int slot, int channel);
  // Opens a track whose bytes have proved to decode as a stream over a copy of them.
  bool openMusic(int slot, std::span<const std::uint8_t> ogg);
  bool keepChunk(int slot, sdl::ChunkPtr chunk);  // false for no chunk
  void forgetSlot(int slot);  // whatever was loaded there, chunk or track, is gone
  void closeSound();
  void closeFonts();

  bool videoUp_ = false;
  bool imagesUp_ = false;
  bool audioOpen_ = false;
  bool mixerInit_ = false;
  bool ttfUp_ = false;

  sdl::WindowPtr window_;
  sdl::RendererPtr renderer_;
  ScreenMode mode_ = ScreenMode::Windowed;
  std::string rendererName_;
  std::optional<bool> glIsSoftware_;  // probed once per process run
  std::vector<std::string> glProbeCommand_;
  std::unique_ptr<GlProbe> glProbe_;  // running from the start of the video until collected

  std::map<SpriteId, SdlSprite> sprites_;
  std::uint64_t lastPixels_ = 0;
  std::uint64_t frameNumber_ = 0;  // presents asked for, drawn or not

  RedrawMode redrawMode_ = RedrawMode::Partial;
  std::vector<PendingDraw> frame_;  // drawn since the last present
  std::size_t rendered_ = 0;        // of frame_, already on the screen (a screenshot asked)
  std::vector<ScreenDraw> shown_;   // the frame on the screen
  bool shownKnown_ = false;         // false: the screen holds something else (new, resized)
  bool exposed_ = false;            // the window system lost the window's pixels
  Push push_ = Push::Nothing;
  std::vector<SDL_Rect> pushAreas_;
  std::uint64_t framesPresented_ = 0;
  std::uint64_t redrawMismatches_ = 0;
  std::uint64_t redrawChecks_ = 0;
  // Zoomed sprites drawn ahead of time at their screen size, so that drawing a part of them gives
  // exactly the pixels of drawing them whole; kept while frames use them.
  struct ZoomKey {
    std::uint64_t pixels;
    int x, y, w, h, toW, toH;
    auto operator<=>(const ZoomKey&) const = default;
  };
  struct Zoomed {
    sdl::TexturePtr texture;
    bool used = true;
  };
  std::map<ZoomKey, Zoomed> zoomed_;
  std::map<ImageId, sdl::SurfacePtr> images_;

  std::deque<std::vector<std::uint8_t>> fontBytes_;  // SDL_ttf reads them while a font is open
  std::map<int, std::shared_ptr<TTF_Font>> fonts_;   // texts still to be drawn keep theirs

  std::map<int, sdl::ChunkPtr> sounds_;
  std::array<int, MixChannels> channelSlot_{};  // the slot last started on each channel
  // Music tracks: the mixer reads their encoded bytes while they play, so the bytes live as long.
  struct MusicTrack {
    std::vector<std::uint8_t> bytes;
    sdl::ReaderPtr reader;  // over the bytes
    sdl::MusicPtr music;    // reads through the reader; closed first
  };
  std::map<int, std::unique_ptr<MusicTrack>> music_;
  int musicSlot_ = -1;  // the track last started on the music stream
  // The channel number the music stream answers to, after the mixer's own channels.
  static constexpr int MusicChannel = MixChannels + 1;

  std::deque<WindowEvent> events_;
  std::deque<KeyPress> keyPresses_;
  // The game's keys and the left button seen going down since the last readInput, and those of
  // them seen coming up after that: taps the state at the next reading no longer shows.
  std::array<bool, KeyCount> keysPressed_{};
  std::array<bool, KeyCount> keysTapped_{};
  bool leftPressed_ = false;
  bool leftTapped_ = false;
  // Game controllers in use, by SDL's instance id; opened when SDL reports them added.
  std::map<SDL_JoystickID, sdl::ControllerPtr> controllers_;
  bool padsUp_ = false;
  bool quit_ = false;
  bool pointerCaptured_ = false;
  // Buttons SDL held down when the last window closed: their release may have been lost with it.
  Uint32 unsureButtons_ = 0;
};

}  // namespace tilvora
