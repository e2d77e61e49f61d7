// startup.h -- start-up: the start values, the three directories, the settings, the log file and
// its header, the languages, the subsystems, the font, the sounds and the first screen.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/game.h"

namespace tilvora {

// The directory part of the executable's path, cut after its last "/".
std::string directoryOf(const std::string& path);
// home + ".brackwyn game studio/Tilvora/"; a home longer than one character gets a "/" when it
// lacks one. `home` is HOME, or the password database's home directory when HOME is unset.
std::string userDirFor(const std::string& home);
// HOME when it is not empty, else the password database's entry, else "".
std::string homeDirectory(Platform& platform);
// Makes the game's own folders (".brackwyn game studio/Tilvora/") inside home where they are
// missing; false, making nothing, when home is empty or is no existing folder.
bool makeUserDir(Platform& platform, const std::string& home);
// Removes the temporary files that interrupted atomic writes of these files (plain names) left in
// dir, which ends with "/"; no other name is touched.
void removeLeftoverTemporaries(Platform& platform, const std::string& dir,
                               const std::vector<std::string>& targets);

// A file or directory of that name exists.
bool pathExists(Platform& platform, const std::string& path);
// Creates every missing directory of path (mode 0700), one "/"-separated part at a time; a part
// that cannot be made does not stop the walk.
void ensureDirectory(Platform& platform, std::string path);

std::string formatLogDate(const DateTime& t);  // 2026-12-14--11-48-20

// The operating-system code of the log header from the kernel release.
long long operatingSystemCode(const std::string& kernelRelease);

// Runs every start-up step up to the main loop; game.paths.gameDir and game.paths.args must be
// set.
// Fatal failures throw FatalExit after their report.
void startUp(Game& game);

}  // namespace tilvora
