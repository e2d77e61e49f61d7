// audio.h -- the sound slots and the loading of the nine sounds from the data pack.
#pragma once

namespace tilvora {

struct Game;

enum SoundSlot : int {
  MenuMusic = 0,
  ResultMusic = 4,
  CompletedMusic = 5,
  ClickEffect = 6,
  MatchEffect = 7,
  MismatchEffect = 8,
};

// Loads the nine sounds from the data pack with their log lines; fatal on any failure.
void loadSounds(Game& game);

}  // namespace tilvora
