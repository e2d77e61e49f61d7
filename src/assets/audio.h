// audio.h -- the sound slots and the loading of the nine sounds from the data pack.
#pragma once

#include "assets/manifest.h"

namespace tilvora {

struct Game;

// Loads the nine sounds from the data pack with their log lines; fatal on any failure.
void loadSounds(Game& game);

}  // namespace tilvora
