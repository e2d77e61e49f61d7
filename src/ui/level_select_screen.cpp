/*
 * Runs the level-select map: entering it, drawing it, and turning clicks into a level start or a
 * return to the main menu. Drawing, input and focus all read the same records, where element 0 is
 * the back button and element n is level n. The focus list has its own order, levels first and the
 * back button last.
 */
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

// Leaving by a click on the back button keeps its hover face set; without this reset the face
// would still be lit on the next entry.
void resetBackButton(Game& game, const ScreenRow&) {
  game.levelSelect.backPicture = slot::LevelSelectBackIdle;
}

void drawLevelSelect(Game& game) {
  AreaVideo& p = game.video;
  const LevelSelect& ls = game.levelSelect;
  p.drawOnScreen(slot::LevelSelectBackground, 0, 0, DrawMode::Opaque);
  p.drawSprite(ls.backPicture, ls.records[0].x, ls.records[0].y, DrawMode::Alpha);
  for (int level = 1; level <= LevelCount; ++level) {
    const LevelButton& b = ls.records[static_cast<std::size_t>(level)];
    p.drawSprite(levelPicture(game.progress.levelState(level)), b.x, b.y, DrawMode::Alpha);
  }
  // Drawn last, so that the arrow lies over the level spots.
  if (ls.arrowVisible) p.drawSprite(slot::LevelSelectArrow, ls.arrowX, ls.arrowY, DrawMode::Alpha);
}

// With reduced motion the arrow stands still at the top of its bounce.
void levelSelectStep(Game& game) {
  if (!game.settings.reducedMotion.on()) bounceArrow(game.levelSelect);
}

// The back button's face follows the pointer on every call, click or not. A click on a level that
// is not playable is ignored without a sound.
void levelSelectInput(Game& game, Point at, bool click) {
  LevelSelect& ls = game.levelSelect;
  ls.backPicture =
      overBackButton(ls, at.x, at.y) ? slot::LevelSelectBackHover : slot::LevelSelectBackIdle;
  if (!click) return;
  const int hit = recordUnderPointer(ls, at.x, at.y);
  if (hit == 0) {
    game.audio.playEffect(ClickEffect);
    enterMainMenu(game);
  } else if (hit >= 1 && playable(game.progress.levelState(hit))) {
    startLevel(game, hit);
  }
}

void levelSelectFocusTargets(const Game& game, const ScreenRow&, FocusTargets& targets) {
  const LevelSelect& ls = game.levelSelect;
  for (int level = 1; level <= LevelCount; ++level) {
    const LevelButton& b = ls.records[static_cast<std::size_t>(level)];
    targets.push_back(
        {b.left, b.top, b.right, b.bottom, playable(game.progress.levelState(level)), true});
  }
  const LevelButton& back = ls.records[0];
  targets.push_back({back.left, back.top, back.right, back.bottom, true, false});
}

// Relies on the order of levelSelectFocusTargets, where level n is element n - 1: with level 7
// open, the focus starts on element 6.
int levelSelectFocusStart(const Game& game, const FocusTargets& targets) {
  // Where the arrow points; with every level finished, the first level.
  if (const int open = game.progress.firstOpenLevel(); open >= 1) return open - 1;
  return firstAvailable(game, targets);
}

}  // namespace tilvora
