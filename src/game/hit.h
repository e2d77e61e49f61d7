// hit.h -- the one hit test of buttons, level spots, tiles and the pause button.
#pragma once

#include <cstdint>

namespace tilvora {

// A place on the screen where input lands: the pointer, or the middle of the focused element.
struct Point {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool operator==(const Point&) const = default;
};

// Hit areas are open rectangles: a pointer on an edge does not hit.
inline bool insideOpenRect(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, std::int64_t px, std::int64_t py) {
  return left < px && px < right && top < py && py < bottom;
}

}  // namespace tilvora
