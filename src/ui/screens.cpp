#include "ui/screens.h"

#include <array>

#include "assets/manifest.h"
#include "ui/dialogs.h"
#include "ui/info_screens.h"
#include "ui/main_menu.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {

namespace {

using Build = void (*)(Game&);

// The main menu is built first in both orders: it sets the common button size.
constexpr std::array<Build, 9> OpeningBuildOrder = {
    buildMainMenu,    buildInGameMenu,    buildSettingsScreen, buildCredits,   buildHelp,
    buildQuitDialogs, buildLevelFinished, buildLevelFailed,    buildCompleted,
};
constexpr std::array<Build, 9> LanguageBuildOrder = {
    buildMainMenu,      buildInGameMenu,  buildCredits,   buildHelp,           buildQuitDialogs,
    buildLevelFinished, buildLevelFailed, buildCompleted, buildSettingsScreen,
};

void drawButtons(Game& game, const ButtonScreen& screen, DrawMode mode) {
  for (int i = 1; i <= screen.count(); ++i)
    game.platform.drawSprite(static_cast<SpriteId>(screen[i].sprite), screen[i].x, screen[i].y,
                             mode);
}

}  // namespace

void buildAllScreens(Game& game) {
  for (Build build : OpeningBuildOrder) build(game);
}

void rebuildForLanguage(Game& game) {
  for (Build build : LanguageBuildOrder) build(game);
}

void drawMenuBackdrop(Game& game) {
  game.platform.drawSprite(slot::MenuBackground, 0, 0, DrawMode::Opaque);
  game.platform.drawSprite(slot::Logo, game.menus.logoX, game.menus.logoY, DrawMode::Alpha);
}

void drawPanelAndButtons(Game& game, const ScreenRow& row) {
  const Panel& panel = game.menus.*row.panel;
  game.platform.drawSprite(row.panelSlot, panel.x, panel.y, DrawMode::Alpha);
  drawButtons(game, game.menus.*row.buttons, row.buttonMode);
}

void menuInput(Game& game, Point at, bool click) {
  // The row is read once: an action that opens another screen never also acts there.
  const ScreenRow& row = currentRow(game);
  ButtonScreen& screen = game.menus.*row.buttons;
  const bool single = row.hover == HoverRule::SingleButton;
  switch (row.hover) {
    case HoverRule::SettingsRows:
      settingsHover(game, at);
      break;
    case HoverRule::SingleButton:
      updateHoverSingle(screen, at.x, at.y);
      break;
    case HoverRule::Buttons:
      updateHover(screen, at.x, at.y);
      break;
    case HoverRule::None:
      break;
  }
  if (!click) return;
  const int button = screen.hovered;
  if (button < 1 || (single && button != 1)) return;
  game.audio.playEffect(ClickEffect);
  row.action(game, button);
}

void resetButtons(Game& game, const ScreenRow& row) {
  ButtonScreen& screen = game.menus.*row.buttons;
  screen.hovered = 0;
  setFaces(screen, 0);
}

}  // namespace tilvora
