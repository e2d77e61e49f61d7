/*
 * Puts the screen's size into the layout, then opens the video screen at that size.
 * chooseScreenSize has to run first, because openGameScreen reads width and height from the
 * layout. Only those two layout fields change here; the values derived from them stay as they
 * were.
 */
#include "display/screen.h"

#include <algorithm>

#include "base/product.h"
#include "display/window_fit.h"

namespace tilvora {

std::string windowTitle() {
  return std::string(ProductName) + " " + ProductVersion + " - Varnholt Interactive (" +
         StudioWebAddress + ")";
}

const char* screenModeName(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Fullscreen:
      return "Fullscreen";
    case ScreenMode::Windowed:
      return "Windowed";
    case ScreenMode::Borderless:
      return "Borderless";
  }
  return nullptr;  // a hand-edited file's other number
}

WindowPlacement chooseScreenSize(Layout& l, Video& video, Log& log, ScreenMode gameScreen,
                                 WindowSizeIndex resolution, bool logMonitor) {
  // At start-up a windowed game passes here just for the log: on a 1920x1080 monitor with a
  // 1280x720 window, 1920 and 1080 are logged, then the fitted window size replaces them below.
  if (logMonitor || gameScreen != ScreenMode::Windowed) {
    auto monitors = video.monitors();
    Monitor first = monitors.empty() ? Monitor{0, 0, 1280, 720} : monitors.front();
    l.screenWidth = first.w;
    l.screenHeight = first.h;
    if (logMonitor) {
      log.line("ScreenWidth:", std::to_string(l.screenWidth));
      log.line("ScreenHeight:", std::to_string(l.screenHeight));
    }
  }
  if (gameScreen != ScreenMode::Windowed) return WindowPlacement::DesktopCentre;
  // A window larger than the desktop would open with its title bar out of reach: it opens
  // smaller, while the settings keep the player's size for a larger desktop.
  const WindowFit fit = fitWindow(resolution, video.windowRoom());
  l.screenWidth = fit.width;
  l.screenHeight = fit.height;
  return fit.shrunk ? WindowPlacement::FirstMonitorCentre : WindowPlacement::DesktopCentre;
}

bool openGameScreen(Video& video, Log& log, const Layout& l, ScreenMode gameScreen,
                    WindowPlacement placement) {
  const char* name = screenModeName(gameScreen);
  // An unknown mode fails before anything is opened or logged; the check must precede the label,
  // which cannot be built from a null name.
  if (!name) return false;
  const std::string label = std::string("Opening screen (") + name + "):";
  if (!video.openScreen(gameScreen, l.screenWidth, l.screenHeight, windowTitle(), placement)) {
    log.line(label, "FAILED");
    return false;
  }
  log.line(label, "OK");
  log.line("Screenwidth:", std::to_string(l.screenWidth));
  log.line("Screenheight:", std::to_string(l.screenHeight));
  return true;
}

}  // namespace tilvora
