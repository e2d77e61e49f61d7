// startup.h -- start-up: the start values, the three directories, the settings, the log file and
// its header, the languages, the subsystems, the font, the sounds and the first screen.
#pragma once

#include <string>

#include "platform/platform.h"
#include "ui/game.h"

namespace tilvora {

// The directory part of the executable's path, cut after its last "/".
std::string directoryOf(const std::string& path);
// home + ".brackwyn game studio/Tilvora/"; a home longer than one character gets a "/" when it
// lacks one. `home` is HOME, or the password database's home directory when HOME is unset.
std::string userDirFor(const std::string& home);
// HOME, else the password database's entry, else "".
std::string homeDirectory(Platform& platform);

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
