// tracks.h -- the game's nine sounds: six music loops and three short effects, each rendered to a
// finished, peak-normalised mix for its sound slot; the manifest names the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "synth.h"

namespace tilvora::soundgen {

struct SoundRecipe {
  SoundSlot slot;
  std::function<Mix()> render;
};

const std::vector<SoundRecipe>& recipes();
// The recipe of a sound slot; nullptr when there is none.
const SoundRecipe* recipeFor(SoundSlot slot);

}  // namespace tilvora::soundgen
