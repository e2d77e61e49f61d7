// board.h -- the tiles of the level being played, the play variables set-up resets, and the
// dealer that shuffles them.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "assets/manifest.h"
#include "base/setting_types.h"

namespace tilvora {

enum class TileState : std::uint8_t { Gone = 0, Hidden = 1, Shown = 2, Vanishing = 3 };

struct Tile {
  int face = 0;  // 1..20, 0 = none
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  TileState state = TileState::Gone;
  std::int64_t dealDelay = 0;
  std::int64_t dealAlpha = 0;
};

struct TilePos {
  int column = 0;
  int row = 0;
};

// Tiles are kept column-major: index = column * rows + row.
struct Board {
  int columns = 0;
  int rows = 0;
  std::vector<Tile> tiles;
  Tile& at(int c, int r) {
    return tiles[static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) +
                 static_cast<std::size_t>(r)];
  }
  Tile& at(TilePos p) { return at(p.column, p.row); }
};

struct PlayState {
  int picked = 0;
  TilePos firstPick;
  TilePos secondPick;
  std::int64_t tilesLeft = 0;
  bool pairSoundPlayed = false;
  std::int64_t vanishLevel = 255;
  bool timerRunning = false;
  std::int64_t levelStartMs = 0;
  std::int64_t remainingMs = 0;
  std::int64_t pauseStartMs = 0;
  std::int64_t timeLimitMs = 0;
  // The share of the level's own time the player has, in percent; NoTimeLimit: no time limit.
  std::int64_t timeShare = TimeLimitAsDesigned;
  int pausePicture =
      slot::PauseIdle;  // the pause button's face: idle, or hovered while the pointer is over it
  int musicSlot = 0;    // the level track; 0 before any level was set up
  std::int64_t barWidth = 0;
  int currentLevel = 1;
};

// The shuffling of the deck: seeded once, the first time a board is dealt.
struct Dealer {
  std::mt19937_64 random;
  bool seeded = false;
};

}  // namespace tilvora
