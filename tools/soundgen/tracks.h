// tracks.h -- the game's nine sounds: six music loops and three short effects, each rendered to a
// finished, peak-normalised mix under the file name the data pack expects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace tilvora::soundgen {

struct SoundRecipe {
  std::string fileName;
  bool loops;
  std::function<Mix()> render;
};

const std::vector<SoundRecipe>& recipes();

}  // namespace tilvora::soundgen
