// main_menu.h -- the main menu: its panel and five buttons, the common button size and the menu
// column that the other menu screens stand on.
#pragma once

#include <cstdint>

#include "ui/game.h"

namespace tilvora {

// The logo's displayed size as the picture load zooms it (a quarter of the screen wide).
struct LogoSize {
  std::int64_t w = 0;
  std::int64_t h = 0;
};
LogoSize logoDisplaySize(Game& game);

// First build of every opening: sets ButtonWidth and ButtonHeight for all the others.
void buildMainMenu(Game& game);
// The action of main menu button `button` (1..5).
void mainMenuAction(Game& game, int button);

}  // namespace tilvora
