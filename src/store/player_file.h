// player_file.h -- reading the start of one of the player's files (settings, progress): the work
// is bounded, and nothing that follows the part read can cost the player the file; and saving one
// under a lock, folded into what another copy of the game saved there meanwhile.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/files.h"

namespace tilvora {

// How the load of one of the player's files went: read, or why not.
struct FileLoad {
  ReadFailure failure = ReadFailure::None;
  explicit operator bool() const { return failure == ReadFailure::None; }
  // Something is there that could not be read (no permission, a folder, a device): the end of
  // the game must leave it as it is instead of saving over it.
  [[nodiscard]] bool mustBeKept() const {
    return failure != ReadFailure::None && failure != ReadFailure::Missing;
  }
};

// The whole lines among the first maxBytes bytes of the file (a line the limit cuts is left
// out), or why there are none.
FileBytes readPlayerFile(Files& files, const std::string& path, std::size_t maxBytes);

// Held by every copy of the game that saves into a folder, from reading what is there to the
// rename of the new file; gone again once the save is over.
inline constexpr const char* LockFileName = "Tilvora.lock";
// How long a save waits for another copy's save to end before it goes on without the lock.
inline constexpr int LockWaitMs = 2000;

// How a save of one of the player's files went.
struct PlayerFileSave {
  FileLoad onDisk;    // the read of what the file held just before
  WriteResult write;  // the write; not tried when the file had to be kept
  [[nodiscard]] bool kept() const { return onDisk.mustBeKept(); }
  explicit operator bool() const { return !kept() && static_cast<bool>(write); }
};

// Saves dir + name: under the folder's lock, reads what the file holds now (as readPlayerFile
// does) and, when that worked, hands it to mergeOnDisk, then writes bytes() atomically. A file that
// is there but cannot be read is the player's and stays as it is.
PlayerFileSave savePlayerFile(Files& files, const std::string& dir, const std::string& name,
                              std::size_t maxBytes,
                              const std::function<void(const std::string&)>& mergeOnDisk,
                              const std::function<std::string()>& bytes);

}  // namespace tilvora
