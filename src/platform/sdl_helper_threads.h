// sdl_helper_threads.h -- helper threads that make up the rest of the cores while the calling
// thread works too: never more threads than there are jobs, nor than an address-space limit
// leaves room for, and a helper that cannot be started leaves its share to the threads that run.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl_address_space.h"

namespace tilvora {

// The cores this process may run on: a CPU set (taskset, a container's cgroup) can leave it
// fewer than the machine has, and helpers beyond them only take turns and hold memory.
inline std::size_t usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<std::size_t>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

class HelperThreads {
 public:
  // Starts the helpers, each running work once. A job holds up to bytesPerJob while it runs, and
  // heldBeside more stays held while they run (what the jobs done keep).
  HelperThreads(std::size_t jobs, const std::function<void()>& work, std::int64_t bytesPerJob = 0,
                std::int64_t heldBeside = 0) {
    const std::size_t cores = usableCores();
    const std::size_t helpers = std::min(std::min(cores, std::max<std::size_t>(jobs, 1)) - 1,
                                         helpersWithRoom(bytesPerJob, heldBeside));
    for (std::size_t t = 0; t < helpers; ++t) {
      try {
        threads_.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running share the work
      }
    }
  }
  // Waits for every helper to return.
  ~HelperThreads() {
    for (std::thread& t : threads_) t.join();
  }
  HelperThreads(const HelperThreads&) = delete;
  HelperThreads& operator=(const HelperThreads&) = delete;

  // How many helpers an address-space limit has room for, each with its stack and its job, beside
  // the calling thread's own job, what stays held and what is kept free.
  [[nodiscard]] static std::size_t helpersWithRoom(std::int64_t bytesPerJob,
                                                   std::int64_t heldBeside) {
    const std::optional<std::int64_t> left = addressSpaceLeft();
    if (!left) return SIZE_MAX;
    const std::int64_t job = std::max<std::int64_t>(bytesPerJob, 0);
    const std::int64_t spare = *left - KeptFree - job - std::max<std::int64_t>(heldBeside, 0);
    return spare > 0 ? static_cast<std::size_t>(spare / (threadStackBytes() + job)) : 0;
  }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace tilvora
