// screens.h -- the menu and dialog screens as the frame loop sees them: building them into
// sprites, drawing them, serving their hover and clicks, and the Escape key of every state.
#pragma once

namespace tilvora {

struct Game;
struct ButtonScreen;

// Every screen and dialog, in the start-up order: main menu, in-game menu, settings, credits,
// help, quit dialogs, level finished, level failed, completed.
void buildAllScreens(Game& game);

// Draws the menu screens (states SplashSlide, MainMenu, Help, Credits, SettingsScreen,
// QuitDialog) without the pointer; SplashSlide draws the main menu under the sliding splash.
void drawMenuScreen(Game& game);
// Draws the shadow and the dialog of states InGameMenu..AllCompleted over the play screen.
void drawDialog(Game& game);

// Hover update, then the click dispatch when `click` (a press edge) happened this frame. For
// MainMenu, Help, Credits, SettingsScreen, QuitDialog and InGameMenu..AllCompleted.
void menuInput(Game& game, bool click);

// Escape released: the action of the current state.
void handleEscape(Game& game);

// Hover reset of the main menu, then ScreenState = MainMenu.
void enterMainMenu(Game& game);
// Hover reset of a screen: all its buttons idle, HoveredButton 0.
void hoverReset(Game& game, ButtonScreen& screen);

}  // namespace tilvora
