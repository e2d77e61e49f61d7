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
    : srcW_(srcW),
      dstW_(dstW),
      columns_(taps(srcW, dstW)),
      rows_(taps(srcH, dstH)),
      mixed_(static_cast<std::size_t>(srcW)) {}

std::pair<int, int> BilinearStretch::sourceRows(int y) const {
  const Tap& r = rows_[static_cast<std::size_t>(y)];
  return {r.first, r.second};
}

// Down first, then across, each byte on its own and rounded down once at the end: the two source
// rows are mixed once for every source column the result reads (four 15-bit sums a pixel), and
// each result pixel then mixes two of those, as SDL mixes its four pixels.
void BilinearStretch::row(int y, const std::uint32_t* top, const std::uint32_t* bottom,
                          std::uint32_t* out) const {
  const Tap& r = rows_[static_cast<std::size_t>(y)];
  const auto down = static_cast<std::uint64_t>(r.weight);
  const std::uint64_t up = WeightOne - down;
  constexpr std::uint64_t Bytes = 0x00FF00FF00FF00FFu;
  for (int x = 0; x < srcW_; ++x) {
    // The pixel's bytes spread to 16 bits each (bytes 0 and 2 in the low lanes, 1 and 3 in the
    // high ones), so that one multiplication weighs all four.
    auto spread = [](std::uint32_t p) {
      const std::uint64_t v = p;
      return ((v & 0xFF00FF00u) << 24 | (v & 0x00FF00FFu)) & Bytes;
    };
    mixed_[static_cast<std::size_t>(x)] = spread(top[x]) * up + spread(bottom[x]) * down;
  }
  for (int x = 0; x < dstW_; ++x) {
    const Tap& c = columns_[static_cast<std::size_t>(x)];
    const auto right = static_cast<std::uint64_t>(c.weight);
    const std::uint64_t left = WeightOne - right;
    const std::uint64_t l = mixed_[static_cast<std::size_t>(c.first)];
    const std::uint64_t rr = mixed_[static_cast<std::size_t>(c.second)];
    // Across, two lanes at a time in 32 bits each (a sum is under 2^22): the even lanes hold bytes
    // 0 and 1 of the pixel, the odd ones bytes 2 and 3.
    constexpr std::uint64_t Even = 0x0000FFFF0000FFFFu;
    const std::uint64_t even = ((l & Even) * left + (rr & Even) * right) >> (2 * WeightBits);
    const std::uint64_t odd =
        (((l >> 16) & Even) * left + ((rr >> 16) & Even) * right) >> (2 * WeightBits);
    const auto pixel = static_cast<std::uint32_t>((even & 0xFF) | ((even >> 32) & 0xFF) << 8 |
                                                  (odd & 0xFF) << 16 | ((odd >> 32) & 0xFF) << 24);
    out[x] = pixel;
  }
}

}  // namespace tilvora
