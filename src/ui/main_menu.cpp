/*
 * Builds the main menu and carries out its buttons. The build also fixes the measures other menu
 * screens stand on, the common button size and the centre of the menu column, so it has to come
 * before theirs. One table ties each button to its caption, faces, height on the panel and action;
 * the build and mainMenuAction both read it.
 */
#include "ui/main_menu.h"

#include "assets/manifest.h"
#include "ui/level_select_screen.h"
#include "ui/panel.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {

namespace {

// The main panel is this many buttons wide.
constexpr float PanelWidthInButtons = 1.8f;

// The height of mainmenu.png as drawn, which the buttons' tops are measured on.
constexpr std::int64_t PanelPictureHeight = 1162;

// The table's actions take only the game, so these three supply the screen to enter.
void openHelp(Game& game) { enterScreen(game, ScreenState::Help); }
void openCredits(Game& game) { enterScreen(game, ScreenState::Credits); }
void openQuitDialog(Game& game) { enterScreen(game, ScreenState::QuitDialog); }

using MenuEntry = PanelEntry<MenuButton>;

constexpr MenuEntry Entries[] = {
    {MenuButton::Start, "tMenuSTART", slot::MenuStartIdle, slot::MenuStartHover, 200,
     enterLevelSelect},
    {MenuButton::Settings, "tMenuSETTINGS", slot::MenuSettingsIdle, slot::MenuSettingsHover, 380,
     openSettings},
    {MenuButton::Help, "tMenuHELP", slot::MenuHelpIdle, slot::MenuHelpHover, 560, openHelp},
    {MenuButton::Credits, "tMenuCREDITS", slot::MenuCreditsIdle, slot::MenuCreditsHover, 740,
     openCredits},
    {MenuButton::Quit, "tMenuQUIT", slot::MenuQuitIdle, slot::MenuQuitHover, 920, openQuitDialog},
};
static_assert(numberedInOrder(Entries));

}  // namespace

// Width and height round differently: on a play area 1920 wide the width is 19 * 25 = 475, while
// the height is worked out from 480. A logo picture without a width gives height 0.
LogoSize logoDisplaySize(Game& game) {
  const Size s = game.pictures.spriteSize(slot::Logo);
  const std::int64_t w = game.layout.area.w;
  // Same zoom as the picture load gives the logo: the width in whole hundredths of the screen,
  // the height from the exact quarter.
  const std::int64_t h = s.w > 0 ? nearest(static_cast<double>(w) / 100.0 * 25 *
                                           static_cast<double>(s.h) / static_cast<double>(s.w))
                                 : 0;
  return {w / 100 * 25, h};
}

void buildMainMenu(Game& game) {
  Menus& m = game.menus;
  Pictures& p = game.pictures;
  const std::int64_t W = game.layout.area.w;
  const std::int64_t H = game.layout.area.h;

  const Size loaded =
      makeTitledPanel(game, slot::MainMenuPanel, slot::MainMenuPicture, "tMenuTITLE");
  // The panel is half the play area high and keeps its picture's proportions. With an area 1080
  // high and a picture of 1000 by 1200, it is 540 * 1000 / 1200 = 450 wide, and the buttons are
  // 450 / 1.8 = 250 wide.
  m.mainPanelWidth = loaded.h > 0 ? static_cast<float>(static_cast<double>(H) / 2.0 *
                                                       static_cast<double>(loaded.w) /
                                                       static_cast<double>(loaded.h))
                                  : 0.0f;
  const std::int64_t panelW = nearest(m.mainPanelWidth);
  const std::int64_t panelH = H / 2;
  p.zoomSprite(slot::MainMenuPanel, panelW, panelH);

  const float buttonScale = m.mainPanelWidth / PanelWidthInButtons;
  const Size button = p.spriteSize(slot::ButtonIdleBase);
  m.buttonWidth = nearest(buttonScale);
  m.buttonHeight = button.w > 0
                       ? nearest(static_cast<double>(buttonScale) * static_cast<double>(button.h) /
                                 static_cast<double>(button.w))
                       : 0;

  const LogoSize logo = logoDisplaySize(game);
  const double hL = static_cast<double>(logo.h);
  m.logoX = W / 4 - logo.w / 2;
  // This comes to a sixth of the logo's height: 160 - 120 = 40 for a logo 240 high.
  m.logoY = nearest(hL / 1.5 - hL / 2.0);
  m.menuCentreX = W / 4;
  // The middle of the space from the logo's height down to the bottom edge: (1080 - 240) / 2 + 240
  // = 660.
  m.menuCentreY = (H - logo.h) / 2 + logo.h;
  MenuScreen& menu = m.of(ScreenState::MainMenu);
  menu.panel = {m.menuCentreX - panelW / 2, m.menuCentreY - panelH / 2, panelW, panelH};

  for (const MenuEntry& e : Entries) {
    makeButtonFace(game, e.idle, slot::ButtonIdleBase, e.caption);
    makeButtonFace(game, e.hover, slot::ButtonHoverBase, e.caption);
  }
  const std::int64_t x = W / 4 - m.buttonWidth / 2;
  for (const MenuEntry& e : Entries)
    placeButton(menu.buttons, buttonNumber(e.name), x,
                menu.panel.y + panelH * e.top / PanelPictureHeight, game.menus, e.idle, e.hover);
  menu.buttons.hovered = NoButton;
}

// A number without a table row does nothing.
void mainMenuAction(Game& game, int button) {
  const MenuEntry* entry = rowOfButton(Entries, button);
  if (!entry) return;
  entry->act(game);
  // The faces stay as they are; entering the main menu again resets them.
  game.menus.of(ScreenState::MainMenu).buttons.hovered = NoButton;
}

}  // namespace tilvora
