// hit.h -- the one hit test of buttons, level spots, tiles and the pause button.
#pragma once

#include <cstdint>

namespace tilvora {

// Hit areas are open rectangles: a pointer on an edge does not hit.
inline bool insideOpenRect(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, std::int64_t px, std::int64_t py) {
  return left < px && px < right && top < py && py < bottom;
}

}  // namespace tilvora
