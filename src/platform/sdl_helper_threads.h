// sdl_helper_threads.h -- helper threads that make up the rest of the cores while the calling
// thread works too: never more threads than there are jobs, and a helper that cannot be started
// leaves its share to the threads that run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace tilvora {

class HelperThreads {
 public:
  // Starts the helpers, each running work once.
  HelperThreads(std::size_t jobs, const std::function<void()>& work) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min(cores, std::max<std::size_t>(jobs, 1)) - 1;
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

 private:
  std::vector<std::thread> threads_;
};

}  // namespace tilvora
