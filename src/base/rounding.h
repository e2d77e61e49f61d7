// rounding.h -- the one rounding rule of the layout: to the nearest integer, halves to even.
#pragma once

#include <cstdint>

namespace tilvora {

// nearest(v): round to the nearest integer, halves to even; 0 for a value that is not finite.
std::int64_t nearest(double v);

}  // namespace tilvora
