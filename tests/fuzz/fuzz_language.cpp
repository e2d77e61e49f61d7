// Fuzzes what a language pack brings in from outside: the ZIP scan, the language file parse and
// the layout of the help text markup, words too wide for a line broken by Unicode's rules.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "i18n/formatted_text.h"
#include "i18n/language_pack.h"
#include "platform/icu_text.h"
#include "platform/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilvora;
  Languages languages;
  // The archive reader both platforms use, without a platform around it.
  if (auto archive = openZip(std::vector<std::uint8_t>(data, data + size)))
    scanLanguageArchive(languages, *archive);
  for (const auto& entry : languages.list) languageIndex(languages, entry.id);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  applyLanguageFile(languages.texts, text);
  const std::string help = languages.texts.text("tHelpTEXT");

  // Unicode's line breaks as the game asks for them, in a language without spaces.
  static IcuText rules;
  TextPainter painter{
      [](const std::string& s) { return static_cast<i64>(s.size()) * 13; },
      [](i64 x, i64, const std::string& s, Colour) { return x + static_cast<i64>(s.size()) * 13; },
      [](const std::string& s) { return rules.lineBreaks(s, "ja_JP"); }};
  layoutFormattedText(painter, 40, 180, 840, 48, help, 1, 2);
  layoutFormattedText(painter, 0, 0, 100, 48, text.substr(0, 4096), 1, 2);
  return 0;
}
