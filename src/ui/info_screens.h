// info_screens.h -- the help and credits screens and the quit dialog (with its in-game twin,
// which shows the same panel centred on the screen).
#pragma once

#include "ui/game_context.h"

namespace tilvora {

// The buttons, named for their caption keys (tHelpBACK, tQuitYES, ...). Both quit dialogs have
// the same two.
enum class HelpButton : int { Back = 1 };
enum class CreditsButton : int { Back = 1 };
enum class QuitButton : int { Yes = 1, No };

void buildHelp(Game& game);
void buildCredits(Game& game);
// The quit dialog on the menu column, with the picture and faces the in-game quit dialog shares.
void buildQuitDialog(Game& game);
// The in-game quit dialog: the quit dialog's panel, centred on the screen; built after it.
void buildInGameQuit(Game& game);

// BACK of help and credits.
void infoBackAction(Game& game, int button);
void quitDialogAction(Game& game, int button);

}  // namespace tilvora
