#include "game/board.h"

#include <random>

#include "assets/audio.h"
#include "core/game.h"
#include "game/gameplay.h"

namespace tilvora {

namespace {

constexpr int TimeBarFront = 87;
constexpr int PauseIdle = 80;
constexpr std::int64_t FullyShown = 255;
constexpr std::int64_t FadeStep = 5;

// Every deal of a run differs: the generator is seeded once, from the platform's seed (the clock
// and the system's entropy), the first time a board is dealt.
void seedOnce(Game& game) {
  if (game.randomSeeded) return;
  const RandomSeed seed = game.platform.randomSeed();
  std::seed_seq seq(seed.begin(), seed.end());
  game.random.seed(seq);
  game.randomSeeded = true;
}

void shuffle(Game& game, std::vector<int>& deck) {
  for (std::size_t j = 1; j < deck.size(); ++j) {
    std::uniform_int_distribution<std::size_t> pick(0, j);
    const std::size_t p = pick(game.random);
    if (p != j) std::swap(deck[j], deck[p]);
  }
}

std::vector<int> shuffledDeck(Game& game, int tileCount) {
  std::vector<int> deck(static_cast<std::size_t>(tileCount));
  for (int k = 0; k < tileCount; ++k) deck[static_cast<std::size_t>(k)] = k / 2 + 1;
  seedOnce(game);
  shuffle(game, deck);
  shuffle(game, deck);
  return deck;
}

void dealBoard(Game& game, const LevelDef& def) {
  const Layout& l = game.layout;
  const std::int64_t size = l.tileSize;
  const std::int64_t gap = l.tileGap;
  // The gap term is TileGap x columns - 1, so the board sits about half a gap left of and above
  // the exact centre.
  const std::int64_t originX = l.boardCentreX - (size * def.columns + gap * def.columns - 1) / 2;
  const std::int64_t originY = l.boardCentreY - (size * def.rows + gap * def.rows - 1) / 2;
  const std::vector<int> deck = shuffledDeck(game, def.tileCount);

  Board& board = game.board;
  board.columns = def.columns;
  board.rows = def.rows;
  board.tiles.assign(static_cast<std::size_t>(def.tileCount), Tile{});
  std::size_t k = 0;
  for (int c = 0; c < def.columns; ++c) {
    for (int r = 0; r < def.rows; ++r, ++k) {
      Tile& t = board.at(c, r);
      t.face = deck[k];
      t.state = TileState::Hidden;
      t.x = originX + (size + gap) * c;
      t.y = originY + (size + gap) * r;
      t.right = t.x + size;
      t.bottom = t.y + size;
      // Tiles fade in column by column, each column from the top.
      t.dealDelay = 2 * static_cast<std::int64_t>(k);
      t.dealAlpha = 0;
    }
  }
}

void resetTimeBar(Game& game) {
  game.platform.unclipSprite(TimeBarFront);
  game.platform.zoomSprite(TimeBarFront, game.layout.timeBarWidth, game.layout.guiUnit);
  game.play.barWidth = game.layout.timeBarWidth;
}

}  // namespace

void setUpLevel(Game& game, int level, bool startMusic) {
  if (level < 1 || level > static_cast<int>(LevelTable.size())) level = 1;
  const LevelDef& def = levelDef(level);
  PlayState& play = game.play;
  play.timeLimitMs = def.timeLimitMs;
  play.remainingMs = def.timeLimitMs;
  play.tilesLeft = def.tileCount;
  play.timerRunning = false;  // it runs again once the last tile has faded in
  dealBoard(game, def);
  resetTimeBar(game);
  play.musicSlot = def.musicSlot;
  if (startMusic && game.settings.music != 0) startTrack(game, def.musicSlot);
  play.picked = 0;
  play.vanishLevel = 255;
  play.pairSoundPlayed = false;
  // Also the mismatch counter: a pair left on show by the last board must not shorten the next.
  game.frameCounter = 0;
  play.pausePicture = PauseIdle;
  game.screenState = Dealing;
}

void dealingStep(Game& game) {
  Board& board = game.board;
  if (board.tiles.empty()) return;
  if (board.tiles.back().dealAlpha >= FullyShown) {
    PlayState& play = game.play;
    play.levelStartMs = static_cast<std::int64_t>(game.platform.ticksMs());
    play.remainingMs = play.timeLimitMs;
    play.timerRunning = true;
    game.screenState = Playing;
    return;
  }
  for (Tile& t : board.tiles) {
    if (t.dealDelay > 0)
      --t.dealDelay;
    else if (t.dealAlpha < FullyShown)
      t.dealAlpha += FadeStep;
  }
}

}  // namespace tilvora
