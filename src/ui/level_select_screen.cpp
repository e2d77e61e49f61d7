#include "ui/level_select_screen.h"

#include "assets/manifest.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"

namespace tilvora {

namespace {

void startLevel(Game& game, int level) {
  game.audio.playEffect(ClickEffect);
  game.play.currentLevel = level;
  if (game.audio.trackPlaying(MenuMusic)) game.audio.stopTrack(MenuMusic);
  setUpLevel(game, level, true);
}

}  // namespace

SpriteId levelPicture(LevelState state) {
  // The three pictures stand in the slots after each other in the order of the states.
  return slot::LevelButtonLocked + static_cast<int>(state);
}

void enterLevelSelect(Game& game) {
  aimArrow(game.levelSelect, game.progress, game.layout.levelButtonHeight);
  enterScreen(game, ScreenState::LevelSelect);
}

void resetBackButton(Game& game, const ScreenRow&) {
  game.levelSelect.backPicture = slot::LevelSelectBackIdle;
}

void drawLevelSelect(Game& game) {
  Platform& p = game.platform;
  const LevelSelect& ls = game.levelSelect;
  p.drawSprite(slot::LevelSelectBackground, 0, 0, DrawMode::Opaque);
  p.drawSprite(ls.backPicture, ls.records[0].x, ls.records[0].y, DrawMode::Alpha);
  for (int level = 1; level <= LevelCount; ++level) {
    const LevelButton& b = ls.records[static_cast<std::size_t>(level)];
    p.drawSprite(levelPicture(game.progress.levelState(level)), b.x, b.y, DrawMode::Alpha);
  }
  if (ls.arrowVisible) p.drawSprite(slot::LevelSelectArrow, ls.arrowX, ls.arrowY, DrawMode::Alpha);
}

void levelSelectStep(Game& game) { bounceArrow(game.levelSelect); }

void levelSelectInput(Game& game, bool click) {
  LevelSelect& ls = game.levelSelect;
  const Pointer& pointer = game.pointer;
  ls.backPicture = overBackButton(ls, pointer.x, pointer.y) ? slot::LevelSelectBackHover
                                                            : slot::LevelSelectBackIdle;
  if (!click) return;
  const int hit = recordUnderPointer(ls, pointer.x, pointer.y);
  if (hit == 0) {
    game.audio.playEffect(ClickEffect);
    enterMainMenu(game);
  } else if (hit >= 1 && playable(game.progress.levelState(hit))) {
    startLevel(game, hit);
  }
}

}  // namespace tilvora
