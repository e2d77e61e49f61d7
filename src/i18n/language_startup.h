// language_startup.h -- the language steps of start-up (scan, list in the log, choose, load) and
// the switch to another language from the settings screen.
#pragma once

#include <string>

#include "base/log.h"
#include "i18n/language_pack.h"
#include "platform/files.h"

namespace tilvora {

inline constexpr const char* FallbackLanguage = "en_GB";

// Scans the pack at packPath, logs the available languages, falls back to "en_GB" when
// `language` names no language of the pack, and loads the language.
void startLanguages(Files& files, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath);

// Makes id the current language and loads it, logging "Load language (id):". Returns true when
// the language changed (the screens must be built again, whether the load worked or not); false
// when id already is the current language and nothing was done.
[[nodiscard]] bool switchLanguage(Files& files, Languages& languages, Log& log,
                                  std::string& language, const std::string& packPath,
                                  const std::string& id);

}  // namespace tilvora
