// info_screens.h -- the help and credits screens and the quit dialog (with its in-game twin,
// which shows the same panel centred on the screen).
#pragma once

#include "ui/game.h"

namespace tilvora {

void buildHelp(Game& game);
void buildCredits(Game& game);
// The quit dialog on the menu column and the in-game quit dialog centred on the screen.
void buildQuitDialogs(Game& game);

// BACK of help and credits.
void infoBackAction(Game& game, int button);
void quitDialogAction(Game& game, int button);

}  // namespace tilvora
