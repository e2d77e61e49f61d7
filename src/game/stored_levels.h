// stored_levels.h -- a level's state as the progress file keeps it and as the game plays it.
#pragma once

#include "game/levels.h"
#include "store/progress.h"

namespace tilvora {

inline LevelState levelStateOf(StoredLevel stored) {
  switch (stored) {
    case StoredLevel::Open:
      return LevelState::Open;
    case StoredLevel::Finished:
      return LevelState::Finished;
    case StoredLevel::Locked:
      break;
  }
  return LevelState::Locked;
}

// A state that is none of the three is saved as locked.
inline StoredLevel storedLevelOf(LevelState state) {
  switch (state) {
    case LevelState::Open:
      return StoredLevel::Open;
    case LevelState::Finished:
      return StoredLevel::Finished;
    case LevelState::Locked:
      break;
  }
  return StoredLevel::Locked;
}

// The progress file's twelve lines for the game's level states, and back.
inline StoredLevels storedLevelsOf(const Progress& progress) {
  StoredLevels stored{};
  for (int level = 1; level <= LevelCount; ++level)
    stored[static_cast<std::size_t>(level - 1)] = storedLevelOf(progress.levelState(level));
  return stored;
}

inline void setLevelStates(Progress& progress, const StoredLevels& stored) {
  for (int level = 1; level <= LevelCount; ++level)
    progress.setLevelState(level, levelStateOf(stored[static_cast<std::size_t>(level - 1)]));
}

}  // namespace tilvora
