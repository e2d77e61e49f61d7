// language_startup.h -- the language steps of start-up (scan, list in the log, choose, load) and
// the switch to another language from the settings screen.
#pragma once

#include <string>

namespace tilvora {

struct Game;

inline constexpr const char* FallbackLanguage = "en_GB";

// Scans "Tilvora.languages" in the data folder (dataDir, else gameDir), logs the available
// languages, falls back to "en_GB" when the settings name no language of the pack, loads the
// language and notes its list position.
void startLanguages(Game& game);

// Makes id the current language and loads it, logging "Load language (id):". Returns true when
// the language changed (the screens must be built again, whether the load worked or not); false
// when id already is the current language and nothing was done.
bool switchLanguage(Game& game, const std::string& id);

}  // namespace tilvora
