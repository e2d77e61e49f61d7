#include "ui/screens.h"

#include <algorithm>
#include <array>

#include "assets/manifest.h"
#include "ui/dialogs.h"
#include "ui/info_screens.h"
#include "ui/main_menu.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {

namespace {

using S = ScreenState;

// The order the screens are built in, each by its row's build step. The main menu is built first
// in both orders: it sets the common button size; the in-game quit dialog right after the quit
// dialog, whose panel it shows. A menu state that an order leaves out is built after the states
// it names, in the order of the states.
constexpr std::array<S, 10> OpeningBuildOrder = {
    S::MainMenu,   S::InGameMenu, S::SettingsScreen, S::Credits,     S::Help,
    S::QuitDialog, S::InGameQuit, S::LevelFinished,  S::LevelFailed, S::AllCompleted,
};
constexpr std::array<S, 10> LanguageBuildOrder = {
    S::MainMenu,   S::InGameMenu,    S::Credits,     S::Help,         S::QuitDialog,
    S::InGameQuit, S::LevelFinished, S::LevelFailed, S::AllCompleted, S::SettingsScreen,
};

template <std::size_t N>
void buildInOrder(Game& game, const std::array<S, N>& order) {
  for (S state : order) screenRow(state).build(game);
  for (int i = 0; i < ScreenStateCount; ++i) {
    const S state = static_cast<S>(i);
    const ScreenRow& row = screenRow(state);
    if (row.build && std::find(order.begin(), order.end(), state) == order.end()) row.build(game);
  }
}

void drawButtons(Video& video, const ButtonScreen& screen, DrawMode mode) {
  for (int i = 1; i <= screen.count(); ++i)
    video.drawSprite(static_cast<SpriteId>(screen[i].sprite), screen[i].x, screen[i].y, mode);
}

}  // namespace

void buildAllScreens(Game& game) { buildInOrder(game, OpeningBuildOrder); }

void rebuildForLanguage(Game& game) { buildInOrder(game, LanguageBuildOrder); }

void drawMenuBackdrop(Game& game) {
  game.video.drawOnScreen(slot::MenuBackground, 0, 0, DrawMode::Opaque);
  game.video.drawSprite(slot::Logo, game.menus.logoX, game.menus.logoY, DrawMode::Alpha);
}

void drawPanelAndButtons(Game& game, const ScreenRow& row) {
  const MenuScreen& menu = menuOf(game, row);
  game.video.drawSprite(row.panelSlot, menu.panel.x, menu.panel.y, DrawMode::Alpha);
  drawButtons(game.video, menu.buttons, row.buttonMode);
}

void menuInput(Game& game, Point at, bool click) {
  // The row is read once: an action that opens another screen never also acts there.
  const ScreenRow& row = currentRow(game);
  ButtonScreen& screen = menuOf(game, row).buttons;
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
  if (button < FirstButton || (single && button != FirstButton)) return;
  game.audio.playEffect(ClickEffect);
  row.action(game, button);
}

void resetButtons(Game& game, const ScreenRow& row) {
  ButtonScreen& screen = menuOf(game, row).buttons;
  screen.hovered = 0;
  setFaces(screen, 0);
}

}  // namespace tilvora
