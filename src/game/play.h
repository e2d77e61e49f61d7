// play.h -- the rules of one level: dealing the board, the deal's fade-in, picking tiles, pairs
// that match or not, the level timer and its bar, and the pause.
#pragma once

#include <cstdint>

#include "display/layout.h"
#include "game/audio.h"
#include "game/board.h"
#include "platform/host.h"
#include "platform/pictures.h"

namespace tilvora {

// Deals level n (a number outside 1..12 deals level 1), resets the timer, the time bar, the picks
// and the pause face, and notes the level's track; the timer stays stopped until the deal ends.
void dealLevel(PlayState& play, Board& board, Dealer& dealer, Host& host, Pictures& pictures,
               const Layout& layout, int level);

// One frame of the deal's fade-in; true once the last tile was already fully shown, and the
// timer then starts.
[[nodiscard]] bool dealingStep(PlayState& play, Board& board, Host& host);

enum class PlayOutcome { Going, Won, TimeUp };

// One frame of play with the timer running: the pair on show is resolved (`frameCounter` counts
// the frames a mismatch stays on show), then the timer and its bar. On Won or TimeUp the timer
// has stopped.
[[nodiscard]] PlayOutcome playStep(PlayState& play, Board& board, std::int64_t& frameCounter,
                                   Audio& audio, Host& host, Pictures& pictures,
                                   const Layout& layout);

// The pause button's face follows the pointer; true when it is under the pointer.
bool hoverPauseButton(PlayState& play, const Layout& layout, std::int64_t px, std::int64_t py);
// A click on the board turns the hidden tile under the pointer while fewer than two are shown.
void pickTile(PlayState& play, Board& board, std::int64_t px, std::int64_t py);

// The pause starts now; resuming moves the level start forward by the time spent paused.
void startPause(PlayState& play, Host& host);
void endPause(PlayState& play, Host& host);

// The opacity a vanishing tile is drawn with when `drawnBefore` vanishing tiles were drawn before
// it in the same frame: each of them has taken the fade a step down.
[[nodiscard]] std::int64_t vanishingOpacity(const PlayState& play, int drawnBefore);
// After a frame has drawn the board: every vanishing tile drawn lowers the fade by one step, so a
// matched pair fades on under the pause menu and the dialogs.
void fadeDrawnVanishingTiles(PlayState& play, const Board& board);

}  // namespace tilvora
