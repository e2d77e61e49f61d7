// language_pack.h -- the language pack (a ZIP archive or a directory of language files), the list
// of languages and the loading of one language into the text table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "i18n/text_table.h"

namespace tilvora {

struct LanguageInfo {
  std::string name;
  std::string id;
  std::string version;
  std::string date;
  std::string author;
  std::string langId;
  std::string software;
  std::vector<std::uint8_t> flag;  // the flag picture's PNG bytes, empty when none
};

struct LanguageListEntry {
  std::string id;
  std::string name;
};

struct Languages {
  HashMap<LanguageInfo> map;  // keyed by display name
  std::vector<LanguageListEntry> list;
  TextTable texts;
};

// LANG up to its first "."; empty when unset.
std::string defaultLanguageId();
bool scanLanguages(Languages& languages, const std::string& path);
bool loadLanguage(Languages& languages, const std::string& path, const std::string& id);
int languageIndex(const Languages& languages, const std::string& id);

}  // namespace tilvora
