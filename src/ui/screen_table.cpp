/*
 * Holds the constant table that maps each screen state to the functions and data that serve it,
 * and performs the switch from one state to another. A row is found by using the state's number as
 * an index, so the order of the rows is part of the lookup and is checked while compiling. The
 * small functions at the top fit several screens to the one signature the table's columns take. A
 * switch reads two rows, that of the state being left and that of the state being entered, and
 * changes the current state last, so the hooks it calls still see the old one.
 */
#include "ui/screen_table.h"

#include <array>
#include <iterator>

#include "assets/manifest.h"
#include "ui/access_screen.h"
#include "ui/dialogs.h"
#include "ui/focus.h"
#include "ui/info_screens.h"
#include "ui/level_select_screen.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"
#include "ui/screens.h"
#include "ui/settings_screen.h"
#include "ui/splash.h"

namespace tilvora {

namespace {

// Shared by the menu rows: the current row's menu and panelSlot decide which panel appears, so a
// row that uses this must set both, because menuOf dereferences the row's optional menu without
// testing it.
void drawMenuState(Game& game) {
  drawMenuBackdrop(game);
  drawPanelAndButtons(game, currentRow(game));
}

// For dialogs over a board. The order is the layering: board, then shadow, then panel, so the
// panel and its buttons keep their full brightness.
void drawDialogState(Game& game) {
  // The state is no longer Dealing here, so each tile is drawn by its own state. The dialog rows
  // also set fadeAfterDrawing, so a pair matched just before the dialog opened goes on fading
  // behind it.
  drawPlayScreen(game);
  game.video.drawOnScreen(slot::Shadow, 0, 0, DrawMode::Alpha);  // dims the play screen
  drawPanelAndButtons(game, currentRow(game));
}

// Only raises a flag; the state stays as it is, and no leave step runs.
void quitGame(Game& game) { game.screen.quitRequested = true; }
// Serves both Escape and the pause key while playing. The in-game menu's row gives both to
// resumePlay, so the same key pauses and resumes. While the timer is not running pauseGame returns
// at once and the key has no effect.
void escapePlay(Game& game) { pauseGame(game, false); }
// Escape on a result dialog chooses as no button does.
void escapeResult(Game& game) { currentRow(game).action(game, NoButton); }

using S = ScreenState;
using T = StateTrack;

// How the focus keys and the controller play each kind of screen.
constexpr FocusRule MenuFocus{.targets = menuFocusTargets};
constexpr FocusRule SettingsFocus{.targets = settingsFocusTargets, .sideStep = settingsSideStep};
constexpr FocusRule AccessFocus{.targets = menuFocusTargets, .sideStep = accessSideStep};
constexpr FocusRule LevelSelectFocus{.targets = levelSelectFocusTargets,
                                     .start = levelSelectFocusStart};
// The focus is kept on entry because resumePlay comes back through enterScreen, which would
// otherwise lose the player's tile; setUpLevel therefore calls forgetFocus itself for a new board.
// The three functions share one numbering: 0 is the pause button and tiles start at 1, row by row.
// With 5 columns, index 7 is column 1 of row 1, and Down tries 1 + 2 * 5 + 1 = 12.
constexpr FocusRule BoardFocus{.targets = boardFocusTargets,
                               .start = boardFocusStart,
                               .move = boardFocusMove,
                               .keepOnEntry = true};

// What the screens one step away draw first, beyond what this one draws itself: one background
// each, since a held background is a whole screen of pixels. From the level select, the menus'
// (Escape is always one step away), not the play screen's, with the main menu's logo, panel and
// buttons: they are small, but made again in the frame that comes back they would hold it up.
constexpr SpriteId FromMainMenu[] = {slot::LevelSelectBackground};
// The row's span only points at this array and owns nothing, so the array has to live as long as
// the table does.
constexpr SpriteId FromLevelSelect[] = {slot::MenuBackground,    slot::Logo,
                                        slot::MainMenuPanel,     slot::MenuStartIdle,
                                        slot::MenuStartHover,    slot::MenuSettingsIdle,
                                        slot::MenuSettingsHover, slot::MenuHelpIdle,
                                        slot::MenuHelpHover,     slot::MenuCreditsIdle,
                                        slot::MenuCreditsHover,  slot::MenuQuitIdle,
                                        slot::MenuQuitHover};
// For the dialogs from which play can be left for the main menu, as abandonLevel does.
constexpr SpriteId BackToMenus[] = {slot::MenuBackground};

// Rows in the order of the states' numbers; what a row leaves out takes the defaults of
// ScreenRow.
constexpr ScreenRow Rows[] = {
    {.state = S::Splash, .draw = drawSplash, .step = splashStep, .pointerShown = false},
    // The slide shows the main menu under the splash picture.
    {.state = S::SplashSlide,
     .draw = drawSlide,
     .step = splashStep,
     .leave = leaveSlide,
     .menu = S::MainMenu,
     .panelSlot = slot::MainMenuPanel,
     .pointerShown = false},
    {.state = S::MainMenu,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = quitGame,
     .hoverReset = resetButtons,
     .menu = S::MainMenu,
     .build = buildMainMenu,
     .hover = HoverRule::Buttons,
     .action = mainMenuAction,
     .panelSlot = slot::MainMenuPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu,
     .ahead = FromMainMenu},
    {.state = S::LevelSelect,
     .draw = drawLevelSelect,
     .step = levelSelectStep,
     .input = levelSelectInput,
     .escape = enterMainMenu,
     .hoverReset = resetBackButton,
     .focus = &LevelSelectFocus,
     .screenModeKey = switchScreenModeFromMenu,
     .ahead = FromLevelSelect},
    {.state = S::Help,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = enterMainMenu,
     .hoverReset = resetButtons,
     .menu = S::Help,
     .build = buildHelp,
     .hover = HoverRule::SingleButton,
     .action = infoBackAction,
     .panelSlot = slot::HelpPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu},
    {.state = S::Credits,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = enterMainMenu,
     .hoverReset = resetButtons,
     .menu = S::Credits,
     .build = buildCredits,
     .hover = HoverRule::SingleButton,
     .action = infoBackAction,
     .panelSlot = slot::CreditsPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu},
    // M and N have rows of their own here.
    {.state = S::SettingsScreen,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = cancelSettings,
     .hoverReset = resetSettingsHover,
     .menu = S::SettingsScreen,
     .build = buildSettingsScreen,
     .hover = HoverRule::SettingsRows,
     .action = settingsAction,
     .panelSlot = slot::SettingsPanel,
     .buttonMode = DrawMode::Alpha,
     .soundKeys = false,
     .focus = &SettingsFocus,
     .screenModeKey = switchScreenModeInSettings},
    {.state = S::QuitDialog,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = enterMainMenu,
     .hoverReset = resetButtons,
     .menu = S::QuitDialog,
     .build = buildQuitDialog,
     .hover = HoverRule::Buttons,
     .action = quitDialogAction,
     .panelSlot = slot::QuitPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu},
    {.state = S::Dealing, .draw = drawPlayScreen, .step = dealingStep, .music = T::Level},
    {.state = S::Playing,
     .draw = drawPlayScreen,
     .afterDraw = fadeAfterDrawing,
     .step = playingStep,
     .input = playInput,
     .escape = escapePlay,
     .music = T::Level,
     .focus = &BoardFocus,
     .pauseKey = escapePlay},
    {.state = S::InGameMenu,
     .draw = drawDialogState,
     .afterDraw = fadeAfterDrawing,
     .input = menuInput,
     .escape = resumePlay,
     .hoverReset = resetButtons,
     .menu = S::InGameMenu,
     .build = buildInGameMenu,
     .hover = HoverRule::Buttons,
     .action = inGameMenuAction,
     .panelSlot = slot::InGameMenuPanel,
     .music = T::Level,
     .focus = &MenuFocus,
     .pauseKey = resumePlay},
    {.state = S::InGameQuit,
     .draw = drawDialogState,
     .afterDraw = fadeAfterDrawing,
     .input = menuInput,
     .escape = backToInGameMenu,
     .hoverReset = resetButtons,
     .menu = S::InGameQuit,
     .build = buildInGameQuit,
     .hover = HoverRule::Buttons,
     .action = inGameQuitAction,
     .panelSlot = slot::QuitPanel,
     .music = T::Level,
     .focus = &MenuFocus,
     .ahead = BackToMenus},
    {.state = S::LevelFinished,
     .draw = drawDialogState,
     .afterDraw = fadeAfterDrawing,
     .input = menuInput,
     .escape = escapeResult,
     .hoverReset = resetButtons,
     .menu = S::LevelFinished,
     .build = buildLevelFinished,
     .hover = HoverRule::Buttons,
     .action = levelFinishedAction,
     .panelSlot = slot::LevelFinishedPanel,
     .buttonMode = DrawMode::Alpha,
     .music = T::Result,
     .focus = &MenuFocus,
     .ahead = BackToMenus},
    {.state = S::LevelFailed,
     .draw = drawDialogState,
     .afterDraw = fadeAfterDrawing,
     .input = menuInput,
     .escape = escapeResult,
     .hoverReset = resetButtons,
     .menu = S::LevelFailed,
     .build = buildLevelFailed,
     .hover = HoverRule::Buttons,
     .action = levelFailedAction,
     .panelSlot = slot::LevelFailedPanel,
     .buttonMode = DrawMode::Alpha,
     .music = T::Result,
     .focus = &MenuFocus,
     .ahead = BackToMenus},
    {.state = S::AllCompleted,
     .draw = drawDialogState,
     .afterDraw = fadeAfterDrawing,
     .input = menuInput,
     .escape = escapeResult,
     .hoverReset = resetButtons,
     .menu = S::AllCompleted,
     .build = buildCompleted,
     .hover = HoverRule::SingleButton,
     .action = completedAction,
     .panelSlot = slot::CompletedPanel,
     .buttonMode = DrawMode::Alpha,
     .music = T::Completed,
     .focus = &MenuFocus,
     .ahead = BackToMenus},
    // Like the settings screen it is opened from: M and N do nothing here.
    {.state = S::AccessibilityScreen,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = leaveAccessPage,
     .hoverReset = resetAccessHover,
     .menu = S::AccessibilityScreen,
     .build = buildAccessScreen,
     .hover = HoverRule::Buttons,
     .action = accessAction,
     .panelSlot = slot::AccessPanel,
     .buttonMode = DrawMode::Alpha,
     .soundKeys = false,
     .focus = &AccessFocus,
     .screenModeKey = switchScreenModeInSettings},
};
// The array takes its size from its rows, so a state added to the enum without a row stops the
// build here.
static_assert(std::size(Rows) == ScreenStateCount, "one row per screen state");

// Catches what the count alone cannot: two rows swapped, or one state given twice. Help is 4, for
// example, so Rows[4] must carry S::Help.
constexpr bool rowsInOrder() {
  for (int i = 0; i < ScreenStateCount; ++i)
    if (static_cast<int>(Rows[static_cast<std::size_t>(i)].state) != i) return false;
  return true;
}
static_assert(rowsInOrder(), "one row per screen state, in the order of their numbers");

}  // namespace

// There is no range check: the state must be a real one, 0 to 15, and not Count. The row is
// constant and lives as long as the program, so a caller may hold the reference across a change of
// state, as menuInput does while it runs an action.
const ScreenRow& screenRow(ScreenState state) { return Rows[static_cast<std::size_t>(state)]; }

// Starts and stops no track itself; callers such as playingStep and abandonLevel see to the music.
void enterScreen(Game& game, ScreenState state) {
  const ScreenRow& left = currentRow(game);
  // Entering the state that is already current skips the leave step, since what it frees is still
  // needed, but the resets below run again.
  if (left.leave && left.state != state) left.leave(game);
  const ScreenRow& row = screenRow(state);
  // The row is passed along because currentRow would still give the state being left. For
  // resetButtons this means that a menu opens with no button highlighted, whatever was hovered
  // when it was last shown.
  if (row.hoverReset) row.hoverReset(game, row);
  resetFocusOnEntry(game.focus, row);
  // Set only after the resets, so the new state becomes current with its hover and focus already
  // in order.
  game.screen.state = state;
}

// Has the signature of the escape column, so rows can name it directly.
void enterMainMenu(Game& game) { enterScreen(game, ScreenState::MainMenu); }

int trackSlot(const PlayState& play, StateTrack track) {
  switch (track) {
    case StateTrack::Menu:
      return MenuMusic;
    case StateTrack::Level:
      // The one track that is not fixed: it follows the level dealt last.
      return play.musicSlot;
    case StateTrack::Result:
      return ResultMusic;
    case StateTrack::Completed:
      return CompletedMusic;
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new track is left out.
  return MenuMusic;
}

}  // namespace tilvora
