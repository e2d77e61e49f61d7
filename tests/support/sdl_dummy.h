// SDL without a display: the tests of the SDL platform run on SDL's dummy video and audio drivers.
#pragma once

#include <cstdlib>

namespace tilvora::test {

// Whether a variable already in the environment stays as it is.
enum class Keep { Set, None };

// SDL's dummy video and audio drivers. With Keep::Set a driver already chosen in the environment
// stays, so that the same cases run by hand, or under Xvfb, with the X11 driver.
inline void useSdlDummy(Keep keep = Keep::Set) {
  const int overwrite = keep == Keep::Set ? 0 : 1;
  ::setenv("SDL_VIDEODRIVER", "dummy", overwrite);
  ::setenv("SDL_AUDIODRIVER", "dummy", overwrite);
}

// SDL's software renderer for the game's screen (TILVORA_RENDERER), as on a machine without a GPU.
inline void useSoftwareRenderer(Keep keep = Keep::None) {
  ::setenv("TILVORA_RENDERER", "software", keep == Keep::Set ? 0 : 1);
}

// Every frame drawn only where it changed, then whole, and the two compared (TILVORA_REDRAW);
// stopRedrawCheck() ends it.
inline void startRedrawCheck() { ::setenv("TILVORA_REDRAW", "check", 1); }
inline void stopRedrawCheck() { ::unsetenv("TILVORA_REDRAW"); }

}  // namespace tilvora::test
