// log_header.h -- the header of the log file: the machine, the game, its folders and the
// settings it starts with, line by line as the log reads them.
#pragma once

#include <string>

#include "platform/platform.h"
#include "ui/game_context.h"

namespace tilvora {

std::string formatLogDate(const DateTime& t);  // 2026-12-14--11-48-20

// The operating-system code of the log header from the kernel release.
long long operatingSystemCode(const std::string& kernelRelease);

// The header from the date line to the first "[INITIAL SETTINGS]" line (the language), written
// as the log is created.
void writeHeaderUpToLanguage(Game& game);
// The other "[INITIAL SETTINGS]" lines, written in every run (without a log they are dropped).
void writeRestOfInitialSettings(Game& game);

}  // namespace tilvora
