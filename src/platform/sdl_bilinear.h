// sdl_bilinear.h -- a picture of 4-byte pixels stretched to another size with bilinear smoothing,
// one row of the result at a time from the two source rows it mixes, so that a screen-sized
// result can be written straight where it ends up and the source read a row at a time. The
// arithmetic is SDL's own (SDL_SoftStretchLinear as it runs on x86-64): a stretch made here is
// pixel for pixel the one SDL makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tilvora {

class BilinearStretch {
 public:
  // From srcW x srcH to dstW x dstH; sizes of at least 1.
  BilinearStretch(int srcW, int srcH, int dstW, int dstH);

  // The two source rows that row y (0 <= y < dstH) of the result mixes; the same one twice at
  // the edges.
  std::pair<int, int> sourceRows(int y) const;
  // Row y of the result, dstW pixels into out, from its two source rows (srcW pixels each).
  void row(int y, const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out) const;

 private:
  // Where a row or a column of the result lies in the source: the first of the two source lines
  // it mixes, the second (the same one at the edges), and the weight of the second in 128ths.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
  };
  static std::vector<Tap> taps(int srcCount, int dstCount);

  int srcW_;
  int dstW_;
  std::vector<Tap> columns_, rows_;
  // The two source rows of the row being made, mixed down, column by column: each stretch is
  // used by one thread at a time.
  mutable std::vector<std::uint64_t> mixed_;
};

}  // namespace tilvora
