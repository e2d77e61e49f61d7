// gameplay.h -- levels and progression, the level-select screen, dealing and play as the frame
// loop and the dialogs see them.
#pragma once

namespace tilvora {

struct Game;

// Positions of the thirteen level-select records for the current layout (after every opening).
void layoutLevelButtons(Game& game);

// Main menu START: back button idle, arrow on the first open level, ScreenState = LevelSelect.
void enterLevelSelect(Game& game);
void drawLevelSelect(Game& game);
void levelSelectStep(Game& game);  // the bouncing arrow, after drawing
void levelSelectInput(Game& game, bool click);

// Deals level n and enters Dealing; starts the level track when startMusic and Music is on.
void setUpLevel(Game& game, int level, bool startMusic);
void dealingStep(Game& game);

void drawPlayScreen(Game& game);  // states Dealing..AllCompleted, without dialog and pointer
void playStep(Game& game);        // Playing with the timer running: pairs and the timer
void playInput(Game& game, bool click);  // Playing: pause button hover, pause and tile clicks

// The pause (pause button plays the click first, Escape does not).
void pauseGame(Game& game, bool clickEffect);
// The in-game menu's and in-game quit dialog's choices (the click effect has already played).
void resumePlay(Game& game);
void restartLevel(Game& game);
void abandonLevel(Game& game);  // in-game quit YES: back to the main menu

// The result dialogs' choices: button 1 or 2, or 0 for the Escape key (the click effect of a
// button has already played).
void resultAction(Game& game, int button);

// The last pair was removed: the level becomes Finished and the next one opens.
void finishLevel(Game& game, int level);

}  // namespace tilvora
