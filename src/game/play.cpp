#include "game/play.h"

#include <algorithm>

#include "assets/manifest.h"
#include "game/hit.h"

namespace tilvora {

namespace {

constexpr std::int64_t NoVanish = 255;
constexpr std::int64_t VanishStep = 4;
constexpr std::int64_t MismatchFrames = 80;

std::int64_t nowMs(Host& host) { return static_cast<std::int64_t>(host.ticksMs()); }

// The front bar keeps its left end and loses picture from the left as time passes, so the part
// shown is always the picture's right end, squeezed to the bar's width.
void fitTimeBar(const PlayState& play, Pictures& pictures, const Layout& layout) {
  const std::int64_t w = play.barWidth;
  if (w < 0) return;  // after a long gap there is no bar left to show
  const std::int64_t full = layout.timeBarWidth;
  const Size picture = pictures.spriteSize(slot::TimeBarFront);
  const std::int64_t x0 = full > 0 ? (full - std::min(w, full)) * picture.w / full : 0;
  pictures.clipSprite(slot::TimeBarFront, {x0, 0, picture.w - x0, picture.h});
  pictures.zoomSprite(slot::TimeBarFront, w, layout.guiUnit);
}

// A pair already matched leaves the board when time runs out, but it does not count.
void dropVanishingPair(PlayState& play, Board& board) {
  if (play.vanishLevel == NoVanish) return;
  board.at(play.firstPick).state = TileState::Gone;
  board.at(play.secondPick).state = TileState::Gone;
  play.picked = 0;
  play.vanishLevel = NoVanish;
  play.pairSoundPlayed = false;
}

void pairSound(PlayState& play, Audio& audio, int effect) {
  if (play.pairSoundPlayed) return;
  audio.playEffect(effect);
  play.pairSoundPlayed = true;
}

// Returns true when the last pair left the board.
bool resolvePair(PlayState& play, Board& board, std::int64_t& frameCounter, Audio& audio) {
  Tile& first = board.at(play.firstPick);
  Tile& second = board.at(play.secondPick);
  if (first.face != second.face) {
    pairSound(play, audio, MismatchEffect);
    if (frameCounter <= MismatchFrames) {
      ++frameCounter;
    } else {
      first.state = second.state = TileState::Hidden;
      frameCounter = 0;
      play.picked = 0;
      play.pairSoundPlayed = false;
    }
    return false;
  }
  pairSound(play, audio, MatchEffect);
  if (play.vanishLevel == NoVanish) {
    first.state = second.state = TileState::Vanishing;
  } else if (play.vanishLevel <= 0) {
    first.state = second.state = TileState::Gone;
    play.picked = 0;
    play.tilesLeft -= 2;
    play.vanishLevel = NoVanish;
    play.pairSoundPlayed = false;
    return play.tilesLeft == 0;
  }
  return false;
}

}  // namespace

PlayOutcome playStep(PlayState& play, Board& board, std::int64_t& frameCounter, Audio& audio,
                     Host& host, Pictures& pictures, const Layout& layout) {
  if (play.picked == 2 && resolvePair(play, board, frameCounter, audio)) {
    play.timerRunning = false;
    return PlayOutcome::Won;  // a board cleared in the frame the time runs out still counts as won
  }
  if (play.timeShare == NoTimeLimit) return PlayOutcome::Going;
  play.remainingMs = play.timeLimitMs - (nowMs(host) - play.levelStartMs);
  play.barWidth =
      play.timeLimitMs > 0 ? play.remainingMs * layout.timeBarWidth / play.timeLimitMs : 0;
  fitTimeBar(play, pictures, layout);
  if (play.barWidth > layout.guiUnit / 4) return PlayOutcome::Going;
  dropVanishingPair(play, board);
  play.timerRunning = false;
  return PlayOutcome::TimeUp;
}

bool hoverPauseButton(PlayState& play, const Layout& l, std::int64_t px, std::int64_t py) {
  const bool over =
      insideOpenRect(l.pauseX, l.pauseY, l.pauseX + l.guiUnit, l.pauseY + l.guiUnit, px, py);
  play.pausePicture = over ? slot::PauseHover : slot::PauseIdle;
  return over;
}

void pickTile(PlayState& play, Board& board, std::int64_t px, std::int64_t py) {
  if (play.picked >= 2) return;
  for (int c = 0; c < board.columns; ++c) {
    for (int r = 0; r < board.rows; ++r) {
      Tile& t = board.at(c, r);
      if (t.state != TileState::Hidden) continue;
      if (!insideOpenRect(t.x, t.y, t.right, t.bottom, px, py)) continue;
      t.state = TileState::Shown;
      (play.picked == 0 ? play.firstPick : play.secondPick) = TilePos{c, r};
      ++play.picked;
      return;  // tiles never overlap: one click turns one tile
    }
  }
}

void startPause(PlayState& play, Host& host) { play.pauseStartMs = nowMs(host); }

void endPause(PlayState& play, Host& host) {
  // The time in the menu is not the player's: the level start moves forward by it.
  play.levelStartMs += nowMs(host) - play.pauseStartMs;
}

namespace {

std::int64_t lowered(std::int64_t level) { return level != 0 ? level - VanishStep : level; }

}  // namespace

std::int64_t vanishingOpacity(const PlayState& play, int drawnBefore) {
  std::int64_t level = play.vanishLevel;
  for (int i = 0; i < drawnBefore; ++i) level = lowered(level);
  return level;
}

void fadeDrawnVanishingTiles(PlayState& play, const Board& board) {
  for (const Tile& t : board.tiles)
    if (t.state == TileState::Vanishing) play.vanishLevel = lowered(play.vanishLevel);
}

}  // namespace tilvora
