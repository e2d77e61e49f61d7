// folders.h -- the game's folders: the executable's, the player's and the one files are saved
// in, the walk that makes the player's folder, what keeps a folder from being saved in, and the
// leftovers of interrupted writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"

namespace tilvora {

// The directory part of the executable's path, cut after its last "/".
std::string directoryOf(const std::string& path);
// home + ".brackwyn game studio/Tilvora/"; a home longer than one character gets a "/" when it
// lacks one. `home` is HOME, or the password database's home directory when HOME is unset.
std::string userDirFor(const std::string& home);
// HOME when it is not empty, else the password database's entry, else "".
std::string homeDirectory(Host& host);
// Makes the game's own folders (".brackwyn game studio/Tilvora/") inside home where they are
// missing; false, making nothing, when home is empty or is no existing folder.
bool makeUserDir(Files& files, const std::string& home);
// A temporary file unchanged for this long belongs to no running copy of the game: every write
// finishes or fails within seconds.
inline constexpr i64 LeftoverAgeSeconds = 60;
// Removes the temporary files that interrupted writes left in dir (which ends with "/"): those of
// the names `ours` accepts, untouched for LeftoverAgeSeconds. No other name is touched.
void removeLeftoverTemporaries(Files& files, const std::string& dir,
                               const std::function<bool(std::string_view target)>& ours);
// Why nothing can be saved in dir (which ends with "/"): "" when new files can be made there;
// else the system's words, naming the folder on the way that could not be made.
std::string whyCannotSaveIn(Files& files, const std::string& dir);

// A file or directory of that name exists.
bool pathExists(Files& files, const std::string& path);
// Creates every missing directory of path (mode 0700), one "/"-separated part at a time; a part
// that cannot be made does not stop the walk.
void ensureDirectory(Files& files, std::string path);

}  // namespace tilvora
