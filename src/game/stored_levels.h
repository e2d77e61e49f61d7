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

}  // namespace tilvora
