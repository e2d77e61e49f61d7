// asset_buffer.h -- the fixed-size buffers assets are read into: their three sizes, and the buffer
// that maps the large ones page by page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tilvora {

inline constexpr std::size_t BackgroundBufferSize = 4194304;
inline constexpr std::size_t PictureBufferSize = 204800;
inline constexpr std::size_t SoundBufferSize = 15728640;

// A buffer of fixed size, not cleared; empty when it cannot be allocated.
//
// One of 4 MiB or more (a background's, a sound's, the font's) is pages mapped for it alone
// (platform/memory.h), as the allocator hands out blocks that large anyway: only the pages an
// entry's bytes are written to are ever taken from the system. Doing it here keeps the sanitised
// test build from marking the whole 15 MB of a sound buffer as reserved and then as freed, which
// made each start of the game fault in 4 MB of bookkeeping. A page that can be neither read nor
// written sits on each side of such a buffer, so a step past either end stops the program at once.
class AssetBuffer {
 public:
  static constexpr std::size_t MappedFrom = std::size_t{4} << 20;

  explicit AssetBuffer(std::size_t size);
  explicit operator bool() const { return bytes_ != nullptr; }
  std::span<std::uint8_t> span() { return {bytes_.get(), size_}; }
  std::span<const std::uint8_t> first(std::size_t n) const { return {bytes_.get(), n}; }

 private:
  struct Release {
    std::size_t mapped = 0;  // the size the pages were mapped for; 0 for the heap's
    void operator()(std::uint8_t* bytes) const;
  };
  std::unique_ptr<std::uint8_t[], Release> bytes_;
  std::size_t size_;
};

}  // namespace tilvora
