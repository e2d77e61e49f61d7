#include "ui/screens.h"

#include "assets/audio.h"
#include "core/game.h"
#include "game/gameplay.h"
#include "ui/dialogs.h"
#include "ui/info_screens.h"
#include "ui/main_menu.h"
#include "ui/settings_screen.h"

namespace tilvora {

namespace {

void drawButtons(Game& game, const ButtonScreen& screen, DrawMode mode) {
  for (int i = 1; i <= screen.count(); ++i)
    game.platform.drawSprite(static_cast<SpriteId>(screen[i].sprite), screen[i].x, screen[i].y,
                             mode);
}

void drawPanel(Game& game, SpriteId slot, const Panel& panel) {
  game.platform.drawSprite(slot, panel.x, panel.y, DrawMode::Alpha);
}

// The buttons of a state, or nothing for states without menu buttons.
ButtonScreen* screenOf(Game& game, int state) {
  Menus& m = game.menus;
  switch (state) {
    case MainMenu:
      return &m.mainMenu;
    case Help:
      return &m.help;
    case Credits:
      return &m.credits;
    case SettingsScreen:
      return &m.settings;
    case QuitDialog:
      return &m.quit;
    case InGameMenu:
      return &m.inGameMenu;
    case InGameQuit:
      return &m.inGameQuit;
    case LevelFinished:
      return &m.levelFinished;
    case LevelFailed:
      return &m.levelFailed;
    case AllCompleted:
      return &m.completed;
    default:
      return nullptr;
  }
}

void runAction(Game& game, int state, int button) {
  switch (state) {
    case MainMenu:
      mainMenuAction(game, button);
      break;
    case Help:
    case Credits:
      infoBackAction(game);
      break;
    case SettingsScreen:
      settingsAction(game, button);
      break;
    case QuitDialog:
      quitDialogAction(game, button);
      break;
    case InGameMenu:
      inGameMenuAction(game, button);
      break;
    case InGameQuit:
      inGameQuitAction(game, button);
      break;
    case LevelFinished:
    case LevelFailed:
    case AllCompleted:
      resultAction(game, button);
      break;
    default:
      break;
  }
}

}  // namespace

void buildAllScreens(Game& game) {
  buildMainMenu(game);
  buildInGameMenu(game);
  buildSettingsScreen(game);
  buildCredits(game);
  buildHelp(game);
  buildQuitDialogs(game);
  buildLevelFinished(game);
  buildLevelFailed(game);
  buildCompleted(game);
}

void drawMenuScreen(Game& game) {
  Platform& p = game.platform;
  const Menus& m = game.menus;
  p.drawSprite(4, 0, 0, DrawMode::Opaque);
  p.drawSprite(3, m.logoX, m.logoY, DrawMode::Alpha);
  switch (game.screenState) {
    case SplashSlide:
    case MainMenu:
      drawPanel(game, 10, m.mainPanel);
      drawButtons(game, m.mainMenu, DrawMode::Opaque);
      break;
    case Help:
      drawPanel(game, 16, m.helpPanel);
      drawButtons(game, m.help, DrawMode::Opaque);
      break;
    case Credits:
      drawPanel(game, 14, m.creditsPanel);
      drawButtons(game, m.credits, DrawMode::Opaque);
      break;
    case SettingsScreen:
      drawPanel(game, 12, m.settingsPanel);
      drawButtons(game, m.settings, DrawMode::Alpha);
      break;
    case QuitDialog:
      drawPanel(game, 17, m.quitPanel);
      drawButtons(game, m.quit, DrawMode::Opaque);
      break;
    default:
      break;
  }
}

void drawDialog(Game& game) {
  const Menus& m = game.menus;
  game.platform.drawSprite(1, 0, 0, DrawMode::Alpha);
  switch (game.screenState) {
    case InGameMenu:
      drawPanel(game, 19, m.inGameMenuPanel);
      drawButtons(game, m.inGameMenu, DrawMode::Opaque);
      break;
    case InGameQuit:
      drawPanel(game, 17, m.inGameQuitPanel);
      drawButtons(game, m.inGameQuit, DrawMode::Opaque);
      break;
    case LevelFinished:
      drawPanel(game, 21, m.finishedPanel);
      drawButtons(game, m.levelFinished, DrawMode::Alpha);
      break;
    case LevelFailed:
      drawPanel(game, 22, m.failedPanel);
      drawButtons(game, m.levelFailed, DrawMode::Alpha);
      break;
    case AllCompleted:
      drawPanel(game, 23, m.completedPanel);
      drawButtons(game, m.completed, DrawMode::Alpha);
      break;
    default:
      break;
  }
}

void menuInput(Game& game, bool click) {
  // The state is read once: an action that opens another screen never also acts there.
  const int state = game.screenState;
  ButtonScreen* screen = screenOf(game, state);
  if (!screen) return;
  const bool single = state == Help || state == Credits || state == AllCompleted;
  if (state == SettingsScreen)
    settingsHover(game);
  else if (single)
    updateHoverSingle(*screen, game.pointerX, game.pointerY);
  else
    updateHover(*screen, game.pointerX, game.pointerY);

  if (!click) return;
  const int button = screen->hovered;
  if (button < 1 || (single && button != 1)) return;
  playEffect(game, ClickEffect);
  runAction(game, state, button);
}

void handleEscape(Game& game) {
  switch (game.screenState) {
    case MainMenu:
      game.quitRequested = true;
      break;
    case LevelSelectScreen:
    case Help:
    case Credits:
    case QuitDialog:
      enterMainMenu(game);
      break;
    case SettingsScreen:
      cancelSettings(game);
      break;
    case Playing:
      pauseGame(game, false);
      break;
    case InGameMenu:
      resumePlay(game);
      break;
    case InGameQuit:
      backToInGameMenu(game);
      break;
    case LevelFinished:
    case LevelFailed:
    case AllCompleted:
      resultAction(game, 0);
      break;
    default:  // the splash, the slide and the deal ignore Escape
      break;
  }
}

void enterMainMenu(Game& game) {
  hoverReset(game, game.menus.mainMenu);
  game.screenState = MainMenu;
}

void hoverReset(Game& game, ButtonScreen& screen) {
  screen.hovered = 0;
  if (&screen == &game.menus.settings)
    setSettingsFaces(game, 0);
  else
    setFaces(screen, 0);
}

}  // namespace tilvora
