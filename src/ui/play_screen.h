// play_screen.h -- the play screen: dealing a level and entering the deal, drawing the board and
// its bar, the step and the clicks of play, and the pause with its way back.
#pragma once

#include "game/hit.h"
#include "ui/focus.h"
#include "ui/game_context.h"

namespace tilvora {

// Deals level n and enters Dealing; starts the level track when startMusic and Music is on.
void setUpLevel(Game& game, int level, bool startMusic);

void drawPlayScreen(Game& game);  // states Dealing..AllCompleted, without dialog and pointer
// What moves on with each drawing of the board in states Playing..AllCompleted: the fade of a
// matched pair.
void fadeAfterDrawing(Game& game);
void dealingStep(Game& game);  // the fade-in; Playing once the last tile is shown
void playingStep(Game& game);  // pairs and the timer while it runs; may end the level
void playInput(Game& game, Point at, bool click);  // pause button hover, the pause, tile clicks

// The pause (the pause button plays the click first, Escape does not).
void pauseGame(Game& game, bool clickEffect);
// The in-game menu's choices (the click effect has already played).
void resumePlay(Game& game);
void restartLevel(Game& game);
void abandonLevel(Game& game);  // in-game quit YES: back to the main menu

// Keys and controller on the board: the pause button, then the tiles row by row (a removed tile
// cannot take the focus). The focus starts on the top-left tile of each new board and stays where
// it was across a pause. Arrows move within the grid: along the row or column over removed tiles,
// else to the nearest tile ahead in another row or column; they stop at the grid's edges.
void boardFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets);
[[nodiscard]] int boardFocusStart(const Game& game, const FocusTargets& targets);
[[nodiscard]] int boardFocusMove(const Game& game, const FocusTargets& targets, int from,
                                 Direction direction);

}  // namespace tilvora
