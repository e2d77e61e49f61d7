// level_select_screen.h -- the level-select screen: the map with its level spots and back button,
// the bouncing arrow, and starting a level.
#pragma once

#include "game/hit.h"
#include "ui/focus.h"
#include "ui/game_context.h"

namespace tilvora {

struct ScreenRow;

// A level spot shows the picture of its level's state.
[[nodiscard]] SpriteId levelPicture(LevelState state);

// Main menu START: the arrow over the first open level, then the screen with its back button idle.
void enterLevelSelect(Game& game);
void resetBackButton(Game& game, const ScreenRow& row);
void drawLevelSelect(Game& game);
void levelSelectStep(Game& game);  // the bouncing arrow, after drawing
void levelSelectInput(Game& game, Point at, bool click);

// Keys and controller: the level spots in level order (a locked one cannot take the focus), then
// the back button; the focus starts on the first open level.
void levelSelectFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets);
[[nodiscard]] int levelSelectFocusStart(const Game& game, const FocusTargets& targets);

}  // namespace tilvora
