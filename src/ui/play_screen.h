// play_screen.h -- the play screen: dealing a level and entering the deal, drawing the board and
// its bar, the step and the clicks of play, and the pause with its way back.
#pragma once

#include "ui/game.h"

namespace tilvora {

// Deals level n and enters Dealing; starts the level track when startMusic and Music is on.
void setUpLevel(Game& game, int level, bool startMusic);

void drawPlayScreen(Game& game);         // states Dealing..AllCompleted, without dialog and pointer
void dealingStep(Game& game);            // the fade-in; Playing once the last tile is shown
void playingStep(Game& game);            // pairs and the timer while it runs; may end the level
void playInput(Game& game, bool click);  // pause button hover, the pause and tile clicks

// The pause (the pause button plays the click first, Escape does not).
void pauseGame(Game& game, bool clickEffect);
// The in-game menu's choices (the click effect has already played).
void resumePlay(Game& game);
void restartLevel(Game& game);
void abandonLevel(Game& game);  // in-game quit YES: back to the main menu

}  // namespace tilvora
