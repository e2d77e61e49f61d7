// language_pack.h -- the language pack (a ZIP archive or a directory of language files), the list
// of languages and the loading of one language into the text table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/text_table.h"
#include "platform/files.h"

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
  std::size_t leftOut = 0;  // language files not listed because the list was full
  // The player's languages from the environment, best first, when the settings named none.
  std::vector<std::string> wishes;
  // The languages whose missing texts the log has counted already.
  std::set<std::string> missingReported;
};

inline constexpr std::string_view LanguageGroup = "LANGUAGE FILE";
inline constexpr std::string_view LanguageExtension = ".language";
inline constexpr std::string_view FlagExtension = ".flag";
// A language file or a flag larger than these is not read: no honest one comes near.
inline constexpr std::size_t MaxLanguageFileBytes = 1u << 20;
inline constexpr std::size_t MaxFlagBytes = 16000;
// Far beyond any real pack: a pack with more languages lists the first ones found (a language
// whose name is listed already still replaces it), and with more entries or files only this many
// are looked at. Longer names are no language's.
inline constexpr std::size_t MaxListedLanguages = 256;
inline constexpr std::size_t MaxScannedEntries = 16384;
inline constexpr std::size_t MaxEntryNameBytes = 255;

// Fills the map from the pack (a ZIP file) or the directory at path and rebuilds the list; false
// when path is neither a readable ZIP archive nor a directory. Inside a pack only plain entry
// names count (no "/" or ".."), and the first of two entries with the same name wins. Entries
// larger than the limits above are skipped without being read.
bool scanLanguages(Files& files, Languages& languages, const std::string& path);
// The same for a pack already in memory.
bool scanLanguagePack(Files& files, Languages& languages, std::span<const std::uint8_t> pack);
// The same for an archive already open.
void scanLanguageArchive(Languages& languages, ArchiveReader& archive);

// The bytes of language id's file in the pack or directory at path; nothing when the pack, the
// language file or its entry is missing, or the pack is empty.
std::optional<std::vector<std::uint8_t>> readLanguageFile(Files& files, const std::string& path,
                                                          const std::string& id);
// Sets every key of every group of language id into the text table; false when the pack, the
// language file or its entry is missing, or the pack is empty. Ids that could reach outside the
// pack ("/", "..") are refused.
bool loadLanguage(Files& files, Languages& languages, const std::string& path,
                  const std::string& id);
// Sets the texts of one language file's bytes into the table (keys before the first group are
// not texts).
void applyLanguageFile(TextTable& texts, std::string_view bytes);

// The 0-based position of id in the list; 0 when it is not there.
int languageIndex(const Languages& languages, const std::string& id);

}  // namespace tilvora
