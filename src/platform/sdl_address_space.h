// sdl_address_space.h -- how much the process may still map under an address-space limit
// (ulimit -v), and what a new thread's stack takes of it: the libraries that decode sounds do not
// check their allocations, so the platform keeps them out of the way of the limit.
#pragma once

#include <cstdint>
#include <optional>

namespace tilvora {

// The bytes the process may still map before the address-space limit stops it (0 when it is
// over it already); nothing when there is no limit.
[[nodiscard]] std::optional<std::int64_t> addressSpaceLeft();
// The address space a thread started with the defaults reserves for its stack.
[[nodiscard]] std::int64_t threadStackBytes();

// Under a limit this much of the address space stays free for whatever the process maps besides
// the work at hand (the mixer's thread, the frame's buffers, the calling thread's own job).
inline constexpr std::int64_t KeptFree = std::int64_t{24} << 20;
// True when there is no limit, or when bytes fit into what is left with KeptFree to spare.
[[nodiscard]] bool roomFor(std::int64_t bytes);
// Throws std::bad_alloc, as a failed allocation of ours would, unless roomFor(bytes): for work in
// a library that does not check its own allocations and would crash instead.
void requireRoomFor(std::int64_t bytes);

}  // namespace tilvora
