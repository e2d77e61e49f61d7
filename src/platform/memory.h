// memory.h -- memory taken from the system itself rather than from the heap: pages mapped for one
// large buffer alone, between two guard pages, and how large heap blocks go back when freed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tilvora {

// Readable and writable pages for `size` bytes (rounded up to whole pages), not cleared, with a
// page on each side that can be neither read nor written, so that a step past either end stops
// the program at once. Only the pages written to are ever taken from the system. nullptr when
// the system has no room for them.
[[nodiscard]] std::uint8_t* mapGuardedPages(std::size_t size);
// Gives back what mapGuardedPages(size) returned, guard pages included.
void unmapGuardedPages(std::uint8_t* bytes, std::size_t size);

// From now on every heap block of `size` bytes or more is mapped for itself and goes straight back
// to the system when it is freed.
void returnHeapBlocksFrom(std::size_t size);
// From now on every thread allocates from the one heap of the process, instead of a heap of its
// own that reserves 64 MiB of address space at its first allocation.
void shareOneHeap();

}  // namespace tilvora
