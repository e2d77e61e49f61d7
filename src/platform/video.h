// video.h -- the video role of the platform: the monitors, the screen and its window, window
// events, frames of sprites put on the screen, presented and grabbed, and what to do when the
// display goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace tilvora {

// Filled: the window manager made the window full screen or maximised it.
enum class WindowEvent { Repaint, Minimised, Restored, Activated, Deactivated, Close, Filled };

// How a sprite is put on the screen: Opaque replaces the pixels (colour times its own alpha),
// Alpha blends by the sprite's alpha channel.
enum class DrawMode { Opaque, Alpha };

// RGBA pixels, 4 bytes a pixel, rows top to bottom.
struct Pixels {
  i64 width = 0;
  i64 height = 0;
  std::vector<std::uint8_t> rgba;
};

struct Monitor {
  i64 x = 0;
  i64 y = 0;
  i64 w = 0;
  i64 h = 0;
};

// The frame a window manager puts round a decorated window, in pixels on each side.
struct WindowFrame {
  i64 left = 0;
  i64 top = 0;
  i64 right = 0;
  i64 bottom = 0;
};

// Where windows may go: the first monitor's area that panels and docks leave free, and the frame
// round a window there (none without a window manager).
struct WindowRoom {
  Monitor usable;
  WindowFrame frame;
};

// Where a window is put: centred on the desktop as a whole, or its frame centred on the first
// monitor's usable area (a window made smaller to fit there).
enum class WindowPlacement { DesktopCentre, FirstMonitorCentre };

class Video {
 public:
  virtual ~Video() = default;

  // Starts the video and the sprite layer; reports whether it started.
  virtual bool initSprites() = 0;
  virtual std::vector<Monitor> monitors() = 0;  // first entry: the one at the desktop origin

  // --- screen ---
  virtual bool openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title,
                          WindowPlacement placement = WindowPlacement::DesktopCentre) = 0;
  // Where a window of the windowed mode may go; a size of 0 where nothing is known.
  virtual WindowRoom windowRoom() = 0;
  virtual void closeScreen() = 0;  // closes the window too in windowed and borderless modes
  virtual bool screenOpen() = 0;
  virtual void showWindow() = 0;  // show the hidden window and give it the focus
  virtual void iconifyWindow() = 0;
  virtual bool screenActive() = 0;  // the drawing surface has the keyboard focus
  virtual std::optional<WindowEvent> pollWindowEvent() = 0;

  // --- frames ---
  virtual void drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity = 255) = 0;
  virtual void present() = 0;                      // show the frame drawn so far
  virtual std::optional<Pixels> grabScreen() = 0;  // the frame drawn so far, before presenting

  // --- the display's connection ---
  // What to do when the connection to the display is lost for good: the platform calls the
  // handler once, from inside whichever call noticed the loss, and then ends the process with
  // status 1 without returning. No handler (the start) means: end with 1 at once.
  virtual void onDisplayLost(std::function<void()> handler) = 0;
};

}  // namespace tilvora
