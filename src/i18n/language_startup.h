// language_startup.h -- the language steps of start-up (scan, list in the log, choose, load) and
// the switch to another language from the settings screen.
#pragma once

#include <cstddef>
#include <string>

#include "base/log.h"
#include "i18n/language_pack.h"
#include "platform/files.h"

namespace tilvora {

inline constexpr const char* FallbackLanguage = "en_GB";

// Scans the pack at packPath and logs the available languages. When the settings named no
// language, the player's wishes (languages.wishes) choose one of the pack; otherwise "en_GB"
// stands in when `language` names no language of the pack. Then the language is loaded over the
// English texts, so that a text it lacks shows in English.
void startLanguages(Files& files, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath);

// Makes id the current language and loads it over the English texts, logging
// "Load language (id):". Returns true when
// the language changed (the screens must be built again, whether the load worked or not); false
// when id already is the current language and nothing was done.
[[nodiscard]] bool switchLanguage(Files& files, Languages& languages, Log& log,
                                  std::string& language, const std::string& packPath,
                                  const std::string& id);

// Sets the English texts, then those of language id, into the table; a text that id lacks or
// leaves empty keeps the English one. The result is whether id loaded (the table is untouched
// when not) and how many English texts it lacks.
struct LanguageLoad {
  bool ok = false;
  std::size_t missing = 0;
};
[[nodiscard]] LanguageLoad loadOverEnglish(Files& files, Languages& languages,
                                           const std::string& packPath, const std::string& id);

}  // namespace tilvora
