// Placeholders until gameplay lands; this file goes away with it.
#include "core/game.h"
#include "game/gameplay.h"

namespace tilvora {
// Gives the gameplay calls minimal bodies: entering level select or setting up a level only
// switches screenState, whatever level is passed, the two draw functions each put one sprite at 0,
// 0, and the rest leave the game untouched.
void layoutLevelButtons(Game&) {}
void enterLevelSelect(Game& game) { game.screenState = LevelSelectScreen; }
void drawLevelSelect(Game& game) { game.platform.drawSprite(6, 0, 0, DrawMode::Opaque); }
void levelSelectStep(Game&) {}
void levelSelectInput(Game&, bool) {}
void setUpLevel(Game& game, int, bool) { game.screenState = Dealing; }
void dealingStep(Game&) {}
void drawPlayScreen(Game& game) { game.platform.drawSprite(7, 0, 0, DrawMode::Opaque); }
void playStep(Game&) {}
void playInput(Game&, bool) {}
void pauseGame(Game&, bool) {}
void resumePlay(Game&) {}
void restartLevel(Game&) {}
void abandonLevel(Game&) {}
void resultAction(Game&, int) {}
void finishLevel(Game&, int) {}
}  // namespace tilvora
