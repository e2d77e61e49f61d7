// screen.h -- the screen's three modes, its size from the monitor or the window-size list, and
// opening it with its log lines.
#pragma once

#include <cstdint>
#include <string>

#include "base/log.h"
#include "display/layout.h"
#include "platform/video.h"

namespace tilvora {

std::string windowTitle();
const char* screenModeName(ScreenMode mode);  // "Fullscreen", "Windowed", "Borderless" or nullptr

// The first monitor's size, replaced by the window size of `resolution` in windowed mode. The
// monitor size is logged at start-up only.
void chooseScreenSize(Layout& layout, Video& video, Log& log, ScreenMode gameScreen,
                      WindowSizeIndex resolution, bool logMonitor);
// Opens the screen in mode `gameScreen` at the layout's size, with its log lines; false on
// failure.
[[nodiscard]] bool openGameScreen(Video& video, Log& log, const Layout& layout,
                                  ScreenMode gameScreen);

}  // namespace tilvora
