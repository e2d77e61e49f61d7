// sdl_video.h -- the video role on SDL: one window with one renderer, its window events, and
// frames kept as lists of draws so that only what changed is drawn again. The sprites the frames
// draw come from the pictures part, the renderer from the renderer chooser.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl_gl_probe.h"
#include "platform/sdl_handles.h"
#include "platform/sdl_pictures.h"
#include "platform/video.h"

namespace tilvora {

class SdlEvents;
class SdlInput;
class SdlSounds;

// How frames reach the screen. Partial draws again only the areas in which a frame differs from
// the one on the screen and presents nothing when they are the same (the software renderer; with
// OpenGL a frame that differs is drawn whole). Full draws and presents every frame whole. Check
// draws like Partial, then draws the frame whole as well, compares the two and reports any pixel
// that differs on stderr.
enum class RedrawMode { Partial, Full, Check };

// TILVORA_REDRAW=full|check; anything else (or nothing) means Partial.
RedrawMode redrawModeFromEnv(const char* value);

// Where a screen of w x h goes on these monitors (the first one at the desktop origin): full
// screen on the first monitor, windows centred on the area all monitors span together.
Monitor screenPlacement(ScreenMode mode, i64 w, i64 h, const std::vector<Monitor>& screens);
// Where a window of w x h made smaller to fit goes: its frame centred on the usable area. The
// position is the frame's top-left corner, as window managers take a new window's position.
Monitor fittedPlacement(i64 w, i64 h, const WindowRoom& room);

// The areas of the screen in which two lists of draws can give different pixels: everything the
// draws between their common beginning and their common end cover, in either list. Empty when
// the lists are the same. Rectangles are clipped to the screen and overlapping ones merged.
std::vector<SDL_Rect> changedAreas(const std::vector<ScreenDraw>& before,
                                   const std::vector<ScreenDraw>& after, int screenW, int screenH);

// From now on a lost connection to the X display runs the handler given to onDisplayLost and ends
// the process with status 1 (instead of the X library's own message and exit).
void watchDisplayConnection();

class SdlVideo : public Video {
 public:
  // The input hears when the window closes; the sounds only tell the memory report their size.
  SdlVideo(SdlEvents& events, SdlPictures& pictures, RendererChooser& renderers, SdlInput& input,
           const SdlSounds& sounds);
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  bool initSprites() override;
  std::vector<Monitor> monitors() override;
  bool openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title,
                  WindowPlacement placement = WindowPlacement::DesktopCentre) override;
  WindowRoom windowRoom() override;
  void closeScreen() override;
  bool screenOpen() override { return renderer_ != nullptr; }
  void showWindow() override;
  void iconifyWindow() override;
  bool screenActive() override;
  std::optional<WindowEvent> pollWindowEvent() override;
  void drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity = 255) override;
  void present() override;
  std::optional<Pixels> grabScreen() override;
  void onDisplayLost(std::function<void()> handler) override;

  // Window events not yet taken are forgotten.
  void forgetWindowEvents() { events_.clear(); }

  // The renderer in use while a screen is open ("software", "opengl", ...), else "".
  std::string rendererName() const;
  // Frames in which the check redraw found pixels that differ (TILVORA_REDRAW=check).
  std::uint64_t redrawMismatches() const { return redrawMismatches_; }
  std::uint64_t redrawChecks() const { return redrawChecks_; }  // frames compared
  // Frames put on the screen so far, whole or in part; frames that looked the same are not.
  std::uint64_t framesPresented() const { return framesPresented_; }

 private:
  std::vector<Monitor> displayList();  // the displays, without starting anything
  bool startVideo();                   // SDL's video and events, once
  void take(const SDL_Event& e);       // the window's events and lost screens

  // frames
  enum class Push { Nothing, Areas, Whole };
  bool partialRedraw() const;
  std::vector<ScreenDraw> frameList() const;  // the draws of the frame being drawn
  void renderFrame(bool forScreenshot);
  void composeChanges();
  void checkAgainstWholeFrame();
  void drawOnScreen(const PendingDraw& d, bool zoomAhead);
  SDL_Texture* zoomedTexture(const PendingDraw& d);
  bool readScreen(std::vector<std::uint32_t>& pixels);
  void forgetFrames();
  void reportRedrawChecks();
  void reportMemory();

  SdlEvents& pump_;
  SdlPictures& pictures_;
  RendererChooser& renderers_;
  SdlInput& input_;
  const SdlSounds& sounds_;

  sdl::WindowPtr window_;
  sdl::RendererPtr renderer_;
  ScreenMode mode_ = ScreenMode::Windowed;
  std::string rendererName_;
  std::deque<WindowEvent> events_;
  bool filled_ = false;  // the window manager keeps the window full screen or maximised
  // The window manager's frame, asked once (nothing: not known, taken as none).
  std::optional<std::optional<WindowFrame>> wmFrame_;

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
  // The checked redraw's screens: before the frame, drawn in part and drawn whole. Kept from frame
  // to frame, so that checking costs no fresh memory each frame.
  std::vector<std::uint32_t> checkBefore_, checkPartial_, checkWhole_;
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
};

}  // namespace tilvora
