#include "platform/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

namespace tilvora {
namespace {

std::size_t page() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::size_t wholePages(std::size_t size) { return (size + page() - 1) / page() * page(); }

// Every size gets whole pages of its own, from a page's start, each byte of them kept.
TEST(GuardedPages, HoldEveryByteOfWholePagesForAnySize) {
  for (std::size_t size :
       {std::size_t{1}, page() - 1, page(), page() + 1, (std::size_t{4} << 20) + 3}) {
    SCOPED_TRACE(size);
    std::uint8_t* bytes = mapGuardedPages(size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % page(), 0u);
    // Written whole first and read back after, so that no page shares another's bytes.
    const std::size_t end = wholePages(size);
    for (std::size_t i = 0; i < end; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < end; ++i)
      differ += bytes[i] != static_cast<std::uint8_t>(i * 131 + 7) ? 1 : 0;
    EXPECT_EQ(differ, 0u);
    unmapGuardedPages(bytes, size);
  }
}

// A size no system can map comes back as nothing, even where rounding it up would wrap around.
TEST(GuardedPages, ASizeBeyondTheAddressSpaceIsNothing) {
  for (std::size_t size : {SIZE_MAX, SIZE_MAX - page(), SIZE_MAX / 2}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(mapGuardedPages(size), nullptr);
  }
}

// The page just before the buffer and the one just after its last whole page stop the program.
TEST(GuardedPagesDeathTest, AStepPastEitherEndStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (std::size_t size : {std::size_t{1}, page() + 1}) {
    SCOPED_TRACE(size);
    EXPECT_DEATH(
        {
          volatile std::uint8_t* after = mapGuardedPages(size) + wholePages(size);
          *after = 1;
        },
        "");
    EXPECT_DEATH(
        {
          volatile std::uint8_t* before = mapGuardedPages(size) - 1;
          *before = 1;
        },
        "");
  }
}

}  // namespace
}  // namespace tilvora
