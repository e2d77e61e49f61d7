/*
 * Splits the value into its floor and the fraction above it, so 2.5 gives 2, 3.5 gives 4 and -2.5
 * gives -2.
 */
#include "base/rounding.h"

#include <cmath>

namespace tilvora {

std::int64_t nearest(double v) {
  if (!std::isfinite(v)) return 0;
  const double below = std::floor(v);
  const double fraction = v - below;
  double result = below;
  if (fraction > 0.5) {
    result = below + 1.0;
  } else if (fraction == 0.5) {
    result = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  }
  return static_cast<std::int64_t>(result);
}

}  // namespace tilvora
