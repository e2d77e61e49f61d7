#include "game/board.h"

#include <random>

#include "assets/manifest.h"
#include "game/levels.h"
#include "game/play.h"

namespace tilvora {

namespace {

constexpr std::int64_t FullyShown = 255;
constexpr std::int64_t FadeStep = 5;

// Every deal of a run differs: the generator is seeded once, from the platform's seed (the clock
// and the system's entropy), the first time a board is dealt.
void seedOnce(Dealer& dealer, Host& host) {
  if (dealer.seeded) return;
  const RandomSeed seed = host.randomSeed();
  std::seed_seq seq(seed.begin(), seed.end());
  dealer.random.seed(seq);
  dealer.seeded = true;
}

void shuffle(Dealer& dealer, std::vector<int>& deck) {
  for (std::size_t j = 1; j < deck.size(); ++j) {
    std::uniform_int_distribution<std::size_t> pick(0, j);
    const std::size_t p = pick(dealer.random);
    if (p != j) std::swap(deck[j], deck[p]);
  }
}

std::vector<int> shuffledDeck(Dealer& dealer, Host& host, int tileCount) {
  std::vector<int> deck(static_cast<std::size_t>(tileCount));
  for (int k = 0; k < tileCount; ++k) deck[static_cast<std::size_t>(k)] = k / 2 + 1;
  seedOnce(dealer, host);
  shuffle(dealer, deck);
  shuffle(dealer, deck);
  return deck;
}

void dealBoard(Board& board, Dealer& dealer, Host& host, const Layout& l, const LevelDef& def) {
  const std::int64_t size = l.tileSize;
  const std::int64_t gap = l.tileGap;
  // The gap term is gap x columns - 1, so the board sits about half a gap left of and above
  // the exact centre.
  const std::int64_t originX = l.boardCentreX - (size * def.columns + gap * def.columns - 1) / 2;
  const std::int64_t originY = l.boardCentreY - (size * def.rows + gap * def.rows - 1) / 2;
  const std::vector<int> deck = shuffledDeck(dealer, host, def.tileCount);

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

void resetTimeBar(PlayState& play, Pictures& pictures, const Layout& l) {
  pictures.unclipSprite(slot::TimeBarFront);
  pictures.zoomSprite(slot::TimeBarFront, l.timeBarWidth, l.guiUnit);
  play.barWidth = l.timeBarWidth;
}

}  // namespace

void dealLevel(PlayState& play, Board& board, Dealer& dealer, Host& host, Pictures& pictures,
               const Layout& layout, int level) {
  if (level < 1 || level > LevelCount) level = 1;
  const LevelDef& def = levelDef(level);
  // Without a limit the level keeps its own time, which never runs down.
  const std::int64_t share = play.timeShare == NoTimeLimit ? TimeLimitAsDesigned : play.timeShare;
  play.timeLimitMs = def.timeLimitMs * share / TimeLimitAsDesigned;
  play.remainingMs = play.timeLimitMs;
  play.tilesLeft = def.tileCount;
  play.timerRunning = false;  // it runs again once the last tile has faded in
  dealBoard(board, dealer, host, layout, def);
  resetTimeBar(play, pictures, layout);
  play.musicSlot = def.musicSlot;
  play.picked = 0;
  play.vanishLevel = 255;
  play.pairSoundPlayed = false;
  play.pausePicture = slot::PauseIdle;
}

bool dealingStep(PlayState& play, Board& board, Host& host) {
  if (board.tiles.empty()) return false;
  if (board.tiles.back().dealAlpha >= FullyShown) {
    play.levelStartMs = static_cast<std::int64_t>(host.ticksMs());
    play.remainingMs = play.timeLimitMs;
    play.timerRunning = true;
    return true;
  }
  for (Tile& t : board.tiles) {
    if (t.dealDelay > 0)
      --t.dealDelay;
    else if (t.dealAlpha < FullyShown)
      t.dealAlpha += FadeStep;
  }
  return false;
}

}  // namespace tilvora
