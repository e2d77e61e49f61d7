// startup.h -- start-up: the start values, the three directories, the settings, the log file and
// its header, the languages, the subsystems, the font, the sounds and the first screen. The
// directory helpers it uses are in core/paths.h.
#pragma once

#include "ui/game_context.h"

namespace tilvora {

// Runs every start-up step up to the main loop; game.paths.gameDir and game.paths.args must be
// set.
// Fatal failures throw FatalExit after their report.
void startUp(Game& game);

}  // namespace tilvora
