// dialogs.h -- the dialogs over the dimmed play screen: the in-game menu and the three level
// result dialogs, and where their buttons lead.
#pragma once

namespace tilvora {

struct Game;

void buildInGameMenu(Game& game);
void buildLevelFinished(Game& game);
void buildLevelFailed(Game& game);
void buildCompleted(Game& game);

void inGameMenuAction(Game& game, int button);
void inGameQuitAction(Game& game, int button);
// In-game quit NO and Escape: back to the paused game's menu.
void backToInGameMenu(Game& game);

}  // namespace tilvora
