// progress.h -- the Tilvora.scores file: one line per level saying locked, open or finished.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/levels.h"

namespace tilvora {

using LevelStates = std::array<LevelState, 12>;

// A progress file bigger than this is not ours: it is treated as missing.
inline constexpr std::size_t ProgressFileLimit = 64 * 1024;

// Level 1 open, the rest locked: the state of a first run.
LevelStates firstRunProgress();

// Reads twelve lines ("0" locked, "1" open, "2" finished; LF, CRLF or lone CR line ends; missing
// lines are empty). Any other line reads as locked, and a file damaged that way never leaves
// level 1 locked. A well-formed file loads exactly as written.
LevelStates parseProgress(std::string_view bytes);

// Fills states from dir + "Tilvora.scores"; the first-run state and false when it cannot be read.
bool loadProgress(const std::string& dir, LevelStates& states);

// Twelve lines of one digit and a line feed.
std::string formatProgress(const LevelStates& states);

// Writes the file atomically; false (old file untouched) when it cannot be written.
bool saveProgress(const std::string& dir, const LevelStates& states);

}  // namespace tilvora
