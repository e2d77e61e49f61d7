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

// The first monitor's size, replaced by the window size of `resolution` in windowed mode, or by
// the largest size whose frame fits the first monitor when that one's does not (fitWindow). The
// monitor size is logged at start-up only. Tells where the window is to go.
[[nodiscard]] WindowPlacement chooseScreenSize(Layout& layout, Video& video, Log& log,
                                               ScreenMode gameScreen, WindowSizeIndex resolution,
                                               bool logMonitor);
// Opens the screen in mode `gameScreen` at the layout's size, with its log lines (the size
// logged is the size opened); false on failure.
[[nodiscard]] bool openGameScreen(Video& video, Log& log, const Layout& layout,
                                  ScreenMode gameScreen,
                                  WindowPlacement placement = WindowPlacement::DesktopCentre);

}  // namespace tilvora
