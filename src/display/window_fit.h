// window_fit.h -- the size a windowed window opens at on the desktop it finds: the player's
// window size when its frame fits the first monitor's usable area, else the largest one that
// does, else the largest 16:9 size that does.
#pragma once

#include "base/setting_types.h"
#include "platform/video.h"

namespace tilvora {

struct WindowFit {
  i64 width = 0;
  i64 height = 0;
  // Made smaller than the player's choice to fit: placed on the first monitor, not on the
  // desktop's centre.
  bool shrunk = false;
};

// `chosen` is the player's window size (kept in the settings whatever opens). A room of unknown
// size (0) takes the choice as it is; so does a room too small for even a 16 x 9 window.
[[nodiscard]] WindowFit fitWindow(WindowSizeIndex chosen, const WindowRoom& room);

}  // namespace tilvora
