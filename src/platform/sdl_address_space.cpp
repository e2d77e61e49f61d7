// sdl_address_space.cpp -- the address-space limit from getrlimit, what is mapped from
// /proc/self/statm, a thread's stack from the threads' defaults.
#include "platform/sdl_address_space.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <new>

namespace tilvora {

namespace {

// What the process has mapped, in bytes; nothing when the system does not say. The figure is
// read through a descriptor opened at the first question and kept, so that a process out of
// descriptors (ulimit -n) still knows it.
std::optional<std::int64_t> addressSpaceUsed() {
  static const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (statm < 0) return std::nullopt;
  char text[64] = {};
  const ssize_t n = pread(statm, text, sizeof text - 1, 0);
  long long pages = 0;
  const long page = sysconf(_SC_PAGESIZE);
  if (n <= 0 || std::sscanf(text, "%lld", &pages) != 1 || pages < 0 || page <= 0)
    return std::nullopt;
  return static_cast<std::int64_t>(pages) * page;
}

}  // namespace

std::optional<std::int64_t> addressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  const auto most = static_cast<std::int64_t>(limit.rlim_cur);
  // Without the figure of what is mapped, assume all of it is: short memory is reported, not
  // risked.
  const std::int64_t used = addressSpaceUsed().value_or(most);
  return used < most ? most - used : 0;
}

std::int64_t threadStackBytes() {
  pthread_attr_t attributes;
  std::size_t stack = 0;
  if (pthread_getattr_default_np(&attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
  }
  // glibc's own default when it gives none: 8 MiB, plus the guard page.
  constexpr std::size_t Fallback = std::size_t{8} << 20;
  return static_cast<std::int64_t>((stack > 0 ? stack : Fallback) + 4096);
}

bool roomFor(std::int64_t bytes) {
  const std::optional<std::int64_t> left = addressSpaceLeft();
  return !left || *left - KeptFree >= bytes;
}

void requireRoomFor(std::int64_t bytes) {
  if (!roomFor(bytes)) throw std::bad_alloc();
}

}  // namespace tilvora
