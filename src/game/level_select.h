// level_select.h -- the level-select map: where the back button and the twelve level spots sit,
// which of them is under the pointer, and the arrow bouncing above the first open level.
#pragma once

#include <array>
#include <cstdint>

#include "assets/manifest.h"
#include "display/layout.h"
#include "game/levels.h"

namespace tilvora {

// Where the level buttons sit on the 3840 x 3072 design of the level-select picture: x from the
// left, y from the bottom edge (the picture is drawn bottom-aligned at the screen width).
struct DesignPoint {
  std::int64_t x;
  std::int64_t y;
};
inline constexpr std::array<DesignPoint, 12> LevelDesignPoints = {{
    {31, 301},
    {296, 411},
    {990, 869},
    {866, 1588},
    {1027, 1705},
    {1758, 1879},
    {2167, 1210},
    {2344, 1089},
    {2697, 578},
    {2874, 500},
    {3463, 881},
    {3434, 1606},
}};

struct LevelButton {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
};

struct LevelSelect {
  // Record 0 is the back button; records 1..12 are the level spots.
  std::array<LevelButton, 13> records{};
  int backPicture = slot::LevelSelectBackIdle;  // the back button's face: idle, or hovered while
                                                // the pointer is over it
  bool arrowVisible = false;
  std::int64_t arrowX = 0;
  std::int64_t arrowY = 0;
  bool arrowDown = true;
  std::int64_t arrowStep = 0;
  std::int64_t arrowTop = 0;
  std::int64_t arrowBottom = 0;
};

// Positions of the thirteen records for the current layout (after every opening).
void layoutLevelButtons(LevelSelect& select, const Layout& layout);
// The arrow starts its bounce above the first open level, placed from the records' current
// positions; with none open it is hidden.
void aimArrow(LevelSelect& select, const Progress& progress, std::int64_t arrowHeight);
// One frame of the bounce; each end holds the arrow for one frame.
void bounceArrow(LevelSelect& select);
// The record under the pointer (0 the back button, 1..12 a level), -1 for none.
[[nodiscard]] int recordUnderPointer(const LevelSelect& select, std::int64_t px, std::int64_t py);
[[nodiscard]] bool overBackButton(const LevelSelect& select, std::int64_t px, std::int64_t py);

}  // namespace tilvora
