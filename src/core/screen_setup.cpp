#include "core/screen_setup.h"

#include "assets/catalogue.h"
#include "core/fatal.h"
#include "display/screen.h"
#include "store/progress.h"
#include "ui/screens.h"

namespace tilvora {

void openScreenOrFail(Game& game) {
  if (!openGameScreen(game.platform, game.log, game.layout, game.settings.gameScreen))
    screenFailed(game);
}

void prepareOpenedScreen(Game& game, bool readProgress) {
  game.layout = computeLayout(game.layout.screenWidth, game.layout.screenHeight, game.layout);
  game.log.line("AspectRatio:", std::to_string(game.layout.aspectRatio));
  layoutLevelButtons(game.levelSelect, game.layout);
  if (readProgress) {
    LevelStates states{};
    loadProgress(game.paths.saveTo, states);
    game.progress.setStates(states);
  }
  loadSpriteAssets(game);
  buildAllScreens(game);
  game.log.line("TileSize: ", std::to_string(game.layout.tileSize));
}

void reopenGameScreen(Game& game) {
  game.platform.closeScreen();
  game.settings.gameScreen = game.pending.gameScreen;
  game.settings.resolution = game.pending.resolution;
  chooseScreenSize(game.layout, game.platform, game.log, game.settings.gameScreen,
                   game.settings.resolution, false);
  openScreenOrFail(game);
  prepareOpenedScreen(game, false);
  game.screen.reopened = true;
}

}  // namespace tilvora
