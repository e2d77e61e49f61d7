// loop.h -- the frame loop: window events, presenting at 60 frames per second, drawing the
// current screen state, its timed logic, hover and clicks, the keys valid everywhere, and the end.
#pragma once

#include "ui/game_context.h"

namespace tilvora {

// The steps of entering the loop (after start-up and again after every re-open of the screen).
void enterLoop(Game& game);
// One frame; false once the frame ended with game.screen.quitRequested set (settings and progress
// then saved and the program ended).
bool runFrame(Game& game);
// Enters the loop and runs frames until the game ends.
void runGame(Game& game);

// What a quit request saves: the settings, then the progress (a file that was there but could not
// be read is kept and logged instead). Also run when the display is lost in the loop.
void saveForQuit(Game& game);
// The normal end: saveForQuit, then the platform shut down.
void endNormally(Game& game);

}  // namespace tilvora
