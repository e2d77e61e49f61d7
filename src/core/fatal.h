// fatal.h -- the four fatal reports (an asset, a subsystem, the screen, memory) and the end of the
// program.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "ui/game_context.h"

namespace tilvora {

// Thrown after a fatal report has been shown and the platform shut down; main returns 1.
struct FatalExit : std::runtime_error {
  FatalExit() : std::runtime_error("fatal report shown") {}
};

// Logs "Load asset (name):" FAILED, closes the screen, shows the asset message box and ends the
// program without saving (throws FatalExit after the platform is shut down).
[[noreturn]] void assetFailed(Game& game, std::string_view name);
// A subsystem that cannot start: suffix is "  : Sprite", "  : Keyboard", "  : Mouse", "  : Sound".
[[noreturn]] void subsystemFailed(Game& game, std::string_view suffix);
// The screen cannot be opened (its FAILED line is already logged).
[[noreturn]] void screenFailed(Game& game);
// An allocation failed: logs "Memory:" FAILED, closes the screen, shows the subsystem message with
// "  : Memory" and ends the program without saving.
[[noreturn]] void memoryFailed(Game& game);
// Runs part of the game (start-up, the loop, a frame); a std::bad_alloc out of it becomes the
// report of memoryFailed instead of an abort.
void guardMemory(Game& game, const std::function<void()>& part);

// Shuts the platform down in order (the log is flushed and closed last).
void endProgram(Game& game);

}  // namespace tilvora
