// Fuzzes language files as the game reads them from a language directory on the fake platform:
// the scan (the "LANGUAGE FILE" group of each file, the list and the flags) and the load of each
// language into the text table (every key of every group). Files in a directory are read as they
// are, so every byte of the INI text reaches the reader (inside a ZIP pack most changes only break
// the checksum). The input holds up to four files separated by a line "--8<--".
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/ini.h"
#include "fake/fake_platform.h"
#include "i18n/language_pack.h"

namespace {

using namespace tilvora;

constexpr const char* Dir = "/game/Tilvora.languages";
constexpr std::string_view Separator = "\n--8<--\n";
const char* const Ids[] = {"en_GB", "de_DE", "fr_FR", "nl_NL"};

void require(bool holds) {
  if (!holds) __builtin_trap();
}

std::vector<std::string_view> split(std::string_view bytes) {
  std::vector<std::string_view> files;
  while (files.size() + 1 < std::size(Ids)) {
    const std::size_t cut = bytes.find(Separator);
    if (cut == std::string_view::npos) break;
    files.push_back(bytes.substr(0, cut));
    bytes.remove_prefix(cut + Separator.size());
  }
  files.push_back(bytes);
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > MaxLanguageFileBytes) return 0;  // a larger file is not read at all
  const std::vector<std::string_view> files =
      split(std::string_view(reinterpret_cast<const char*>(data), size));
  FakePlatform platform;
  platform.putDirectory(Dir);
  for (std::size_t i = 0; i < files.size(); ++i) {
    platform.putFile(std::string(Dir) + "/" + Ids[i] + ".language", files[i]);
    // Every language gets a flag: the first file's bytes, a PNG only when they start like one.
    platform.putFile(std::string(Dir) + "/" + Ids[i] + ".flag", files[0]);
  }

  Languages languages;
  require(scanLanguages(platform, languages, Dir));
  // One list entry per display name; each one names a language that is there.
  require(!languages.list.empty() && languages.list.size() <= files.size());
  for (const LanguageListEntry& entry : languages.list) {
    const LanguageInfo* info = languages.map.find(entry.name);
    require(info != nullptr && info->id == entry.id && info->name == entry.name);
    require(languages.list[static_cast<std::size_t>(languageIndex(languages, entry.id))].id ==
            entry.id);
  }

  for (std::size_t i = 0; i < files.size(); ++i) {
    require(loadLanguage(platform, languages, Dir, Ids[i]));
    // The last value of each key in the file, in group and key order, is its text now.
    std::map<std::string, std::string> last;
    for (const IniGroup& group : parseIni(files[i]).groups())
      for (const IniKey& key : group.keys) last[key.name] = key.value;
    for (const auto& [key, value] : last) require(languages.texts.text(key) == value);
  }
  (void)languages.texts.text("tHelpTEXT");
  return 0;
}
