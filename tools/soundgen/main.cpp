// main.cpp -- soundgen: synthesises the game's music loops and effects into Ogg Vorbis files.
// Usage: soundgen <output directory>
#include <exception>
#include <filesystem>
#include <iostream>

#include "ogg_encoder.h"
#include "tracks.h"

int main(int argc, char** argv) {
  using namespace tilvora::soundgen;
  if (argc != 2) {
    std::cerr << "usage: soundgen <output directory>\n";
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (const SoundRecipe& recipe : recipes()) {
      // Medium VBR quality: clean enough for soft music, small enough to decode quickly.
      writeOggVorbis(out / recipe.fileName, recipe.render(), 0.4f);
    }
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
