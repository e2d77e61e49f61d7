/*
 * Keeps each level's state, with levels counted from 1 and stored from index 0; the range check in
 * front of each access keeps a bad number out of the array.
 */
#include "game/levels.h"

namespace tilvora {

namespace {
bool valid(int level) { return level >= 1 && level <= LevelCount; }
}  // namespace

LevelState Progress::levelState(int level) const {
  return valid(level) ? states_[static_cast<std::size_t>(level - 1)] : LevelState::Locked;
}

void Progress::setLevelState(int level, LevelState state) {
  if (valid(level)) states_[static_cast<std::size_t>(level - 1)] = state;
}

void Progress::finishLevel(int level) {
  if (!valid(level)) return;
  setLevelState(level, LevelState::Finished);
  // Only a locked successor changes, so replaying level 3 leaves a finished level 4 finished.
  if (level < LevelCount && levelState(level + 1) == LevelState::Locked)
    setLevelState(level + 1, LevelState::Open);
}

int Progress::firstOpenLevel() const {
  for (int level = 1; level <= LevelCount; ++level)
    if (levelState(level) == LevelState::Open) return level;
  return 0;
}

}  // namespace tilvora
