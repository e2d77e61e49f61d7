// screen.h -- opening, closing and re-opening the screen in its three modes, and everything that
// is made again for each opened screen (layout, pictures, screen builds).
#pragma once

#include <string>

namespace tilvora {

struct Game;

std::string windowTitle();
const char* screenModeName(long long mode);  // "Fullscreen", "Windowed", "Borderless" or nullptr

// The first monitor's size, replaced by the window size in windowed mode. The monitor size is
// logged at start-up only.
void chooseScreenSize(Game& game, bool logMonitor);
// Opens the screen for GameScreen and the current size, with its log lines; false on failure.
bool openGameScreen(Game& game);
void closeGameScreen(Game& game);
// Layout (with its log line), level-select positions, pictures and screen builds, "TileSize: ".
// The progress file is read between the layout and the pictures at start-up only.
void prepareOpenedScreen(Game& game, bool readProgress);
// Closes the screen and opens it in PendingSettings' mode and size; a failure is fatal.
void reopenGameScreen(Game& game);

}  // namespace tilvora
