/*
 * Builds the in-game menu and the level result dialogs, and carries out the choices made in them.
 * The builders draw panels and button faces into sprite slots and store the shown panel and its
 * buttons in the MenuScreen of the matching state. The actions get button numbers that follow the
 * order in which the builders placed the buttons, so the two must change together. The layout and
 * the common button width have to be set before the positions are computed.
 */
#include "ui/dialogs.h"

#include "assets/manifest.h"
#include "ui/panel.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"

namespace tilvora {

namespace {

// Each half is rounded down on its own: a panel 801 wide on a screen 1920 wide starts at 960 - 400
// = 560.
Panel centred(const Game& game, Size shown) {
  return {game.layout.screenWidth / 2 - shown.w / 2, game.layout.screenHeight / 2 - shown.h / 2,
          shown.w, shown.h};
}

// What sets one result dialog apart from another. The position of an entry in choices decides its
// button number, counted from 1.
struct ResultDialog {
  int panelSlot;
  const char* titleKey;
  const char* textKey;
  int font;
  struct Choice {
    const char* captionKey;
    int idle;
    int hover;
    i64 top;  // on the 868-pixel-high panel picture
  };
  std::vector<Choice> choices;
};

// The title and body are drawn at the loaded picture's size, so they must be done before
// zoomPanel; the button positions need the size it returns and come after.
void buildResult(Game& game, const ResultDialog& d, MenuScreen& menu) {
  Panel& panel = menu.panel;
  ButtonScreen& screen = menu.buttons;
  const Size loaded = makeTitledPanel(game, d.panelSlot, slot::SettingsPicture, d.titleKey);
  // Only the first two parts of the body are shown, one under the other.
  const std::string& body = game.text(d.textKey);
  const std::size_t bar = body.find('|');
  // Without a bar, find gives npos and this takes the whole body, leaving the second line empty.
  const std::string first = body.substr(0, bar);
  std::string second;
  // For "Well|done|x" the bars are at 4 and 9, so 9 - 4 - 1 = 4 characters, "done", are taken.
  // Without a second bar the length is huge and substr stops at the end of the text.
  if (bar != std::string::npos) second = body.substr(bar + 1, body.find('|', bar + 1) - bar - 1);
  drawCentredLine(game, d.panelSlot, loaded.w, 240, d.font, first);
  drawCentredLine(game, d.panelSlot, loaded.w, 340, d.font, second);

  panel = centred(game, zoomPanel(game, d.panelSlot, loaded));
  for (const auto& c : d.choices) {
    makeButtonFace(game, c.idle, slot::ButtonIdleBase, c.captionKey);
    makeButtonFace(game, c.hover, slot::ButtonHoverBase, c.captionKey);
  }
  // Only the unused entry 0 is kept, so a rebuild leaves no buttons of an earlier build behind.
  screen.buttons.assign(1, Button{});
  const i64 x = game.layout.screenWidth / 2 - game.menus.buttonWidth / 2;
  int number = 1;
  // Multiplying before dividing keeps the precision: on a panel shown 434 high, a top of 495
  // becomes 434 * 495 / 868 = 247 below the panel's upper edge.
  for (const auto& c : d.choices)
    placeButton(screen, number++, x, panel.y + panel.h * c.top / 868, game, c.idle, c.hover);
  screen.hovered = 0;
}

}  // namespace

void buildInGameMenu(Game& game) {
  Menus& m = game.menus;
  MenuScreen& menu = m.of(ScreenState::InGameMenu);
  const Size loaded =
      makeTitledPanel(game, slot::InGameMenuPanel, slot::InGameMenuPicture, "tInGameTITLE");
  menu.panel = centred(game, zoomPanel(game, slot::InGameMenuPanel, loaded));
  const char* captions[] = {"tInGameRESUME", "tInGameRESTART", "tInGameQUIT"};
  for (int i = 0; i < 3; ++i) {
    // Faces lie in pairs, idle then hover: the second button (i = 1) uses offsets 2 and 3. The
    // placing loop below relies on the same numbering.
    makeButtonFace(game, slot::InGameMenuFaces + 2 * i, slot::ButtonIdleBase, captions[i]);
    makeButtonFace(game, slot::InGameMenuFaces + 2 * i + 1, slot::ButtonHoverBase, captions[i]);
  }
  constexpr i64 Tops[] = {200, 380, 560};  // on the 737-pixel-high panel picture
  menu.buttons.buttons.assign(1, Button{});
  const i64 x = game.layout.screenWidth / 2 - m.buttonWidth / 2;
  const Panel& p = menu.panel;
  for (int i = 0; i < 3; ++i)
    placeButton(menu.buttons, i + 1, x, p.y + p.h * Tops[i] / 737, game,
                slot::InGameMenuFaces + 2 * i, slot::InGameMenuFaces + 2 * i + 1);
  menu.buttons.hovered = 0;
}

void buildLevelFinished(Game& game) {
  buildResult(
      game,
      {slot::LevelFinishedPanel,
       "tLevelFinishedTITLE",
       "tLevelFinishedTEXT",
       FinishedFont,
       {{"tLevelFinishedNEXT", slot::LevelFinishedNextIdle, slot::LevelFinishedNextHover, 495},
        {"tLevelFinishedMENU", slot::LevelFinishedMenuIdle, slot::LevelFinishedMenuHover, 680}}},
      game.menus.of(ScreenState::LevelFinished));
}

void buildLevelFailed(Game& game) {
  buildResult(game,
              {slot::LevelFailedPanel,
               "tLevelFailedTITLE",
               "tLevelFailedTEXT",
               FailedFont,
               {{"tLevelFailedRETRY", slot::LevelFailedRetryIdle, slot::LevelFailedRetryHover, 495},
                {"tLevelFailedMENU", slot::LevelFailedMenuIdle, slot::LevelFailedMenuHover, 680}}},
              game.menus.of(ScreenState::LevelFailed));
}

// The one button sits at 680, level with the second button of the other two result dialogs.
void buildCompleted(Game& game) {
  buildResult(game,
              {slot::CompletedPanel,
               "tCompletedTITLE",
               "tCompletedTEXT",
               CompletedFont,
               {{"tCompletedMENU", slot::CompletedMenuIdle, slot::CompletedMenuHover, 680}}},
              game.menus.of(ScreenState::AllCompleted));
}

// The numbers follow the captions in buildInGameMenu; other values do nothing.
void inGameMenuAction(Game& game, int button) {
  switch (button) {
    case 1:
      resumePlay(game);
      break;
    case 2:
      restartLevel(game);
      break;
    case 3:
      // Quitting only opens the question here; the level is abandoned in inGameQuitAction.
      enterScreen(game, ScreenState::InGameQuit);
      break;
    default:
      break;
  }
}

void inGameQuitAction(Game& game, int button) {
  if (button == 1)
    abandonLevel(game);
  else if (button == 2)
    backToInGameMenu(game);
}

void backToInGameMenu(Game& game) { enterScreen(game, ScreenState::InGameMenu); }

namespace {

bool musicOn(const Game& game) { return game.settings.music.on(); }

// Result music gives way to another track only while music is switched on; with music off
// nothing was started, so nothing is stopped either.
void stopIfMusic(Game& game, int slot) {
  if (musicOn(game)) game.audio.stopTrack(slot);
}
void startIfMusic(Game& game, int slot) {
  if (musicOn(game)) game.audio.startTrack(slot);
}

void backToMenuFrom(Game& game, int resultTrack) {
  stopIfMusic(game, resultTrack);
  startIfMusic(game, MenuMusic);
  enterMainMenu(game);
}

// The first time the last level's dialog is left, the player sees the completion dialog.
void showCompleted(Game& game) {
  // Set before leaving, so that the next time the last level is finished levelFinishedAction goes
  // straight to the main menu.
  game.settings.completed = SwitchedOn;
  game.levelSelect.arrowVisible = false;  // nothing is left to point at
  stopIfMusic(game, ResultMusic);
  startIfMusic(game, CompletedMusic);
  enterScreen(game, ScreenState::AllCompleted);
}

}  // namespace

// On the last level the button number does not matter: either choice, or Escape, leads to the
// completion dialog or, once that has been seen, to the main menu. On earlier levels only button 1
// goes on.
void levelFinishedAction(Game& game, int button) {
  PlayState& play = game.play;
  const bool lastLevel = play.currentLevel >= LevelCount;
  if (!lastLevel && button == 1) {
    // Raised only below LevelCount, so this step never takes the level past the last one;
    // setUpLevel needs the new number.
    ++play.currentLevel;
    stopIfMusic(game, ResultMusic);
    setUpLevel(game, play.currentLevel, true);
  } else if (lastLevel && !game.settings.completed.on()) {
    showCompleted(game);
  } else {
    backToMenuFrom(game, ResultMusic);
  }
}

// A retry sets up the same level number again; button 2 and Escape both lead to the main menu.
void levelFailedAction(Game& game, int button) {
  if (button == 1) {
    stopIfMusic(game, ResultMusic);
    setUpLevel(game, game.play.currentLevel, true);
  } else {
    backToMenuFrom(game, ResultMusic);
  }
}

void completedAction(Game& game, int) {
  // Whatever Music says, no level track may outlive the completion dialog.
  const int levelTrack = game.play.musicSlot;
  // Calls stopTrack directly because stopIfMusic would do nothing with music switched off. A slot
  // below 1 is not looked up at all.
  if (levelTrack >= 1 && game.audio.trackPlaying(levelTrack)) game.audio.stopTrack(levelTrack);
  backToMenuFrom(game, CompletedMusic);
}

}  // namespace tilvora
