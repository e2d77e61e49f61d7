#include "ui/play_screen.h"

#include <algorithm>

#include "assets/manifest.h"
#include "game/play.h"
#include "ui/saving.h"
#include "ui/screen_table.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

int opacity(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, 255)); }

// Faces count from 1, as the pictures' names do; a face outside the pack's shows its nearest.
SpriteId faceSprite(const LoadedSprites& sprites, int face) {
  const int shown = std::clamp(face, 1, manifest::TileFaceCount);
  return sprites.tileFaces[static_cast<std::size_t>(shown - 1)];
}

// vanishingBefore: the vanishing tiles already drawn in this frame.
void drawTile(Game& game, const Tile& t, int& vanishingBefore) {
  Video& p = game.video;
  // With reduced motion the dealt tiles stand in place at once and a matched pair stays whole
  // until it is removed: the frames they take are the same, only the fading goes.
  const bool still = game.settings.reducedMotion.on();
  if (game.screen.state == ScreenState::Dealing) {
    p.drawSprite(slot::TileBack, t.x, t.y, DrawMode::Alpha, still ? 255 : opacity(t.dealAlpha));
    return;
  }
  switch (t.state) {
    case TileState::Hidden:
      p.drawSprite(slot::TileBack, t.x, t.y, DrawMode::Alpha);
      break;
    case TileState::Shown:
      p.drawSprite(faceSprite(game.sprites, t.face), t.x, t.y, DrawMode::Alpha);
      break;
    case TileState::Vanishing:
      p.drawSprite(faceSprite(game.sprites, t.face), t.x, t.y, DrawMode::Alpha,
                   still ? 255 : opacity(vanishingOpacity(game.play, vanishingBefore++)));
      break;
    case TileState::Gone:
      break;
  }
}

void switchToResultMusic(Game& game) {
  if (!game.settings.music.on()) return;
  game.audio.stopTrack(game.play.musicSlot);
  game.audio.startTrack(ResultMusic);
}

}  // namespace

void setUpLevel(Game& game, int level, bool startMusic) {
  game.play.timeShare = game.settings.timeLimit;
  dealLevel(game.play, game.board, game.dealer, game.host, game.pictures, game.layout, level);
  if (startMusic && game.settings.music.on()) game.audio.startTrack(game.play.musicSlot);
  // Also the mismatch counter: a pair left on show by the last board must not shorten the next.
  game.screen.frameCounter = 0;
  forgetFocus(game.focus, ScreenState::Playing);  // a new board: the top-left tile first
  enterScreen(game, ScreenState::Dealing);
}

void drawPlayScreen(Game& game) {
  AreaVideo& p = game.video;
  const Layout& l = game.layout;
  p.drawOnScreen(slot::PlayBackground, 0, 0, DrawMode::Opaque);
  p.drawSprite(game.play.pausePicture, l.pauseX, l.pauseY, DrawMode::Opaque);
  // A level without a time limit has no time bar.
  if (game.play.timeShare != NoTimeLimit) {
    p.drawSprite(slot::TimeBarBack, l.barX, l.barY, DrawMode::Opaque);
    if (game.play.barWidth >= 0) p.drawSprite(slot::TimeBarFront, l.barX, l.barY, DrawMode::Alpha);
    p.drawSprite(slot::Clock, l.clockX, l.clockY, DrawMode::Alpha);
  }
  int vanishingBefore = 0;
  for (const Tile& t : game.board.tiles) drawTile(game, t, vanishingBefore);
}

void fadeAfterDrawing(Game& game) { fadeDrawnVanishingTiles(game.play, game.board); }

void dealingStep(Game& game) {
  if (tilvora::dealingStep(game.play, game.board, game.host))
    enterScreen(game, ScreenState::Playing);
}

void playingStep(Game& game) {
  if (!game.play.timerRunning) return;
  switch (playStep(game.play, game.board, game.screen.frameCounter, game.audio, game.host,
                   game.pictures, game.layout)) {
    case PlayOutcome::Going:
      break;
    case PlayOutcome::Won:
      game.progress.finishLevel(game.play.currentLevel);
      // Saved at once, so that a crash, a kill or a power cut after the win keeps it.
      saveProgressOf(game);
      enterScreen(game, ScreenState::LevelFinished);
      switchToResultMusic(game);
      break;
    case PlayOutcome::TimeUp:
      enterScreen(game, ScreenState::LevelFailed);
      switchToResultMusic(game);
      break;
  }
}

void playInput(Game& game, Point at, bool click) {
  if (!game.play.timerRunning) return;
  // Evaluated before the click test, so the pause button's hover picture is kept up to date
  // without a click.
  const bool overPause = hoverPauseButton(game.play, game.layout, at.x, at.y);
  if (!click) return;
  if (overPause)
    pauseGame(game, true);
  else
    pickTile(game.play, game.board, at.x, at.y);
}

void pauseGame(Game& game, bool clickEffect) {
  if (game.screen.state != ScreenState::Playing || !game.play.timerRunning) return;
  startPause(game.play, game.host);
  if (clickEffect) game.audio.playEffect(ClickEffect);
  enterScreen(game, ScreenState::InGameMenu);
}

void resumePlay(Game& game) {
  endPause(game.play, game.host);
  // The menu is left idle for the next pause.
  resetButtons(game, screenRow(ScreenState::InGameMenu));
  enterScreen(game, ScreenState::Playing);
}

void boardFocusTargets(const Game& game, const ScreenRow&, FocusTargets& targets) {
  const Layout& l = game.layout;
  targets.push_back({l.pauseX, l.pauseY, l.pauseX + l.guiUnit, l.pauseY + l.guiUnit});
  const Board& board = game.board;
  for (int r = 0; r < board.rows; ++r) {
    for (int c = 0; c < board.columns; ++c) {
      const Tile& t =
          board.tiles[static_cast<std::size_t>(c) * static_cast<std::size_t>(board.rows) +
                      static_cast<std::size_t>(r)];
      targets.push_back({t.x, t.y, t.right, t.bottom, t.state != TileState::Gone, true});
    }
  }
}

int boardFocusStart(const Game&, const FocusTargets& targets) {
  // Starts at 1 to pass over the pause button, which is the answer only when no tile is available.
  for (std::size_t i = 1; i < targets.size(); ++i)
    if (targets[i].available) return static_cast<int>(i);
  return 0;
}

int boardFocusMove(const Game& game, const FocusTargets& targets, int from, Direction direction) {
  const Board& board = game.board;
  // The size test makes sure that the grid arithmetic below stays within the targets.
  const int tiles = board.columns * board.rows;
  // From the pause button the nearest tile in that direction takes the focus.
  if (from < 1 || from > tiles || static_cast<int>(targets.size()) != tiles + 1)
    return nearestInDirection(game, targets, from, direction);
  int dc = 0, dr = 0;
  switch (direction) {
    case Direction::Up:
      dr = -1;
      break;
    case Direction::Down:
      dr = 1;
      break;
    case Direction::Left:
      dc = -1;
      break;
    case Direction::Right:
      dc = 1;
      break;
  }
  // Undoes the row-by-row numbering and takes the first step. With 5 columns, target 8 is column
  // 2, row 1; Right looks at column 3, target 9.
  int c = (from - 1) % board.columns + dc;
  int r = (from - 1) / board.columns + dr;
  for (; c >= 0 && c < board.columns && r >= 0 && r < board.rows; c += dc, r += dr) {
    const int i = 1 + r * board.columns + c;
    if (targets[static_cast<std::size_t>(i)].available) return i;
  }
  // Nothing left in that line: the nearest tile ahead in another row or column, so that the last
  // tiles stay within reach of the arrows (and of a controller, which has no Tab).
  FocusTargets tilesOnly = targets;
  // Keeps the arrows from leaving the tiles for the pause button. It is switched off in a copy
  // rather than removed, so the index found still fits the caller's list.
  tilesOnly[0].available = false;
  return nearestInDirection(game, tilesOnly, from, direction);
}

void restartLevel(Game& game) { setUpLevel(game, game.play.currentLevel, false); }

void abandonLevel(Game& game) {
  game.play.timerRunning = false;
  // With music off neither track is touched, and the main menu opens in silence.
  if (game.settings.music.on()) {
    if (game.audio.trackPlaying(game.play.musicSlot)) game.audio.stopTrack(game.play.musicSlot);
    game.audio.startTrack(MenuMusic);
  }
  enterMainMenu(game);
}

}  // namespace tilvora
