#include "core/screenshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tilvora {
namespace {

std::uint32_t le32(const std::string& s, std::size_t o) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(s[o + static_cast<std::size_t>(i)]);
  return v;
}

TEST(ScreenshotBmp, HeaderAndBottomUpRowsBlendedOverWhite) {
  Pixels p;
  p.width = 3;
  p.height = 2;
  // top row: opaque red, half-transparent black, fully transparent blue; bottom row: opaque grey.
  p.rgba = {255, 0,  0,  255, 0,  0,  0,  128, 0,  0,  255, 0,  //
            10,  20, 30, 255, 10, 20, 30, 255, 10, 20, 30,  255};
  const std::string bmp = screenshotBmp(p);
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(le32(bmp, 2), 54u + 24);
  EXPECT_EQ(le32(bmp, 6), 0u);
  EXPECT_EQ(le32(bmp, 10), 54u);
  EXPECT_EQ(le32(bmp, 14), 40u);
  EXPECT_EQ(le32(bmp, 18), 3u);
  EXPECT_EQ(le32(bmp, 22), 2u);
  EXPECT_EQ(le32(bmp, 26), 1u | 32u << 16);  // planes, bits per pixel
  EXPECT_EQ(le32(bmp, 30), 0u);
  EXPECT_EQ(le32(bmp, 34), 24u);
  for (std::size_t o = 38; o < 54; ++o) EXPECT_EQ(bmp[o], 0) << o;

  auto pixel = [&](int row, int x) {  // row 0 is the bottom row of the file
    const auto o = 54u + static_cast<std::size_t>(row * 12 + x * 4);
    return std::vector<int>{
        static_cast<unsigned char>(bmp[o]), static_cast<unsigned char>(bmp[o + 1]),
        static_cast<unsigned char>(bmp[o + 2]), static_cast<unsigned char>(bmp[o + 3])};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{30, 20, 10, 0}));     // bottom row first, blue-green-red
  EXPECT_EQ(pixel(1, 0), (std::vector<int>{0, 0, 255, 0}));      // opaque red unchanged
  EXPECT_EQ(pixel(1, 1), (std::vector<int>{127, 127, 127, 0}));  // (0*128 + 255*127) div 255
  EXPECT_EQ(pixel(1, 2), (std::vector<int>{255, 255, 255, 0}));  // clear pixels become white
}

TEST(ScreenshotBmp, FileNameUsesDayMonthYearAndTime) {
  // 14 December 2026, 09:05:03 (how the platform finds the local time is its own test)
  EXPECT_EQ(screenshotFileName("/save/", {2026, 12, 14, 9, 5, 3}),
            "/save/Tilvora 14-12-2026 09-05-03.bmp");
}

}  // namespace
}  // namespace tilvora
