// pointer.h -- the game's own pointer, the mouse buttons' press edges and the latches of the keys
// that act on release.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "ui/controls.h"

namespace tilvora {

struct KeyLatch {
  bool wasDown = false;
};

struct Pointer {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool released = false;        // the player let the pointer go (right button)
  bool lostToInactive = false;  // released by an inactive screen, not by the player
  bool clickArmed = true;       // the left button was up in the last frame
  bool rightArmed = true;
  InputSnapshot input;         // the frame's latest reading of the mouse, keys and controllers
  InputSnapshot firstReading;  // and its first
  std::array<KeyLatch, GlobalKeyCount> keyLatches{};
};

}  // namespace tilvora
