// level_select.h -- the level-select screen's thirteen records and its bouncing arrow.
#pragma once

#include <array>
#include <cstdint>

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
  std::int64_t picture = 83;
};

struct LevelSelect {
  // Record 0 is the back button; records 1..12 hold the levels, their picture is the level state.
  std::array<LevelButton, 13> records{};
  int pointedLevel = -1;
  bool arrowVisible = false;
  std::int64_t arrowX = 0;
  std::int64_t arrowY = 0;
  bool arrowDown = true;
  std::int64_t arrowStep = 0;
  std::int64_t arrowTop = 0;
  std::int64_t arrowBottom = 0;
};

}  // namespace tilvora
