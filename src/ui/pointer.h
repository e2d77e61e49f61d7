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
  bool zoomed = false;  // the pointer's picture was last drawn at another size than its own
};

// The pointer's picture is drawn at its own size up to this many screen lines, and grows with the
// screen's height above them, so that it covers the same share of any screen.
inline constexpr std::int64_t PointerDesignLines = 1080;

// The size the pointer's picture is drawn at: its own size scaled for a screen of `screenHeight`
// lines, then by the player's choice in percent.
[[nodiscard]] constexpr Size pointerDrawnSize(Size own, std::int64_t screenHeight,
                                              std::int64_t percent) {
  const std::int64_t lines = screenHeight > PointerDesignLines ? screenHeight : PointerDesignLines;
  return {own.w * lines * percent / (PointerDesignLines * 100),
          own.h * lines * percent / (PointerDesignLines * 100)};
}

}  // namespace tilvora
