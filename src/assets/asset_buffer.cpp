/*
 * Takes a buffer from the heap or from guarded pages, depending on its size, and records the
 * choice in the deleter so the release matches.
 */
#include "assets/asset_buffer.h"

#include <cstdint>
#include <new>

#include "platform/memory.h"

namespace tilvora {

AssetBuffer::AssetBuffer(std::size_t size) : bytes_(nullptr, Release{}), size_(size) {
  if (size < MappedFrom) {
    try {
      bytes_ = std::unique_ptr<std::uint8_t[], Release>(
          std::make_unique_for_overwrite<std::uint8_t[]>(size).release(), Release{});
    } catch (const std::bad_alloc&) {
      // Otherwise span() would claim size bytes at a null pointer.
      size_ = 0;
    }
    return;
  }
  std::uint8_t* bytes = mapGuardedPages(size);
  if (bytes == nullptr) {
    size_ = 0;
    return;
  }
  // Without the size, Release would hand mapped pages to delete[].
  bytes_ = std::unique_ptr<std::uint8_t[], Release>(bytes, Release{size});
}

void AssetBuffer::Release::operator()(std::uint8_t* bytes) const {
  if (mapped == 0) {
    std::default_delete<std::uint8_t[]>()(bytes);
    return;
  }
  unmapGuardedPages(bytes, mapped);
}

}  // namespace tilvora
