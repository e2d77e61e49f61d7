// asset_buffer.h -- the fixed-size buffers assets are read into, and the pack opened for a load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>

namespace tilvora {

inline constexpr std::size_t BackgroundBufferSize = 4194304;
inline constexpr std::size_t PictureBufferSize = 204800;
inline constexpr std::size_t SoundBufferSize = 15728640;

// A buffer of fixed size, not cleared; empty when it cannot be allocated.
class AssetBuffer {
 public:
  explicit AssetBuffer(std::size_t size) : size_(size) {
    try {
      bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    } catch (const std::bad_alloc&) {
      size_ = 0;
    }
  }
  explicit operator bool() const { return bytes_ != nullptr; }
  std::span<std::uint8_t> span() { return {bytes_.get(), size_}; }
  std::span<const std::uint8_t> first(std::size_t n) const { return {bytes_.get(), n}; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_;
};

}  // namespace tilvora
