#include "assets/asset_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tilvora {
namespace {

// Every size the loads ask for holds its whole length, byte for byte, and keeps it when the
// buffer moves (the sounds keep theirs in a vector).
TEST(AssetBuffer, HoldsEveryByteOfEachDesignedSizeAndKeepsThemWhenMoved) {
  for (std::size_t size : {std::size_t{16000}, PictureBufferSize, BackgroundBufferSize,
                           SoundBufferSize, SoundBufferSize + 1}) {
    SCOPED_TRACE(size);
    std::vector<AssetBuffer> buffers;
    buffers.emplace_back(size);
    ASSERT_TRUE(buffers.front());
    auto bytes = buffers.front().span();
    ASSERT_EQ(bytes.size(), size);
    bytes.front() = 0x5a;
    bytes[size / 2] = 0x33;
    bytes.back() = 0xa5;
    // A second and third buffer make the vector move the first.
    buffers.emplace_back(size);
    buffers.emplace_back(size);
    auto moved = buffers.front().first(size);
    EXPECT_EQ(moved.front(), 0x5a);
    EXPECT_EQ(moved[size / 2], 0x33);
    EXPECT_EQ(moved.back(), 0xa5);
  }
}

// A size no system can give comes back empty instead of failing the program.
TEST(AssetBuffer, ASizeBeyondTheAddressSpaceIsEmpty) {
  AssetBuffer huge(SIZE_MAX - 100);
  EXPECT_FALSE(huge);
  EXPECT_TRUE(huge.span().empty());
}

// A step past either end of a mapped buffer stops the program at once.
TEST(AssetBufferDeathTest, AStepPastEitherEndOfALargeBufferStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (std::size_t size : {BackgroundBufferSize, SoundBufferSize}) {
    SCOPED_TRACE(size);
    EXPECT_DEATH(
        {
          AssetBuffer buffer(size);
          volatile std::uint8_t* end = buffer.span().data() + size;
          *end = 1;
        },
        "");
    EXPECT_DEATH(
        {
          AssetBuffer buffer(size);
          volatile std::uint8_t* before = buffer.span().data() - 1;
          *before = 1;
        },
        "");
  }
}

}  // namespace
}  // namespace tilvora
