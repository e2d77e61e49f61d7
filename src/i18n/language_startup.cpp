#include "i18n/language_startup.h"

#include "core/data_dirs.h"
#include "core/game.h"
#include "i18n/language_pack.h"

namespace tilvora {

namespace {

std::string packPath(const Game& game) {
  return packFolder(game.gameDir, game.dataDir) + LanguagePackName;
}

void loadAndLog(Game& game) {
  const std::string& id = game.settings.language;
  bool ok = loadLanguage(game.languages, packPath(game), id);
  game.log.line("Load language (" + id + "):", ok ? "OK" : "FAILED");
}

}  // namespace

void startLanguages(Game& game) {
  Languages& languages = game.languages;
  scanLanguages(languages, packPath(game));

  game.log.writeLogLine("");
  game.log.writeLogLine("[AVAILABLE LANGUAGES]");
  languages.map.forEach(
      [&](const std::string& name, const LanguageInfo&) { game.log.line("Language:", name); });
  game.log.writeLogLine("");
  game.log.writeLogLine("[STARTING GAME]");

  bool known = false;
  languages.map.forEach([&](const std::string&, const LanguageInfo& info) {
    known = known || info.id == game.settings.language;
  });
  if (!known) game.settings.language = FallbackLanguage;

  loadAndLog(game);
  game.languagePos = languageIndex(languages, game.settings.language);
}

bool switchLanguage(Game& game, const std::string& id) {
  if (id == game.settings.language) return false;
  game.settings.language = id;
  loadAndLog(game);
  game.languagePos = languageIndex(game.languages, id);
  return true;
}

}  // namespace tilvora
