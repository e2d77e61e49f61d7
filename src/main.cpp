// main.cpp -- wires the SDL platform to the game and runs it.
#include <cstdlib>
#include <string>

#include "core/fatal.h"
#include "core/loop.h"
#include "core/startup.h"
#include "platform/sdl_platform.h"

int main(int argc, char** argv) {
  tilvora::SdlPlatform platform;
  tilvora::Game game(platform);
  game.paths.gameDir = tilvora::directoryOf(platform.executablePath());
  for (int i = 1; i < argc; ++i) game.paths.args.emplace_back(argv[i]);
  // TILVORA_QUIT_AFTER_FRAMES ends the game normally after that many frames (start-up and frame
  // measurements, smoke runs).
  if (const auto frames = platform.environment("TILVORA_QUIT_AFTER_FRAMES"))
    game.clock.quitAfterFrames = std::atoll(frames->c_str());
  try {
    tilvora::startUp(game);
    tilvora::runGame(game);
  } catch (const tilvora::FatalExit&) {
    // A fatal report has been shown and nothing was saved: the run failed.
    return 1;
  }
  return 0;
}
