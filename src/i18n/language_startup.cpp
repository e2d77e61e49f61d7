/*
 * Brings the game's texts from the language pack into the shared Languages object and keeps the
 * caller's `language` at the current id. Start-up scans the pack, settles on an id and loads it; a
 * later switch loads from the pack again without a new scan. Both go through loadAndLog, which has
 * loadOverEnglish fill the text table and logs the outcome.
 */
#include "i18n/language_startup.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "base/ini.h"
#include "i18n/language_choice.h"

namespace tilvora {

namespace {

// The count goes to the log once per language and run: a translator sees how much is left,
// and switching back and forth does not repeat it.
void loadAndLog(Files& files, Languages& languages, Log& log, const std::string& packPath,
                const std::string& id) {
  const LanguageLoad load = loadOverEnglish(files, languages, packPath, id);
  log.line("Load language (" + id + "):", load.ok ? "OK" : "FAILED");
  // A failed load has a missing count of 0, so it is neither logged here nor recorded as reported.
  if (load.missing > 0 && languages.missingReported.insert(id).second)
    log.line("Texts shown in English (" + id + "):", std::to_string(load.missing));
}

std::string_view asText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

LanguageLoad loadOverEnglish(Files& files, Languages& languages, const std::string& packPath,
                             const std::string& id) {
  // The language's own file is read before any text is set, so a failure leaves the table
  // untouched.
  const std::optional<std::vector<std::uint8_t>> own = readLanguageFile(files, packPath, id);
  if (!own) return {};
  const std::optional<std::vector<std::uint8_t>> english =
      id == FallbackLanguage ? std::nullopt : readLanguageFile(files, packPath, FallbackLanguage);
  // Without a separate English file there is nothing to compare with, so the missing count is 0.
  if (!english) {
    applyLanguageFile(languages.texts, asText(*own));
    return {true, 0};
  }
  std::set<std::string> englishTexts;  // the keys English has a text for
  for (const IniGroup& group : parseIni(asText(*english)).groups())
    for (const IniKey& key : group.keys) {
      languages.texts.set(key.name, key.value);
      if (!key.value.empty()) englishTexts.insert(key.name);
    }
  std::set<std::string> translated;
  for (const IniGroup& group : parseIni(asText(*own)).groups())
    for (const IniKey& key : group.keys) {
      // An empty translation is skipped only where English has a text; otherwise the empty value
      // is set.
      if (key.value.empty() && englishTexts.count(key.name)) continue;
      languages.texts.set(key.name, key.value);
      if (!key.value.empty()) translated.insert(key.name);
    }
  // If English has texts for A, B and C, and the language has A, an empty B and an extra D, two
  // are missing: B and C.
  std::size_t missing = 0;
  for (const std::string& key : englishTexts)
    if (translated.count(key) == 0) ++missing;
  return {true, missing};
}

void startLanguages(Files& files, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath) {
  // A failed scan doesn't stop start-up: with no ids found, the fallback is chosen and its load is
  // logged as OK or FAILED.
  scanLanguages(files, languages, packPath);

  log.writeLogLine("");
  log.writeLogLine("[AVAILABLE LANGUAGES]");
  languages.map.forEach(
      [&](const std::string& name, const LanguageInfo&) { log.line("Language:", name); });
  if (languages.leftOut > 0) log.line("Languages left out:", std::to_string(languages.leftOut));
  log.writeLogLine("");
  log.writeLogLine("[STARTING GAME]");

  std::vector<std::string> ids;
  languages.map.forEach(
      [&](const std::string&, const LanguageInfo& info) { ids.push_back(info.id); });
  if (!languages.wishes.empty())
    language = matchLanguage(languages.wishes, ids, FallbackLanguage);
  else if (std::find(ids.begin(), ids.end(), language) == ids.end())
    language = FallbackLanguage;

  loadAndLog(files, languages, log, packPath, language);
}

bool switchLanguage(Files& files, Languages& languages, Log& log, std::string& language,
                    const std::string& packPath, const std::string& id) {
  if (id == language) return false;
  // The id is taken over before the load, so after a failure it stays current while the table
  // keeps the former texts.
  language = id;
  loadAndLog(files, languages, log, packPath, id);
  return true;
}

}  // namespace tilvora
