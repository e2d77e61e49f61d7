// Fuzzes what a language pack brings in from outside: the ZIP scan, the language file parse and
// the layout of the help text markup.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "i18n/formatted_text.h"
#include "i18n/language_pack.h"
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

  TextPainter painter{
      [](const std::string& s) { return static_cast<i64>(s.size()) * 13; },
      [](i64 x, i64, const std::string& s, Colour) { return x + static_cast<i64>(s.size()) * 13; }};
  layoutFormattedText(painter, 40, 180, 840, 48, help, 1, 2);
  layoutFormattedText(painter, 0, 0, 100, 48, text.substr(0, 4096), 1, 2);
  return 0;
}
