// language_pack.cpp -- scanning the language pack or directory and loading one language, all
// through the platform's files and archive reader.
#include "i18n/language_pack.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "base/ini.h"

namespace tilvora {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A name that stays inside the pack: no folders, no way up, no absurd length.
bool plainName(std::string_view name) {
  // The ".." test looks anywhere in the name, so "a..b" is refused too, and so is a name with an
  // embedded NUL, where a C path would end early.
  return !name.empty() && name.size() <= MaxEntryNameBytes &&
         name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Only the eight signature bytes are compared, so a damaged picture behind a good signature still
// passes. The size test comes first because memcmp would read past shorter data.
bool isPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= sizeof signature &&
         std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

// Adds the slash only where needed: "packs" and "packs/" both give "packs/de_DE.language", and an
// empty dir leaves the bare name.
std::string inDirectory(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::vector<std::uint8_t>> readFileCapped(Files& files, const std::string& path,
                                                        std::size_t cap) {
  FileBytes file = files.readFile(path, cap);
  if (!file) return std::nullopt;
  return std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end());
}

// The view borrows the vector's bytes, so the vector must outlive it and stay unchanged meanwhile.
std::string_view asText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A file without the "LANGUAGE FILE" group still counts, under an empty display name.
void addLanguage(Languages& languages, const std::string& id, std::string_view bytes) {
  IniFile file = parseIni(bytes);
  LanguageInfo info;
  info.id = id;
  if (file.selectGroup(LanguageGroup)) {
    info.name = file.readText("tLangFileNAME", "");
    info.version = file.readText("tLangFileVERSION", "");
    info.date = file.readText("tLangFileDATE", "");
    info.author = file.readText("tLangFileAUTHOR", "");
    info.langId = file.readText("tLangFileLANGID", "");
    info.software = file.readText("tLangFileSOFTWARE", "");
  }
  // The limit applies to new display names only. With 256 names listed, a file with a new name is
  // counted in leftOut, while one with a listed name still replaces that entry.
  if (languages.map.size() >= MaxListedLanguages && !languages.map.find(info.name)) {
    ++languages.leftOut;
    return;
  }
  // The display name is the key, so of two files with the same name the later one takes over the
  // entry, id included. std::move is only a cast here, so info.name is still whole when it is
  // looked up.
  languages.map[info.name] = std::move(info);
}

// The list is a copy in the map's bucket order, not alphabetical. It has to be rebuilt after the
// last addLanguage and before attachFlags, which walks it.
void rebuildList(Languages& languages) {
  languages.list.clear();
  languages.map.forEach([&](const std::string& name, const LanguageInfo& info) {
    languages.list.push_back({info.id, name});
  });
}

// Flags are kept as PNG bytes only; anything else leaves the language without a flag.
template <typename FlagBytes>
void attachFlags(Languages& languages, FlagBytes&& flagBytes) {
  for (const auto& entry : languages.list) {
    // forEach hands out const values, so the entry is looked up again by name to get one that can
    // be changed.
    LanguageInfo* info = languages.map.find(entry.name);
    if (!info) continue;
    // Clearing first keeps a flag from an earlier scan from staying when this one finds none.
    info->flag.clear();
    std::optional<std::vector<std::uint8_t>> bytes = flagBytes(info->id);
    if (bytes && isPng(*bytes)) info->flag = std::move(*bytes);
  }
}

// Fails only when the directory can't be listed. Files that can't be read are passed over, and a
// directory without languages still counts as scanned.
bool scanDirectory(Files& files, Languages& languages, const std::string& dir) {
  std::optional<std::vector<std::string>> names = files.listDirectory(dir);
  if (!names) return false;
  std::vector<std::string> languageFiles;
  for (std::string& name : *names) {
    // The name must be longer than the extension, or a file called just ".language" would give an
    // empty id.
    if (endsWith(name, LanguageExtension) && name.size() > LanguageExtension.size() &&
        name.size() <= MaxEntryNameBytes)
      languageFiles.push_back(std::move(name));
  }
  // Directory order is whatever the file system gives; sorting makes "last read wins" repeatable.
  std::sort(languageFiles.begin(), languageFiles.end());
  // The cut comes after the sort, so the same files are kept on each scan of an unchanged
  // directory.
  if (languageFiles.size() > MaxScannedEntries) languageFiles.resize(MaxScannedEntries);
  for (const std::string& name : languageFiles) {
    auto bytes = readFileCapped(files, inDirectory(dir, name), MaxLanguageFileBytes);
    if (!bytes) continue;
    addLanguage(languages, name.substr(0, name.size() - LanguageExtension.size()), asText(*bytes));
  }
  rebuildList(languages);
  attachFlags(languages, [&](const std::string& id) -> std::optional<std::vector<std::uint8_t>> {
    if (!plainName(id)) return std::nullopt;
    return readFileCapped(files, inDirectory(dir, id + std::string(FlagExtension)), MaxFlagBytes);
  });
  return true;
}

}  // namespace

// Reads the archive in one forward pass. A flag may stand before or after its language, so flags
// are collected by entry name and attached once the list is complete. When different entries share
// a display name, the later one in the archive takes the place in the map.
void scanLanguageArchive(Languages& languages, ArchiveReader& reader) {
  std::set<std::string> seen;
  std::map<std::string, std::vector<std::uint8_t>> flags;
  std::size_t scanned = 0;
  // Every entry counts towards the limit, also those skipped below, so a pack full of other files
  // still ends the loop.
  while (scanned++ < MaxScannedEntries) {
    const std::optional<ArchiveEntry> entry = reader.next();
    if (!entry) break;
    if (entry->isDirectory || !plainName(entry->name)) continue;
    // The first entry of a name decides, even when it turns out unreadable.
    if (!seen.insert(entry->name).second) continue;
    bool language =
        endsWith(entry->name, LanguageExtension) && entry->name.size() > LanguageExtension.size();
    bool flag = endsWith(entry->name, FlagExtension);
    if (!language && !flag) continue;
    // Flags are never shown: no more are kept than languages can be listed.
    if (flag && flags.size() >= MaxListedLanguages) continue;
    std::size_t cap = language ? MaxLanguageFileBytes : MaxFlagBytes;
    // The size the entry declares is checked before any data is read, and readData gets the same
    // cap for the read itself.
    if (entry->size > static_cast<std::int64_t>(cap)) continue;
    auto data = reader.readData(cap);
    if (!data) continue;
    if (language) {
      addLanguage(languages, entry->name.substr(0, entry->name.size() - LanguageExtension.size()),
                  asText(*data));
    } else {
      flags.emplace(entry->name, std::move(*data));
    }
  }
  rebuildList(languages);
  attachFlags(languages, [&](const std::string& id) -> std::optional<std::vector<std::uint8_t>> {
    // The id is the entry name without ".language", so "de_DE.language" looks for "de_DE.flag".
    auto it = flags.find(id + std::string(FlagExtension));
    if (it == flags.end()) return std::nullopt;
    return it->second;
  });
}

bool scanLanguages(Files& files, Languages& languages, const std::string& path) {
  const PathKind kind = files.pathInfo(path).kind;
  if (kind == PathKind::Directory) return scanDirectory(files, languages, path);
  if (kind != PathKind::File) return false;
  std::unique_ptr<ArchiveReader> archive = files.openArchiveFile(path);
  if (!archive) return false;
  scanLanguageArchive(languages, *archive);
  return true;
}

// The reader exists only during this call, and the languages keep their own copies of what was
// read from it.
bool scanLanguagePack(Files& files, Languages& languages, std::span<const std::uint8_t> pack) {
  std::unique_ptr<ArchiveReader> archive = files.openArchiveBytes(pack);
  if (!archive) return false;
  scanLanguageArchive(languages, *archive);
  return true;
}

// Group names play no part: keys of all groups share one table, and a key that comes twice keeps
// its last value. Empty values are set as well, and keys the file doesn't have keep their present
// text.
void applyLanguageFile(TextTable& texts, std::string_view bytes) {
  for (const IniGroup& group : parseIni(bytes).groups())
    for (const IniKey& key : group.keys) texts.set(key.name, key.value);
}

std::optional<std::vector<std::uint8_t>> readLanguageFile(Files& files, const std::string& path,
                                                          const std::string& id) {
  // The id becomes part of a path or an entry name, so it is checked before either is built.
  if (!plainName(id)) return std::nullopt;
  const std::string entryName = id + std::string(LanguageExtension);
  const PathInfo info = files.pathInfo(path);
  if (info.kind == PathKind::Directory)
    return readFileCapped(files, inDirectory(path, entryName), MaxLanguageFileBytes);
  if (info.kind != PathKind::File || info.size == 0) return std::nullopt;
  std::unique_ptr<ArchiveReader> archive = files.openArchiveFile(path);
  if (!archive) return std::nullopt;
  ArchiveReader& reader = *archive;
  // The bound is the scan's own, so an entry too far back to be listed isn't found here either.
  for (std::size_t scanned = 0; scanned < MaxScannedEntries; ++scanned) {
    const std::optional<ArchiveEntry> entry = reader.next();
    if (!entry) break;
    if (entry->name != entryName) continue;
    // Only the first entry of the name counts, as in the scan.
    if (entry->isDirectory || entry->size > static_cast<std::int64_t>(MaxLanguageFileBytes))
      return std::nullopt;
    return reader.readData(MaxLanguageFileBytes);
  }
  return std::nullopt;
}

// Reads the whole file before setting anything, so a failed read leaves the table as it was. The
// table isn't cleared first: texts this language lacks stay from whatever was loaded before.
bool loadLanguage(Files& files, Languages& languages, const std::string& path,
                  const std::string& id) {
  const std::optional<std::vector<std::uint8_t>> bytes = readLanguageFile(files, path, id);
  if (!bytes) return false;
  applyLanguageFile(languages.texts, asText(*bytes));
  return true;
}

// A result of 0 can mean the first language, an unknown id or an empty list, so the caller must
// check that the list isn't empty before using it as an index.
int languageIndex(const Languages& languages, const std::string& id) {
  for (std::size_t i = 0; i < languages.list.size(); ++i)
    if (languages.list[i].id == id) return static_cast<int>(i);
  return 0;
}

}  // namespace tilvora
