#include "platform/sdl_bilinear.h"

#include <algorithm>

namespace tilvora {

namespace {

// Positions are in 16.16 fixed point; weights keep the top 7 bits of the fraction.
constexpr int WeightBits = 7;
constexpr int WeightOne = 1 << WeightBits;

int weightOf(std::int64_t position) {
  return static_cast<int>((position >> (16 - WeightBits)) & (WeightOne - 1));
}

}  // namespace

// The first result pixel's centre falls half a step in; results before the first source centre
// take the first source line whole, results past the last but one take the last whole.
std::vector<BilinearStretch::Tap> BilinearStretch::taps(int srcCount, int dstCount) {
  const std::int64_t step =
      (static_cast<std::uint32_t>(srcCount) << 16) / static_cast<std::uint32_t>(dstCount);
  const std::int64_t start = ((step * 32768 + 32768) >> 16) - 32768;
  std::vector<Tap> result(static_cast<std::size_t>(dstCount));
  std::int64_t position = start;
  for (Tap& tap : result) {
    if (position < 0) {
      tap = {0, 0, 0};
    } else if (const auto index = static_cast<int>(position >> 16); index > srcCount - 2) {
      tap = {srcCount - 1, srcCount - 1, 0};
    } else {
      tap = {index, index + 1, weightOf(position)};
    }
    position += step;
  }
  return result;
}

BilinearStretch::BilinearStretch(int srcW, int srcH, int dstW, int dstH)
    : dstW_(dstW), columns_(taps(srcW, dstW)), rows_(taps(srcH, dstH)) {}

std::pair<int, int> BilinearStretch::sourceRows(int y) const {
  const Tap& r = rows_[static_cast<std::size_t>(y)];
  return {r.first, r.second};
}

void BilinearStretch::row(int y, const std::uint32_t* top, const std::uint32_t* bottom,
                          std::uint32_t* out) const {
  const Tap& r = rows_[static_cast<std::size_t>(y)];
  const std::uint32_t down = static_cast<std::uint32_t>(r.weight);
  const std::uint32_t up = WeightOne - down;
  for (int x = 0; x < dstW_; ++x) {
    const Tap& c = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t right = static_cast<std::uint32_t>(c.weight);
    const std::uint32_t left = WeightOne - right;
    const std::uint32_t a = top[c.first], b = top[c.second];
    const std::uint32_t d = bottom[c.first], e = bottom[c.second];
    std::uint32_t pixel = 0;
    // Each byte on its own: down the two columns first, then across, rounded down once.
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t l = ((a >> shift) & 0xFF) * up + ((d >> shift) & 0xFF) * down;
      const std::uint32_t rr = ((b >> shift) & 0xFF) * up + ((e >> shift) & 0xFF) * down;
      const std::uint32_t v = (l * left + rr * right) >> (2 * WeightBits);
      pixel |= std::min<std::uint32_t>(v, 255) << shift;
    }
    out[x] = pixel;
  }
}

}  // namespace tilvora
