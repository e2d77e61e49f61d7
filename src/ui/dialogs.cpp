/*
 * Builds the in-game menu and the result dialogs, and carries out what their buttons choose. Each
 * build function draws the captions into the panel and face sprites, centres the zoomed panel and
 * places the buttons in proportion to it. The result dialogs share buildResult and differ only in
 * the ResultDialog they pass, while the in-game menu keeps its actions in a table. The result
 * actions switch the music before they open the next screen or level.
 */
#include "ui/dialogs.h"

#include "assets/manifest.h"
#include "ui/info_screens.h"
#include "ui/panel.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"

namespace tilvora {

namespace {

// Takes the size after zooming; the loaded size would put a scaled panel off centre.
Panel centred(const Layout& layout, Size shown) {
  return {layout.area.w / 2 - shown.w / 2, layout.area.h / 2 - shown.h / 2, shown.w, shown.h};
}

// The heights of ingame_menu.png and settings.png as drawn, which the buttons' tops are
// measured on.
constexpr i64 InGameMenuPictureHeight = 737;
// The `top` values 495 and 680 of the result dialogs are measured against this height, so a
// picture of another height needs both changed together.
constexpr i64 ResultPictureHeight = 868;

struct ResultDialog {
  int panelSlot;
  const char* titleKey;
  const char* textKey;
  int font;
  struct Choice {
    int number;  // the dialog's name for the button, as a number
    const char* captionKey;
    int idle;
    int hover;
    i64 top;  // on the panel picture
  };
  std::vector<Choice> choices;
};

// Rebuilds the whole dialog, sprites as well as button positions, from the current texts, colours
// and layout, so it can run again whenever one of these changes.
void buildResult(Game& game, const ResultDialog& d, MenuScreen& menu) {
  Panel& panel = menu.panel;
  ButtonScreen& screen = menu.buttons;
  const Size loaded = makeTitledPanel(game, d.panelSlot, slot::SettingsPicture, d.titleKey);
  // Only the first two parts of the body are shown, one under the other.
  const std::string& body = game.text(d.textKey);
  const std::size_t bar = body.find('|');
  // Without a bar, find gives npos and this takes the whole text; the second line then stays
  // empty.
  const std::string first = body.substr(0, bar);
  std::string second;
  // For "Well done|Level 3|more" the bars are at 9 and 17, so the second line is the 17 - 9 - 1 =
  // 7 characters from 10. With no second bar the length is huge and substr stops at the end of the
  // text.
  if (bar != std::string::npos) second = body.substr(bar + 1, body.find('|', bar + 1) - bar - 1);
  const Colour colour = game.textColours().text;
  drawCentredLine(game.pictures, d.panelSlot, loaded.w, 240, d.font, colour, first);
  drawCentredLine(game.pictures, d.panelSlot, loaded.w, 340, d.font, colour, second);

  panel = centred(game.layout, zoomPanel(game, d.panelSlot, loaded));
  for (const auto& c : d.choices) {
    makeButtonFace(game, c.idle, slot::ButtonIdleBase, c.captionKey);
    makeButtonFace(game, c.hover, slot::ButtonHoverBase, c.captionKey);
  }
  // Only the unused entry 0 is kept, so no button of an earlier build survives; placeButton grows
  // the array again.
  screen.buttons.assign(1, Button{});
  const i64 x = game.layout.area.w / 2 - game.menus.buttonWidth / 2;
  // A button's top scales with the panel: on a panel drawn 434 high, a top of 680 becomes 434 *
  // 680 / 868 = 340 below the panel's top. Multiplying comes first because 680 / 868 alone would
  // be 0 in integers.
  for (const auto& c : d.choices)
    placeButton(screen, c.number, x, panel.y + panel.h * c.top / ResultPictureHeight, game.menus,
                c.idle, c.hover);
  screen.hovered = NoButton;
}

void openInGameQuit(Game& game) { enterScreen(game, ScreenState::InGameQuit); }

using InGameEntry = PanelEntry<InGameButton>;

constexpr InGameEntry InGameEntries[] = {
    {InGameButton::Resume, "tInGameRESUME", slot::InGameResumeIdle, slot::InGameResumeHover, 200,
     resumePlay},
    {InGameButton::Restart, "tInGameRESTART", slot::InGameRestartIdle, slot::InGameRestartHover,
     380, restartLevel},
    {InGameButton::Quit, "tInGameQUIT", slot::InGameQuitIdle, slot::InGameQuitHover, 560,
     openInGameQuit},
};
// rowOfButton finds a row by its position, so a row out of order would run another button's
// action; this stops the build instead.
static_assert(numberedInOrder(InGameEntries));

}  // namespace

void buildInGameMenu(Game& game) {
  Menus& m = game.menus;
  MenuScreen& menu = m.of(ScreenState::InGameMenu);
  const Size loaded =
      makeTitledPanel(game, slot::InGameMenuPanel, slot::InGameMenuPicture, "tInGameTITLE");
  menu.panel = centred(game.layout, zoomPanel(game, slot::InGameMenuPanel, loaded));
  for (const InGameEntry& e : InGameEntries) {
    makeButtonFace(game, e.idle, slot::ButtonIdleBase, e.caption);
    makeButtonFace(game, e.hover, slot::ButtonHoverBase, e.caption);
  }
  menu.buttons.buttons.assign(1, Button{});
  const i64 x = game.layout.area.w / 2 - m.buttonWidth / 2;
  const Panel& p = menu.panel;
  // The same scaling as in the result dialogs, but against this picture's own height of 737.
  for (const InGameEntry& e : InGameEntries)
    placeButton(menu.buttons, buttonNumber(e.name), x, p.y + p.h * e.top / InGameMenuPictureHeight,
                game.menus, e.idle, e.hover);
  menu.buttons.hovered = NoButton;
}

void buildLevelFinished(Game& game) {
  buildResult(game,
              {slot::LevelFinishedPanel,
               "tLevelFinishedTITLE",
               "tLevelFinishedTEXT",
               FinishedFont,
               {{buttonNumber(LevelFinishedButton::Next), "tLevelFinishedNEXT",
                 slot::LevelFinishedNextIdle, slot::LevelFinishedNextHover, 495},
                {buttonNumber(LevelFinishedButton::Menu), "tLevelFinishedMENU",
                 slot::LevelFinishedMenuIdle, slot::LevelFinishedMenuHover, 680}}},
              game.menus.of(ScreenState::LevelFinished));
}

void buildLevelFailed(Game& game) {
  buildResult(game,
              {slot::LevelFailedPanel,
               "tLevelFailedTITLE",
               "tLevelFailedTEXT",
               FailedFont,
               {{buttonNumber(LevelFailedButton::Retry), "tLevelFailedRETRY",
                 slot::LevelFailedRetryIdle, slot::LevelFailedRetryHover, 495},
                {buttonNumber(LevelFailedButton::Menu), "tLevelFailedMENU",
                 slot::LevelFailedMenuIdle, slot::LevelFailedMenuHover, 680}}},
              game.menus.of(ScreenState::LevelFailed));
}

// The single button takes the lower place, 680, where the other two result dialogs have their Menu
// button.
void buildCompleted(Game& game) {
  buildResult(game,
              {slot::CompletedPanel,
               "tCompletedTITLE",
               "tCompletedTEXT",
               CompletedFont,
               {{buttonNumber(CompletedButton::Menu), "tCompletedMENU", slot::CompletedMenuIdle,
                 slot::CompletedMenuHover, 680}}},
              game.menus.of(ScreenState::AllCompleted));
}

void inGameMenuAction(Game& game, int button) {
  // NoButton and numbers past the table give no row and do nothing. `act` is called unchecked, so
  // every row of the table must name a function.
  if (const InGameEntry* entry = rowOfButton(InGameEntries, button)) entry->act(game);
}

void inGameQuitAction(Game& game, int button) {
  if (isButton(button, QuitButton::Yes))
    abandonLevel(game);
  else if (isButton(button, QuitButton::No))
    backToInGameMenu(game);
}

void backToInGameMenu(Game& game) { enterScreen(game, ScreenState::InGameMenu); }

namespace {

bool musicOn(const Settings& settings) { return settings.music.on(); }

// Result music gives way to another track only while music is switched on; with music off
// nothing was started, so nothing is stopped either.
void stopIfMusic(Game& game, int slot) {
  if (musicOn(game.settings)) game.audio.stopTrack(slot);
}
void startIfMusic(Game& game, int slot) {
  if (musicOn(game.settings)) game.audio.startTrack(slot);
}

// `resultTrack` must be the track the dialog being left plays, since the other result music would
// otherwise go on under the menu's.
void backToMenuFrom(Game& game, int resultTrack) {
  stopIfMusic(game, resultTrack);
  startIfMusic(game, MenuMusic);
  enterMainMenu(game);
}

// The first time the last level's dialog is left, the player sees the completion dialog.
void showCompleted(Game& game) {
  // Set when the dialog opens, not when it is left, so finishing the last level again leads
  // straight to the main menu.
  game.settings.completed = SwitchedOn;
  game.levelSelect.arrowVisible = false;  // nothing is left to point at
  stopIfMusic(game, ResultMusic);
  startIfMusic(game, CompletedMusic);
  enterScreen(game, ScreenState::AllCompleted);
}

}  // namespace

void levelFinishedAction(Game& game, int button) {
  PlayState& play = game.play;
  // On the last level the button makes no difference: Next, Menu and Escape all lead to the
  // completion dialog the first time and to the main menu afterwards.
  const bool lastLevel = play.currentLevel >= LevelCount;
  if (!lastLevel && isButton(button, LevelFinishedButton::Next)) {
    // Raised before setUpLevel reads it; the lastLevel test keeps it from passing LevelCount.
    ++play.currentLevel;
    stopIfMusic(game, ResultMusic);
    setUpLevel(game, play.currentLevel, true);
  } else if (lastLevel && !game.settings.completed.on()) {
    showCompleted(game);
  } else {
    backToMenuFrom(game, ResultMusic);
  }
}

// Anything but Retry, Escape's NoButton included, goes to the main menu.
void levelFailedAction(Game& game, int button) {
  if (isButton(button, LevelFailedButton::Retry)) {
    stopIfMusic(game, ResultMusic);
    setUpLevel(game, game.play.currentLevel, true);
  } else {
    backToMenuFrom(game, ResultMusic);
  }
}

// The button number is ignored because the only button and Escape do the same.
void completedAction(Game& game, int) {
  // Whatever Music says, no level track may outlive the completion dialog.
  const int levelTrack = game.play.musicSlot;
  // Stopped directly, since stopIfMusic would leave the track playing when music is off. A slot
  // below 1 is never asked about.
  if (levelTrack >= 1 && game.audio.trackPlaying(levelTrack)) game.audio.stopTrack(levelTrack);
  backToMenuFrom(game, CompletedMusic);
}

}  // namespace tilvora
