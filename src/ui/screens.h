// screens.h -- the menu and dialog screens as the frame loop sees them: building them into
// sprites in the two orders the game needs, drawing a menu or dialog state, and serving its hover
// and clicks.
#pragma once

#include "game/hit.h"
#include "ui/game_context.h"

namespace tilvora {

struct ScreenRow;

// Every screen and dialog, as an opening of the screen builds them: main menu, in-game menu,
// settings, credits, help, quit dialogs, level finished, level failed, completed.
void buildAllScreens(Game& game);
// The same after a change of language on the settings screen, which is built last.
void rebuildForLanguage(Game& game);

// The menu background and the logo.
void drawMenuBackdrop(Game& game);
// The current state's panel and buttons.
void drawPanelAndButtons(Game& game, const ScreenRow& row);

// A menu or dialog state: hover update at `at`, then the click dispatch when `click` (a press
// edge, or the activation of the focused button) happened this frame.
void menuInput(Game& game, Point at, bool click);

// A menu's hover reset: all its buttons idle, none hovered.
void resetButtons(Game& game, const ScreenRow& row);

}  // namespace tilvora
