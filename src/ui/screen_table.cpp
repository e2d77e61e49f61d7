#include "ui/screen_table.h"

#include <array>

#include "assets/manifest.h"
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

void drawMenuState(Game& game) {
  drawMenuBackdrop(game);
  drawPanelAndButtons(game, currentRow(game));
}

void drawDialogState(Game& game) {
  drawPlayScreen(game);
  game.platform.drawSprite(slot::Shadow, 0, 0, DrawMode::Alpha);  // dims the play screen
  drawPanelAndButtons(game, currentRow(game));
}

void quitGame(Game& game) { game.screen.quitRequested = true; }
void escapePlay(Game& game) { pauseGame(game, false); }
// Escape on a result dialog chooses as no button does.
void escapeResult(Game& game) { currentRow(game).action(game, 0); }

using S = ScreenState;
using T = StateTrack;

// How the focus keys and the controller play each kind of screen.
constexpr FocusRule MenuFocus{.targets = menuFocusTargets};
constexpr FocusRule SettingsFocus{.targets = settingsFocusTargets, .sideStep = settingsSideStep};
constexpr FocusRule LevelSelectFocus{.targets = levelSelectFocusTargets,
                                     .start = levelSelectFocusStart};
constexpr FocusRule BoardFocus{.targets = boardFocusTargets,
                               .start = boardFocusStart,
                               .move = boardFocusMove,
                               .keepOnEntry = true};

// Rows in the order of the states' numbers; what a row leaves out takes the defaults of
// ScreenRow.
constexpr std::array<ScreenRow, ScreenStateCount> Rows = {{
    {.state = S::Splash, .draw = drawSplash, .step = splashStep, .pointerShown = false},
    // The slide shows the main menu under the splash picture.
    {.state = S::SplashSlide,
     .draw = drawSlide,
     .step = splashStep,
     .leave = leaveSlide,
     .buttons = &Menus::mainMenu,
     .panelSlot = slot::MainMenuPanel,
     .panel = &Menus::mainPanel,
     .pointerShown = false},
    {.state = S::MainMenu,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = quitGame,
     .hoverReset = resetButtons,
     .buttons = &Menus::mainMenu,
     .hover = HoverRule::Buttons,
     .action = mainMenuAction,
     .panelSlot = slot::MainMenuPanel,
     .panel = &Menus::mainPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu},
    {.state = S::LevelSelect,
     .draw = drawLevelSelect,
     .step = levelSelectStep,
     .input = levelSelectInput,
     .escape = enterMainMenu,
     .hoverReset = resetBackButton,
     .focus = &LevelSelectFocus,
     .screenModeKey = switchScreenModeFromMenu},
    {.state = S::Help,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = enterMainMenu,
     .hoverReset = resetButtons,
     .buttons = &Menus::help,
     .hover = HoverRule::SingleButton,
     .action = infoBackAction,
     .panelSlot = slot::HelpPanel,
     .panel = &Menus::helpPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu},
    {.state = S::Credits,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = enterMainMenu,
     .hoverReset = resetButtons,
     .buttons = &Menus::credits,
     .hover = HoverRule::SingleButton,
     .action = infoBackAction,
     .panelSlot = slot::CreditsPanel,
     .panel = &Menus::creditsPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu},
    // M and N have rows of their own here.
    {.state = S::SettingsScreen,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = cancelSettings,
     .hoverReset = resetSettingsHover,
     .buttons = &Menus::settings,
     .hover = HoverRule::SettingsRows,
     .action = settingsAction,
     .panelSlot = slot::SettingsPanel,
     .panel = &Menus::settingsPanel,
     .buttonMode = DrawMode::Alpha,
     .soundKeys = false,
     .focus = &SettingsFocus,
     .screenModeKey = switchScreenModeInSettings},
    {.state = S::QuitDialog,
     .draw = drawMenuState,
     .input = menuInput,
     .escape = enterMainMenu,
     .hoverReset = resetButtons,
     .buttons = &Menus::quit,
     .hover = HoverRule::Buttons,
     .action = quitDialogAction,
     .panelSlot = slot::QuitPanel,
     .panel = &Menus::quitPanel,
     .focus = &MenuFocus,
     .screenModeKey = switchScreenModeFromMenu},
    {.state = S::Dealing, .draw = drawPlayScreen, .step = dealingStep, .music = T::Level},
    {.state = S::Playing,
     .draw = drawPlayScreen,
     .step = playingStep,
     .input = playInput,
     .escape = escapePlay,
     .music = T::Level,
     .focus = &BoardFocus,
     .pauseKey = escapePlay},
    {.state = S::InGameMenu,
     .draw = drawDialogState,
     .input = menuInput,
     .escape = resumePlay,
     .hoverReset = resetButtons,
     .buttons = &Menus::inGameMenu,
     .hover = HoverRule::Buttons,
     .action = inGameMenuAction,
     .panelSlot = slot::InGameMenuPanel,
     .panel = &Menus::inGameMenuPanel,
     .music = T::Level,
     .focus = &MenuFocus,
     .pauseKey = resumePlay},
    {.state = S::InGameQuit,
     .draw = drawDialogState,
     .input = menuInput,
     .escape = backToInGameMenu,
     .hoverReset = resetButtons,
     .buttons = &Menus::inGameQuit,
     .hover = HoverRule::Buttons,
     .action = inGameQuitAction,
     .panelSlot = slot::QuitPanel,
     .panel = &Menus::inGameQuitPanel,
     .music = T::Level,
     .focus = &MenuFocus},
    {.state = S::LevelFinished,
     .draw = drawDialogState,
     .input = menuInput,
     .escape = escapeResult,
     .hoverReset = resetButtons,
     .buttons = &Menus::levelFinished,
     .hover = HoverRule::Buttons,
     .action = levelFinishedAction,
     .panelSlot = slot::LevelFinishedPanel,
     .panel = &Menus::finishedPanel,
     .buttonMode = DrawMode::Alpha,
     .music = T::Result,
     .focus = &MenuFocus},
    {.state = S::LevelFailed,
     .draw = drawDialogState,
     .input = menuInput,
     .escape = escapeResult,
     .hoverReset = resetButtons,
     .buttons = &Menus::levelFailed,
     .hover = HoverRule::Buttons,
     .action = levelFailedAction,
     .panelSlot = slot::LevelFailedPanel,
     .panel = &Menus::failedPanel,
     .buttonMode = DrawMode::Alpha,
     .music = T::Result,
     .focus = &MenuFocus},
    {.state = S::AllCompleted,
     .draw = drawDialogState,
     .input = menuInput,
     .escape = escapeResult,
     .hoverReset = resetButtons,
     .buttons = &Menus::completed,
     .hover = HoverRule::SingleButton,
     .action = completedAction,
     .panelSlot = slot::CompletedPanel,
     .panel = &Menus::completedPanel,
     .buttonMode = DrawMode::Alpha,
     .music = T::Completed,
     .focus = &MenuFocus},
}};

constexpr bool rowsInOrder() {
  for (int i = 0; i < ScreenStateCount; ++i)
    if (static_cast<int>(Rows[static_cast<std::size_t>(i)].state) != i) return false;
  return true;
}
static_assert(rowsInOrder(), "one row per screen state, in the order of their numbers");

}  // namespace

const ScreenRow& screenRow(ScreenState state) { return Rows[static_cast<std::size_t>(state)]; }

void enterScreen(Game& game, ScreenState state) {
  const ScreenRow& left = currentRow(game);
  if (left.leave && left.state != state) left.leave(game);
  const ScreenRow& row = screenRow(state);
  if (row.hoverReset) row.hoverReset(game, row);
  resetFocusOnEntry(game, row);
  game.screen.state = state;
}

void enterMainMenu(Game& game) { enterScreen(game, ScreenState::MainMenu); }

int trackSlot(const Game& game, StateTrack track) {
  switch (track) {
    case StateTrack::Menu:
      return MenuMusic;
    case StateTrack::Level:
      return game.play.musicSlot;
    case StateTrack::Result:
      return ResultMusic;
    case StateTrack::Completed:
      return CompletedMusic;
  }
  return MenuMusic;
}

}  // namespace tilvora
