// levels.h -- the twelve levels, the state of each on the level-select map, and the unlocking
// rule.
#pragma once

#include <array>
#include <cstdint>

namespace tilvora {

enum class LevelState : int { Locked = 0, Open = 1, Finished = 2 };

inline constexpr bool playable(LevelState s) { return s != LevelState::Locked; }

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

inline constexpr int LevelCount = static_cast<int>(LevelTable.size());

inline const LevelDef& levelDef(int level) {
  return LevelTable[static_cast<std::size_t>(level - 1)];
}

// Which levels are locked, open and finished; every level is locked until progress is read.
class Progress {
 public:
  using States = std::array<LevelState, LevelTable.size()>;

  // Levels are numbered 1..12; a number outside reads as locked and is never written.
  [[nodiscard]] LevelState levelState(int level) const;
  void setLevelState(int level, LevelState state);
  [[nodiscard]] const States& states() const { return states_; }
  void setStates(const States& states) { states_ = states; }

  // The last pair of `level` was removed: it becomes finished and a locked next level opens.
  void finishLevel(int level);
  // The first open level (not a finished one), 0 when none is open.
  [[nodiscard]] int firstOpenLevel() const;

 private:
  States states_{};
};

}  // namespace tilvora
