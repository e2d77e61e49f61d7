// main.cpp -- soundgen: synthesises every sound the asset manifest names into an Ogg Vorbis file.
// Usage: soundgen <output directory>
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ogg_encoder.h"
#include "tracks.h"

int main(int argc, char** argv) {
  using namespace tilvora::soundgen;
  if (argc != 2) {
    std::cerr << "usage: soundgen <output directory>\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  try {
    std::filesystem::create_directories(out);
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << e.what() << '\n';
    return 1;
  }

  // Each sound is independent; two workers halve the wait without crowding a shared build.
  const auto& all = tilvora::manifest::Sounds;
  std::atomic<std::size_t> nextSound{0};
  std::mutex errorLock;
  std::vector<std::string> errors;
  auto work = [&] {
    for (std::size_t i = nextSound++; i < std::size(all); i = nextSound++) {
      const std::string name = all[i].name;
      try {
        const SoundRecipe* recipe = recipeFor(all[i].slot);
        if (!recipe) throw std::runtime_error("no recipe for its slot");
        // Medium VBR quality: clean enough for soft music, small enough to decode quickly.
        writeOggVorbis(out / name, recipe->render(), 0.4f);
      } catch (const std::exception& e) {
        const std::lock_guard lock(errorLock);
        errors.push_back(name + ": " + e.what());
      }
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  std::vector<std::jthread> pool;
  for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  pool.clear();

  for (const auto& error : errors) std::cerr << "soundgen: " << error << '\n';
  return errors.empty() ? 0 : 1;
}
