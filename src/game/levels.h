// levels.h -- the twelve levels, their states and the unlocking rule.
#pragma once

#include <array>
#include <cstdint>

namespace tilvora {

// A level's state is the sprite slot of its level-select button, so the picture and the
// playable test read one value.
enum class LevelState : int { Locked = 83, Open = 84, Finished = 85 };

inline bool playable(LevelState s) { return static_cast<int>(s) >= 84; }

struct LevelDef {
  int columns;
  int rows;
  int tileCount;
  int pairs;
  std::int64_t timeLimitMs;
  int musicSlot;
};

inline constexpr std::array<LevelDef, 12> LevelTable = {{
    {4, 2, 8, 4, 100000, 1},
    {4, 3, 12, 6, 120000, 2},
    {4, 4, 16, 8, 140000, 3},
    {5, 4, 20, 10, 160000, 1},
    {6, 4, 24, 12, 200000, 2},
    {6, 4, 24, 12, 180000, 3},
    {6, 5, 30, 15, 240000, 1},
    {6, 5, 30, 15, 220000, 2},
    {8, 4, 32, 16, 280000, 3},
    {8, 4, 32, 16, 260000, 1},
    {8, 5, 40, 20, 320000, 2},
    {8, 5, 40, 20, 300000, 3},
}};

inline const LevelDef& levelDef(int level) { return LevelTable[static_cast<std::size_t>(level - 1)]; }

}  // namespace tilvora
