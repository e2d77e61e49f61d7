// sdl_display_loss.cpp -- the video part's watch on the connection to the X display: a lost
// connection runs the game's handler once and ends the process with status 1, instead of the X
// library's own message and exit.
#include <unistd.h>

#include <functional>

#include "platform/sdl_video.h"

// Last: its macros (None, KeyPress, Status) would clash with names of ours.
#include <X11/Xlib.h>

namespace tilvora {

namespace {

// The X library calls its handler with nothing of ours, so the game's handler waits here.
std::function<void()>& displayLostHandler() {
  static std::function<void()> handler;
  return handler;
}

[[noreturn]] int endOnLostDisplay(Display*) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    static constexpr char Notice[] = "Tilvora: the connection to the display is lost.\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, Notice, sizeof Notice - 1);
    const std::function<void()> handler = displayLostHandler();
    if (handler) handler();
  }
  _exit(1);
}

}  // namespace

void watchDisplayConnection() { XSetIOErrorHandler(endOnLostDisplay); }

void SdlVideo::onDisplayLost(std::function<void()> handler) {
  displayLostHandler() = std::move(handler);
}

}  // namespace tilvora
