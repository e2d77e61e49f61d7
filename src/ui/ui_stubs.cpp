// Placeholders until the menu screens land; this file goes away with them.
#include "core/game.h"
#include "ui/screens.h"

namespace tilvora {
void buildAllScreens(Game&) {}
void drawMenuScreen(Game& game) { game.platform.drawSprite(4, 0, 0, DrawMode::Opaque); }
void drawDialog(Game&) {}
void menuInput(Game&, bool) {}
void handleEscape(Game& game) {
  if (game.screenState == MainMenu) game.quitRequested = true;
}
void enterMainMenu(Game& game) { game.screenState = MainMenu; }
void hoverReset(Game&, ButtonScreen&) {}
}  // namespace tilvora
