#include "assets/audio.h"
#include "core/game.h"
#include "game/gameplay.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

constexpr int LastLevel = static_cast<int>(LevelTable.size());

bool musicOn(const Game& game) { return game.settings.music != 0; }

// Result music gives way to another track only while music is switched on; with music off
// nothing was started, so nothing is stopped either.
void stopIfMusic(Game& game, int slot) {
  if (musicOn(game)) stopTrack(game, slot);
}
void startIfMusic(Game& game, int slot) {
  if (musicOn(game)) startTrack(game, slot);
}

void backToMenuFrom(Game& game, int resultTrack) {
  stopIfMusic(game, resultTrack);
  startIfMusic(game, MenuMusic);
  enterMainMenu(game);
}

// The first time the last level's dialog is left, the player sees the completion dialog.
void showCompleted(Game& game) {
  game.settings.completed = 1;
  game.levelSelect.arrowVisible = false;  // nothing is left to point at
  hoverReset(game, game.menus.completed);
  stopIfMusic(game, ResultMusic);
  startIfMusic(game, CompletedMusic);
  game.screenState = AllCompleted;
}

void levelFinishedAction(Game& game, int button) {
  const bool lastLevel = game.currentLevel >= LastLevel;
  if (!lastLevel && button == 1) {
    ++game.currentLevel;
    stopIfMusic(game, ResultMusic);
    setUpLevel(game, game.currentLevel, true);
  } else if (lastLevel && game.settings.completed == 0) {
    showCompleted(game);
  } else {
    backToMenuFrom(game, ResultMusic);
  }
}

void levelFailedAction(Game& game, int button) {
  if (button == 1) {
    stopIfMusic(game, ResultMusic);
    setUpLevel(game, game.currentLevel, true);
  } else {
    backToMenuFrom(game, ResultMusic);
  }
}

void completedAction(Game& game) {
  // Whatever Music says, no level track may outlive the completion dialog.
  const int levelTrack = game.play.musicSlot;
  if (levelTrack >= 1 && trackPlaying(game, levelTrack)) stopTrack(game, levelTrack);
  backToMenuFrom(game, CompletedMusic);
}

}  // namespace

void finishLevel(Game& game, int level) {
  if (level < 1 || level > LastLevel) return;
  auto& records = game.levelSelect.records;
  records[static_cast<std::size_t>(level)].picture = static_cast<int>(LevelState::Finished);
  if (level < LastLevel) {
    auto& next = records[static_cast<std::size_t>(level + 1)];
    if (next.picture == static_cast<int>(LevelState::Locked))
      next.picture = static_cast<int>(LevelState::Open);
  }
}

void resultAction(Game& game, int button) {
  switch (game.screenState) {
    case LevelFinished:
      levelFinishedAction(game, button);
      break;
    case LevelFailed:
      levelFailedAction(game, button);
      break;
    case AllCompleted:
      completedAction(game);
      break;
    default:
      break;  // not a result dialog: nothing to choose
  }
}

}  // namespace tilvora
