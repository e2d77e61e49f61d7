/*
 * Small buffers come from the heap and large ones from an anonymous mapping; the deleter carries
 * the mapping's length, so release matches the allocation. A failure leaves a null pointer and
 * size 0.
 */
#include "assets/asset_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace tilvora {

namespace {

std::size_t pageSize() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

}  // namespace

AssetBuffer::AssetBuffer(std::size_t size) : bytes_(nullptr, Release{}), size_(size) {
  if (size < MappedFrom) {
    try {
      bytes_ = std::unique_ptr<std::uint8_t[], Release>(
          std::make_unique_for_overwrite<std::uint8_t[]>(size).release(), Release{});
    } catch (const std::bad_alloc&) {
      size_ = 0;
    }
    return;
  }
  const std::size_t page = pageSize();
  // Rounding up adds less than one page and the guards add two, so this bound keeps the sums below
  // from wrapping.
  if (size > SIZE_MAX - 3 * page) {
    size_ = 0;
    return;
  }
  // With 4096-byte pages, 4194305 bytes give 4198400 inside and 4206592 mapped.
  const std::size_t inside = (size + page - 1) / page * page;
  const std::size_t mapped = inside + 2 * page;
  void* whole = mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (whole == MAP_FAILED) {
    size_ = 0;
    return;
  }
  // Made writable only now, so that the system counts the pages as it does an allocation's.
  auto* bytes = static_cast<std::uint8_t*>(whole) + page;
  if (mprotect(bytes, inside, PROT_READ | PROT_WRITE) != 0) {
    munmap(whole, mapped);
    size_ = 0;
    return;
  }
  bytes_ = std::unique_ptr<std::uint8_t[], Release>(bytes, Release{mapped});
}

void AssetBuffer::Release::operator()(std::uint8_t* bytes) const {
  if (mapped == 0) {
    std::default_delete<std::uint8_t[]>()(bytes);
    return;
  }
  // The pointer sits one page into the mapping, after the leading guard.
  munmap(bytes - pageSize(), mapped);
}

}  // namespace tilvora
