#include "display/screen.h"

#include <algorithm>

#include "assets/catalogue.h"
#include "core/fatal.h"
#include "core/game.h"
#include "game/gameplay.h"
#include "game/stored_levels.h"
#include "ui/screens.h"

namespace tilvora {

std::string windowTitle() {
  return std::string(ProductName) + " " + ProductVersion + " - Varnholt Interactive (" +
         StudioWebAddress + ")";
}

const char* screenModeName(long long mode) {
  switch (mode) {
    case 0: return "Fullscreen";
    case 1: return "Windowed";
    case 2: return "Borderless";
    default: return nullptr;
  }
}

void chooseScreenSize(Game& game, bool logMonitor) {
  Layout& l = game.layout;
  if (logMonitor || game.settings.gameScreen != 1) {
    auto monitors = game.platform.monitors();
    Monitor first = monitors.empty() ? Monitor{0, 0, 1280, 720} : monitors.front();
    l.screenWidth = first.w;
    l.screenHeight = first.h;
    if (logMonitor) {
      game.log.line("ScreenWidth:", std::to_string(l.screenWidth));
      game.log.line("ScreenHeight:", std::to_string(l.screenHeight));
    }
  }
  if (game.settings.gameScreen == 1) {
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(game.settings.resolution, 0, 8));
    l.screenWidth = ResolutionList[index].width;
    l.screenHeight = ResolutionList[index].height;
  }
}

bool openGameScreen(Game& game) {
  const char* name = screenModeName(game.settings.gameScreen);
  if (!name) return false;
  const std::string label = std::string("Opening screen (") + name + "):";
  const Layout& l = game.layout;
  if (!game.platform.openScreen(static_cast<ScreenMode>(game.settings.gameScreen), l.screenWidth,
                                l.screenHeight, windowTitle())) {
    game.log.line(label, "FAILED");
    return false;
  }
  game.log.line(label, "OK");
  game.log.line("Screenwidth:", std::to_string(l.screenWidth));
  game.log.line("Screenheight:", std::to_string(l.screenHeight));
  return true;
}

void closeGameScreen(Game& game) { game.platform.closeScreen(); }

void prepareOpenedScreen(Game& game, bool readProgress) {
  game.layout = computeLayout(game.layout.screenWidth, game.layout.screenHeight, game.layout);
  game.log.line("AspectRatio:", std::to_string(game.layout.aspectRatio));
  layoutLevelButtons(game);
  if (readProgress) {
    StoredLevels stored{};
    loadProgress(game.platform, game.saveTo, stored);
    for (std::size_t i = 0; i < stored.size(); ++i)
      game.levelSelect.records[i + 1].picture = static_cast<int>(levelStateOf(stored[i]));
  }
  loadSpriteAssets(game);
  buildAllScreens(game);
  game.log.line("TileSize: ", std::to_string(game.layout.tileSize));
}

void reopenGameScreen(Game& game) {
  closeGameScreen(game);
  game.settings.gameScreen = game.pending.gameScreen;
  game.settings.resolution = game.pending.resolution;
  chooseScreenSize(game, false);
  if (!openGameScreen(game)) screenFailed(game);
  prepareOpenedScreen(game, false);
  game.reopened = true;
}

}  // namespace tilvora
