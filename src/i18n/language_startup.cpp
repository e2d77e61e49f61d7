/*
 * Scans the pack, logs what was found, settles on a language id and loads its texts. The scan must
 * come first, because the choice is checked against the map it fills. A failed scan or load is not
 * fatal here: a failed load is logged as FAILED and the caller carries on.
 */
#include "i18n/language_startup.h"

namespace tilvora {

namespace {

void loadAndLog(Files& files, Languages& languages, Log& log, const std::string& packPath,
                const std::string& id) {
  const bool ok = loadLanguage(files, languages, packPath, id);
  log.line("Load language (" + id + "):", ok ? "OK" : "FAILED");
}

}  // namespace

void startLanguages(Files& files, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath) {
  scanLanguages(files, languages, packPath);

  log.writeLogLine("");
  log.writeLogLine("[AVAILABLE LANGUAGES]");
  languages.map.forEach(
      [&](const std::string& name, const LanguageInfo&) { log.line("Language:", name); });
  if (languages.leftOut > 0) log.line("Languages left out:", std::to_string(languages.leftOut));
  log.writeLogLine("");
  log.writeLogLine("[STARTING GAME]");

  // The map is keyed by display name, so finding an id means visiting each entry.
  bool known = false;
  languages.map.forEach(
      [&](const std::string&, const LanguageInfo& info) { known = known || info.id == language; });
  if (!known) language = FallbackLanguage;

  loadAndLog(files, languages, log, packPath, language);
}

bool switchLanguage(Files& files, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath, const std::string& id) {
  if (id == language) return false;
  // Set before loading, and kept even when the load fails.
  language = id;
  loadAndLog(files, languages, log, packPath, id);
  return true;
}

}  // namespace tilvora
