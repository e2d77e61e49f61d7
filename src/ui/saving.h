// saving.h -- saving the player's settings and progress during and at the end of a run, and
// telling the player, once, what could not be saved and why.
#pragma once

#include <string>

#include "ui/game_context.h"

namespace tilvora {

// Saves the settings to the save folder, keeping a Completed that another copy saved.
void saveSettingsOf(Game& game);
// Saves the progress to the save folder, folded with what another copy saved there; the level
// map then shows that too.
void saveProgressOf(Game& game);

// Says once on stderr, and in the log when there is one, that place (the save folder or a file in
// it) cannot be saved to, and why. Nothing more is said of the files of a folder already named.
void tellNotSaved(Game& game, const std::string& place, const std::string& reason);

}  // namespace tilvora
