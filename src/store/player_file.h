// player_file.h -- reading the start of one of the player's files (settings, progress): the work
// is bounded, and nothing that follows the part read can cost the player the file.
#pragma once

#include <cstddef>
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

}  // namespace tilvora
