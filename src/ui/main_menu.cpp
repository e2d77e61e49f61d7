/*
 * Lays out the main menu and carries out its five choices. The build derives the panel from half
 * the screen height, the common button size from the panel, and the menu column from the logo,
 * storing all of them in game.menus. It has to run before the builds that use these values.
 */
#include "ui/main_menu.h"

#include "assets/manifest.h"
#include "ui/level_select_screen.h"
#include "ui/panel.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {

namespace {

constexpr const char* Captions[] = {"tMenuSTART", "tMenuSETTINGS", "tMenuHELP", "tMenuCREDITS",
                                    "tMenuQUIT"};
// Tops of the five buttons on the 1162-pixel-high panel picture.
constexpr std::int64_t ButtonTops[] = {200, 380, 560, 740, 920};

}  // namespace

LogoSize logoDisplaySize(Game& game) {
  const Size s = game.platform.spriteSize(slot::Logo);
  const std::int64_t w = game.layout.screenWidth;
  // Same zoom as the picture load gives the logo: the width in whole hundredths of the screen,
  // the height from the exact quarter.
  const std::int64_t h = s.w > 0 ? nearest(static_cast<double>(w) / 100.0 * 25 *
                                           static_cast<double>(s.h) / static_cast<double>(s.w))
                                 : 0;
  // The width drops its remainder before multiplying and the height does not: a screen 1280 wide
  // gives 12 * 25 = 300, while a 400 by 200 picture gets its height from 320, which is 160.
  return {w / 100 * 25, h};
}

void buildMainMenu(Game& game) {
  Menus& m = game.menus;
  Platform& p = game.platform;
  const std::int64_t W = game.layout.screenWidth;
  const std::int64_t H = game.layout.screenHeight;

  const Size loaded =
      makeTitledPanel(game, slot::MainMenuPanel, slot::MainMenuPicture, "tMenuTITLE");
  // Kept unrounded because the button width is derived from it too. At screen height 720 a 581 by
  // 1162 picture gives 180, and so buttons 180 / 1.8 = 100 wide.
  m.mainPanelWidth = loaded.h > 0 ? static_cast<float>(static_cast<double>(H) / 2.0 *
                                                       static_cast<double>(loaded.w) /
                                                       static_cast<double>(loaded.h))
                                  : 0.0f;
  const std::int64_t panelW = nearest(m.mainPanelWidth);
  const std::int64_t panelH = H / 2;
  p.zoomSprite(slot::MainMenuPanel, panelW, panelH);

  const float buttonScale = m.mainPanelWidth / 1.8f;
  const Size button = p.spriteSize(slot::ButtonIdleBase);
  m.buttonWidth = nearest(buttonScale);
  m.buttonHeight = button.w > 0
                       ? nearest(static_cast<double>(buttonScale) * static_cast<double>(button.h) /
                                 static_cast<double>(button.w))
                       : 0;

  const LogoSize logo = logoDisplaySize(game);
  const double hL = static_cast<double>(logo.h);
  m.logoX = W / 4 - logo.w / 2;
  m.logoY = nearest(hL / 1.5 - hL / 2.0);
  m.menuCentreX = W / 4;
  // Halfway between the logo's height and the screen's bottom: height 720 and a logo of 160 give
  // 280 + 160 = 440, so a panel 360 high starts at y 260.
  m.menuCentreY = (H - logo.h) / 2 + logo.h;
  MenuScreen& menu = m.of(ScreenState::MainMenu);
  menu.panel = {m.menuCentreX - panelW / 2, m.menuCentreY - panelH / 2, panelW, panelH};

  // Each button owns two neighbouring slots, idle then hover: the fifth has offsets 8 and 9.
  for (int i = 0; i < 5; ++i) {
    makeButtonFace(game, slot::MainMenuFaces + 2 * i, slot::ButtonIdleBase, Captions[i]);
    makeButtonFace(game, slot::MainMenuFaces + 2 * i + 1, slot::ButtonHoverBase, Captions[i]);
  }
  // Tops shrink with the panel, multiplied before the division to keep precision: 380 on a panel
  // 360 high becomes 380 * 360 / 1162 = 117.
  const std::int64_t x = W / 4 - m.buttonWidth / 2;
  for (int i = 0; i < 5; ++i)
    placeButton(menu.buttons, i + 1, x, menu.panel.y + panelH * ButtonTops[i] / 1162, game,
                slot::MainMenuFaces + 2 * i, slot::MainMenuFaces + 2 * i + 1);
  menu.buttons.hovered = 0;
}

void mainMenuAction(Game& game, int button) {
  switch (button) {
    case 1:
      enterLevelSelect(game);
      break;
    case 2:
      openSettings(game);
      break;
    case 3:
      enterScreen(game, ScreenState::Help);
      break;
    case 4:
      enterScreen(game, ScreenState::Credits);
      break;
    case 5:
      enterScreen(game, ScreenState::QuitDialog);
      break;
    default:
      // Any other number leaves the screen and the hover untouched.
      return;
  }
  // The faces stay as they are; entering the main menu again resets them.
  game.menus.of(ScreenState::MainMenu).buttons.hovered = 0;
}

}  // namespace tilvora
