// sdl_bilinear.h -- a picture of 4-byte pixels stretched to another size with bilinear smoothing,
// one row of the result at a time, so that a screen-sized result can be written straight where it
// ends up. The arithmetic is SDL's own (SDL_SoftStretchLinear as it runs on x86-64): a stretch
// made here is pixel for pixel the one SDL makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tilvora {

class BilinearStretch {
 public:
  // src: srcH rows of srcW pixels, srcPitch bytes apart; the result is dstW x dstH. Sizes of at
  // least 1.
  BilinearStretch(const std::uint32_t* src, int srcW, int srcH, std::size_t srcPitch, int dstW,
                  int dstH);

  // Row y (0 <= y < dstH) of the result, dstW pixels into out.
  void row(int y, std::uint32_t* out) const;

 private:
  // Where a row or a column of the result lies in the source: the first of the two source lines
  // it mixes, the second (the same one at the edges), and the weight of the second in 128ths.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
  };
  static std::vector<Tap> taps(int srcCount, int dstCount);

  const std::uint32_t* src_;
  std::size_t srcPitch_;
  int dstW_;
  std::vector<Tap> columns_, rows_;
};

}  // namespace tilvora
