#include "display/screen.h"

#include <algorithm>

#include "base/product.h"

namespace tilvora {

std::string windowTitle() {
  return std::string(ProductName) + " " + ProductVersion + " - Varnholt Interactive (" +
         StudioWebAddress + ")";
}

const char* screenModeName(std::int64_t mode) {
  switch (mode) {
    case 0:
      return "Fullscreen";
    case 1:
      return "Windowed";
    case 2:
      return "Borderless";
    default:
      return nullptr;
  }
}

void chooseScreenSize(Layout& l, Platform& platform, Log& log, std::int64_t gameScreen,
                      std::int64_t resolution, bool logMonitor) {
  if (logMonitor || gameScreen != 1) {
    auto monitors = platform.monitors();
    Monitor first = monitors.empty() ? Monitor{0, 0, 1280, 720} : monitors.front();
    l.screenWidth = first.w;
    l.screenHeight = first.h;
    if (logMonitor) {
      log.line("ScreenWidth:", std::to_string(l.screenWidth));
      log.line("ScreenHeight:", std::to_string(l.screenHeight));
    }
  }
  if (gameScreen == 1) {
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(resolution, 0, 8));
    l.screenWidth = ResolutionList[index].width;
    l.screenHeight = ResolutionList[index].height;
  }
}

bool openGameScreen(Platform& platform, Log& log, const Layout& l, std::int64_t gameScreen) {
  const char* name = screenModeName(gameScreen);
  if (!name) return false;
  const std::string label = std::string("Opening screen (") + name + "):";
  if (!platform.openScreen(static_cast<ScreenMode>(gameScreen), l.screenWidth, l.screenHeight,
                           windowTitle())) {
    log.line(label, "FAILED");
    return false;
  }
  log.line(label, "OK");
  log.line("Screenwidth:", std::to_string(l.screenWidth));
  log.line("Screenheight:", std::to_string(l.screenHeight));
  return true;
}

}  // namespace tilvora
