#include <algorithm>

#include "assets/audio.h"
#include "core/game.h"
#include "game/board.h"
#include "game/gameplay.h"
#include "ui/button.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

constexpr int PlayBackground = 7;
constexpr int PauseIdle = 80;
constexpr int PauseHovered = 81;
constexpr int Clock = 82;
constexpr int TimeBarBack = 86;
constexpr int TimeBarFront = 87;
constexpr int TileBack = 88;
constexpr std::int64_t NoVanish = 255;
constexpr std::int64_t VanishStep = 4;
constexpr std::int64_t MismatchFrames = 80;

std::int64_t nowMs(Game& game) { return static_cast<std::int64_t>(game.platform.ticksMs()); }

int opacity(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, 255)); }

bool overPauseButton(const Game& game) {
  const Layout& l = game.layout;
  return insideOpenRect(l.pauseX, l.pauseY, l.pauseX + l.guiUnit, l.pauseY + l.guiUnit,
                        game.pointerX, game.pointerY);
}

int faceSprite(const Game& game, int face) {
  return game.tileFaces[static_cast<std::size_t>(std::clamp(face, 1, 20) - 1)];
}

void drawTile(Game& game, Tile& t) {
  Platform& p = game.platform;
  if (game.screenState == Dealing) {
    p.drawSprite(TileBack, t.x, t.y, DrawMode::Alpha, opacity(t.dealAlpha));
    return;
  }
  switch (t.state) {
    case TileState::Hidden:
      p.drawSprite(TileBack, t.x, t.y, DrawMode::Alpha);
      break;
    case TileState::Shown:
      p.drawSprite(faceSprite(game, t.face), t.x, t.y, DrawMode::Alpha);
      break;
    case TileState::Vanishing:
      // The fade advances with the drawing, so it goes on under the pause menu and dialogs.
      p.drawSprite(faceSprite(game, t.face), t.x, t.y, DrawMode::Alpha,
                   opacity(game.play.vanishLevel));
      if (game.play.vanishLevel != 0) game.play.vanishLevel -= VanishStep;
      break;
    case TileState::Gone:
      break;
  }
}

// The front bar keeps its left end and loses picture from the left as time passes, so the part
// shown is always the picture's right end, squeezed to the bar's width.
void fitTimeBar(Game& game) {
  const std::int64_t w = game.play.barWidth;
  if (w < 0) return;  // after a long gap there is no bar left to show
  const std::int64_t full = game.layout.timeBarWidth;
  const Size picture = game.platform.spriteSize(TimeBarFront);
  const std::int64_t x0 = full > 0 ? (full - std::min(w, full)) * picture.w / full : 0;
  game.platform.clipSprite(TimeBarFront, {x0, 0, picture.w - x0, picture.h});
  game.platform.zoomSprite(TimeBarFront, w, game.layout.guiUnit);
}

void switchToResultMusic(Game& game) {
  if (game.settings.music == 0) return;
  stopTrack(game, game.play.musicSlot);
  startTrack(game, ResultMusic);
}

void levelWon(Game& game) {
  finishLevel(game, game.currentLevel);
  game.play.timerRunning = false;
  hoverReset(game, game.menus.levelFinished);
  switchToResultMusic(game);
  game.screenState = LevelFinished;
}

void timeUp(Game& game) {
  PlayState& play = game.play;
  if (play.vanishLevel != NoVanish) {
    // A pair already matched leaves the board, but it does not count: the level is lost.
    game.board.at(play.firstPick).state = TileState::Gone;
    game.board.at(play.secondPick).state = TileState::Gone;
    play.picked = 0;
    play.vanishLevel = NoVanish;
    play.pairSoundPlayed = false;
  }
  play.timerRunning = false;
  hoverReset(game, game.menus.levelFailed);
  game.screenState = LevelFailed;
  switchToResultMusic(game);
}

void pairSound(Game& game, int effect) {
  if (game.play.pairSoundPlayed) return;
  playEffect(game, effect);
  game.play.pairSoundPlayed = true;
}

// Returns true when the last pair left the board.
bool resolvePair(Game& game) {
  PlayState& play = game.play;
  Tile& first = game.board.at(play.firstPick);
  Tile& second = game.board.at(play.secondPick);
  if (first.face != second.face) {
    pairSound(game, MismatchEffect);
    if (game.frameCounter <= MismatchFrames) {
      ++game.frameCounter;
    } else {
      first.state = second.state = TileState::Hidden;
      game.frameCounter = 0;
      play.picked = 0;
      play.pairSoundPlayed = false;
    }
    return false;
  }
  pairSound(game, MatchEffect);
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

void pickTile(Game& game) {
  PlayState& play = game.play;
  Board& board = game.board;
  for (int c = 0; c < board.columns; ++c) {
    for (int r = 0; r < board.rows; ++r) {
      Tile& t = board.at(c, r);
      if (t.state != TileState::Hidden) continue;
      if (!insideOpenRect(t.x, t.y, t.right, t.bottom, game.pointerX, game.pointerY)) continue;
      t.state = TileState::Shown;
      (play.picked == 0 ? play.firstPick : play.secondPick) = TilePos{c, r};
      ++play.picked;
      return;  // tiles never overlap: one click turns one tile
    }
  }
}

}  // namespace

void drawPlayScreen(Game& game) {
  Platform& p = game.platform;
  const Layout& l = game.layout;
  p.drawSprite(PlayBackground, 0, 0, DrawMode::Opaque);
  p.drawSprite(game.play.pausePicture, l.pauseX, l.pauseY, DrawMode::Opaque);
  p.drawSprite(TimeBarBack, l.barX, l.barY, DrawMode::Opaque);
  if (game.play.barWidth >= 0) p.drawSprite(TimeBarFront, l.barX, l.barY, DrawMode::Alpha);
  p.drawSprite(Clock, l.clockX, l.clockY, DrawMode::Alpha);
  for (Tile& t : game.board.tiles) drawTile(game, t);
}

void playStep(Game& game) {
  PlayState& play = game.play;
  if (play.picked == 2 && resolvePair(game)) {
    levelWon(game);
    return;  // a board cleared in the frame the time runs out still counts as won
  }
  play.remainingMs = play.timeLimitMs - (nowMs(game) - play.levelStartMs);
  play.barWidth =
      play.timeLimitMs > 0 ? play.remainingMs * game.layout.timeBarWidth / play.timeLimitMs : 0;
  fitTimeBar(game);
  if (play.barWidth <= game.layout.guiUnit / 4) timeUp(game);
}

void playInput(Game& game, bool click) {
  const bool overPause = overPauseButton(game);
  game.play.pausePicture = overPause ? PauseHovered : PauseIdle;
  if (!click) return;
  if (overPause)
    pauseGame(game, true);
  else if (game.play.picked < 2)
    pickTile(game);
}

void pauseGame(Game& game, bool clickEffect) {
  if (game.screenState != Playing || !game.play.timerRunning) return;
  game.play.pauseStartMs = nowMs(game);
  if (clickEffect) playEffect(game, ClickEffect);
  hoverReset(game, game.menus.inGameMenu);
  game.screenState = InGameMenu;
}

void resumePlay(Game& game) {
  // The time in the menu is not the player's: the level start moves forward by it.
  game.play.levelStartMs += nowMs(game) - game.play.pauseStartMs;
  hoverReset(game, game.menus.inGameMenu);
  game.screenState = Playing;
}

void restartLevel(Game& game) { setUpLevel(game, game.currentLevel, false); }

void abandonLevel(Game& game) {
  game.play.timerRunning = false;
  if (game.settings.music != 0) {
    if (trackPlaying(game, game.play.musicSlot)) stopTrack(game, game.play.musicSlot);
    startTrack(game, MenuMusic);
  }
  enterMainMenu(game);
}

}  // namespace tilvora
