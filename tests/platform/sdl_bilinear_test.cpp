// sdl_bilinear_test.cpp -- the row-at-a-time bilinear stretch against SDL's own
// SDL_SoftStretchLinear: the same pixels, exactly, when stretching up, down, by odd factors and
// from one-pixel lines.
#include "platform/sdl_bilinear.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tilvora {
namespace {

struct Stretch {
  int srcW, srcH, dstW, dstH;
};

TEST(BilinearStretch, MakesThePixelsSdlMakes) {
  // The edges among these sizes: one-row sources (2x1, 5x1), a one-column source (1x5), an
  // unchanged size (7x5) and a single output pixel (3x3 to 1x1).
  const Stretch cases[] = {
      {2, 1, 8, 2},         {64, 48, 129, 97},    {130, 90, 61, 40}, {7, 5, 7, 5},
      {1, 5, 4, 9},         {5, 1, 9, 3},         {3, 3, 1, 1},      {300, 240, 640, 512},
      {480, 384, 401, 321}, {192, 108, 384, 216},
  };
  // Fixed and carried on from case to case, so every run tests the same pixels.
  std::uint32_t seed = 12345;
  for (const Stretch& c : cases) {
    SCOPED_TRACE(std::to_string(c.srcW) + "x" + std::to_string(c.srcH) + " to " +
                 std::to_string(c.dstW) + "x" + std::to_string(c.dstH));
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormat(0, c.srcW, c.srcH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* want =
        SDL_CreateRGBSurfaceWithFormat(0, c.dstW, c.dstH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src && want);
    for (int y = 0; y < c.srcH; ++y) {
      // Rows are found by pitch, in bytes, because SDL may pad a row beyond srcW * 4.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) +
                                                   y * src->pitch);
      for (int x = 0; x < c.srcW; ++x) {
        // Unsigned arithmetic wraps at 32 bits; the whole value is stored, so alpha varies along
        // with the colours.
        seed = seed * 1664525u + 1013904223u;
        row[x] = seed;
      }
    }
    ASSERT_EQ(SDL_SoftStretchLinear(src, nullptr, want, nullptr), 0) << SDL_GetError();
    const BilinearStretch stretch(c.srcW, c.srcH, c.dstW, c.dstH);
    auto sourceRow = [src](int y) {
      return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                    y * src->pitch);
    };
    // One buffer serves every row, so a pixel that row() left unwritten would keep the value from
    // the row below and show up as a difference.
    std::vector<std::uint32_t> got(static_cast<std::size_t>(c.dstW));
    int differing = 0;
    for (int y = c.dstH - 1; y >= 0; --y) {  // any row, in any order
      // Both indices must lie in 0 to srcH - 1, since sourceRow does no bounds check; for a 2x1
      // source both can only be 0.
      const auto [top, bottom] = stretch.sourceRows(y);
      stretch.row(y, sourceRow(top), sourceRow(bottom), got.data());
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(want->pixels) + y * want->pitch);
      for (int x = 0; x < c.dstW; ++x) {
        // The count rises only on a mismatch: with five wrong pixels, three are printed and
        // differing ends at 5.
        if (got[static_cast<std::size_t>(x)] != row[x] && differing++ < 3) {
          ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex
                        << got[static_cast<std::size_t>(x)] << " instead of " << row[x];
        }
      }
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(src);
    SDL_FreeSurface(want);
  }
}

}  // namespace
}  // namespace tilvora
