// progress.h -- the Tilvora.scores file: one line per level saying locked, open or finished.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "store/player_file.h"

namespace tilvora {

// What one line of the progress file says about its level, as the digit the line holds. The
// game maps these to its own level states.
enum class StoredLevel : char { Locked = '0', Open = '1', Finished = '2' };

inline constexpr const char* ProgressFileName = "Tilvora.scores";
inline constexpr std::size_t StoredLevelCount = 12;
using StoredLevels = std::array<StoredLevel, StoredLevelCount>;

// Only this much of a progress file's start is read: far more than twelve lines need, so that
// whatever follows them never decides how they are read.
inline constexpr std::size_t ProgressFileLimit = std::size_t{64} * 1024;

// Level 1 open, the rest locked: the state of a first run.
StoredLevels firstRunProgress();

// Reads twelve lines ("0" locked, "1" open, "2" finished; LF, CRLF or lone CR line ends; missing
// lines are empty). Any other line reads as locked. Level 1 is always at least open, whatever the
// file says; apart from that a well-formed file loads exactly as written.
StoredLevels parseProgress(std::string_view bytes);

// Level by level the further of the two: finished over open over locked.
StoredLevels furtherProgress(const StoredLevels& a, const StoredLevels& b);

// Fills levels from dir + "Tilvora.scores"; the first-run state and false when there is no file or
// it cannot be read, saying which.
FileLoad loadProgress(Files& files, const std::string& dir, StoredLevels& levels);

// Twelve lines of one digit and a line feed.
std::string formatProgress(const StoredLevels& levels);

// Saves levels folded with what the file holds now (another copy of the game may have saved
// since this one read it), so that progress only ever grows; levels becomes what was written. The
// write is atomic; a failed one leaves the old file untouched.
PlayerFileSave saveProgress(Files& files, const std::string& dir, StoredLevels& levels);

}  // namespace tilvora
