// main_menu.h -- the main menu: its panel and five buttons, the common button size and the menu
// column that the other menu screens stand on.
#pragma once

#include <cstdint>

#include "ui/game_context.h"

namespace tilvora {

// The main menu's buttons, named for their caption keys (tMenuSTART, ...), from the top down.
enum class MenuButton : int { Start = 1, Settings, Help, Credits, Quit };

// The logo's displayed size as the picture load zooms it (a quarter of the screen wide).
struct LogoSize {
  std::int64_t w = 0;
  std::int64_t h = 0;
};
LogoSize logoDisplaySize(Game& game);

// First build of every opening: sets the common button size (menus.buttonWidth and
// menus.buttonHeight) for all the others.
void buildMainMenu(Game& game);
// The action of the main menu button numbered `button` (a MenuButton).
void mainMenuAction(Game& game, int button);

}  // namespace tilvora
