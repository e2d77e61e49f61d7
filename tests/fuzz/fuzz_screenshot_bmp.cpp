// Fuzzes the screenshot's BMP writer over frame sizes up to 4096 pixels a side (65536 pixels at
// most, so that each run stays quick) and any pixel colours: the file must have the size and header
// its frame size gives, and every pixel must sit in its bottom-up row as blue, green, red, 0,
// blended over white by its alpha.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/screenshot.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilvora;
  constexpr std::size_t HeaderSize = 4;
  constexpr i64 MaxSide = 4096;
  constexpr i64 MaxPixels = 1 << 16;
  if (size < HeaderSize) return 0;
  Pixels frame;
  frame.width = (data[0] | data[1] << 8) % (MaxSide + 1);
  frame.height = (data[2] | data[3] << 8) % (MaxSide + 1);
  if (frame.width * frame.height > MaxPixels) return 0;
  // The colours repeat the rest of the input (all zero when there is none).
  const std::size_t colours = size - HeaderSize;
  frame.rgba.resize(static_cast<std::size_t>(frame.width * frame.height * 4));
  for (std::size_t i = 0; colours > 0 && i < frame.rgba.size(); ++i)
    frame.rgba[i] = data[HeaderSize + i % colours];

  const std::string bmp = screenshotBmp(frame);
  const auto imageSize = static_cast<std::uint32_t>(frame.width * frame.height * 4);
  require(bmp.size() == 54 + static_cast<std::size_t>(imageSize));
  require(bmp.compare(0, 2, "BM") == 0);
  require(le(bmp, 2, 4) == 54 + imageSize && le(bmp, 6, 4) == 0 && le(bmp, 10, 4) == 54);
  require(le(bmp, 14, 4) == 40 && le(bmp, 18, 4) == frame.width && le(bmp, 22, 4) == frame.height);
  require(le(bmp, 26, 2) == 1 && le(bmp, 28, 2) == 32 && le(bmp, 30, 4) == 0);
  require(le(bmp, 34, 4) == imageSize);
  for (std::size_t o = 38; o < 54; ++o) require(bmp[o] == 0);

  for (i64 row = 0; row < frame.height; ++row) {
    const i64 y = frame.height - 1 - row;  // the file starts with the bottom row
    for (i64 x = 0; x < frame.width; ++x) {
      const std::uint8_t* in = &frame.rgba[static_cast<std::size_t>((y * frame.width + x) * 4)];
      const std::size_t out = 54 + static_cast<std::size_t>((row * frame.width + x) * 4);
      const unsigned a = in[3];
      for (int c = 0; c < 3; ++c) {
        const unsigned expected = (in[2 - c] * a + 255 * (255 - a)) / 255;
        require(static_cast<unsigned char>(bmp[out + static_cast<std::size_t>(c)]) == expected);
      }
      require(bmp[out + 3] == 0);
    }
  }
  return 0;
}
