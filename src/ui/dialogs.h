// dialogs.h -- the dialogs over the dimmed play screen: the in-game menu and the three level
// result dialogs, and where their buttons lead.
#pragma once

#include "ui/game_context.h"

namespace tilvora {

// The dialogs' buttons, named for their caption keys (tInGameRESUME, tLevelFinishedNEXT, ...),
// from the top down. The in-game quit dialog's are the quit dialog's (QuitButton).
enum class InGameButton : int { Resume = 1, Restart, Quit };
enum class LevelFinishedButton : int { Next = 1, Menu };
enum class LevelFailedButton : int { Retry = 1, Menu };
enum class CompletedButton : int { Menu = 1 };

void buildInGameMenu(Game& game);
void buildLevelFinished(Game& game);
void buildLevelFailed(Game& game);
void buildCompleted(Game& game);

void inGameMenuAction(Game& game, int button);
void inGameQuitAction(Game& game, int button);
// In-game quit NO and Escape: back to the paused game's menu.
void backToInGameMenu(Game& game);

// The result dialogs' choices: the number of one of the dialog's buttons, or NoButton for the
// Escape key (the click effect of a button has already played).
void levelFinishedAction(Game& game, int button);
void levelFailedAction(Game& game, int button);
void completedAction(Game& game, int button);

}  // namespace tilvora
