#include "i18n/language_startup.h"

namespace tilvora {

namespace {

void loadAndLog(Platform& platform, Languages& languages, Log& log, const std::string& packPath,
                const std::string& id) {
  const bool ok = loadLanguage(platform, languages, packPath, id);
  log.line("Load language (" + id + "):", ok ? "OK" : "FAILED");
}

}  // namespace

void startLanguages(Platform& platform, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath) {
  scanLanguages(platform, languages, packPath);

  log.writeLogLine("");
  log.writeLogLine("[AVAILABLE LANGUAGES]");
  languages.map.forEach(
      [&](const std::string& name, const LanguageInfo&) { log.line("Language:", name); });
  if (languages.leftOut > 0) log.line("Languages left out:", std::to_string(languages.leftOut));
  log.writeLogLine("");
  log.writeLogLine("[STARTING GAME]");

  bool known = false;
  languages.map.forEach(
      [&](const std::string&, const LanguageInfo& info) { known = known || info.id == language; });
  if (!known) language = FallbackLanguage;

  loadAndLog(platform, languages, log, packPath, language);
}

bool switchLanguage(Platform& platform, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath, const std::string& id) {
  if (id == language) return false;
  language = id;
  loadAndLog(platform, languages, log, packPath, id);
  return true;
}

}  // namespace tilvora
