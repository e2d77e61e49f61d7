// posix_memory.cpp -- memory.h on a POSIX system with glibc's allocator.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/memory.h"

namespace tilvora {

namespace {

std::size_t pageSize() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

// The whole mapping for `size` bytes: the pages they fill and a guard page on each side.
std::size_t mappingSize(std::size_t size, std::size_t page) {
  return (size + page - 1) / page * page + 2 * page;
}

}  // namespace

std::uint8_t* mapGuardedPages(std::size_t size) {
  const std::size_t page = pageSize();
  if (size > SIZE_MAX - 3 * page) return nullptr;
  const std::size_t mapped = mappingSize(size, page);
  void* whole = mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (whole == MAP_FAILED) return nullptr;
  // Made writable only now, so that the system counts the pages as it does an allocation's.
  auto* bytes = static_cast<std::uint8_t*>(whole) + page;
  if (mprotect(bytes, mapped - 2 * page, PROT_READ | PROT_WRITE) != 0) {
    munmap(whole, mapped);
    return nullptr;
  }
  return bytes;
}

void unmapGuardedPages(std::uint8_t* bytes, std::size_t size) {
  const std::size_t page = pageSize();
  munmap(bytes - page, mappingSize(size, page));
}

void returnHeapBlocksFrom(std::size_t size) {
  // Left to itself, glibc's allocator raises this bar to the largest block freed so far.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(size));
}

void shareOneHeap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace tilvora
