// The shipped language files: the same keys in every language, only letters the game font and
// its fallbacks have, and texts that fit their buttons, titles, rows, dialogs and the help panel,
// measured as the game draws them.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "base/ini.h"
#include "i18n/formatted_text.h"
#include "i18n/language_pack.h"
#include "platform/icu_text.h"
#include "platform/sdl_platform.h"

namespace tilvora {
namespace {

namespace fs = std::filesystem;

// The source tree supplies po/LINGUAS and the fonts, the build tree the language files and the
// pack, so these tests need a finished build beside the sources. Both roots come in as macros.
const fs::path SourceDir = TILVORA_SOURCE_DIR;
// The language files as the build made them from po/.
const fs::path LanguageDir = fs::path(TILVORA_BUILD_DIR) / "languages";
// The game's own font. SetUp puts it at index 0, which is what makes it the FontUse::Game font
// there; the manifest's fonts follow as fallbacks.
const fs::path FontFile = SourceDir / "data/font/titan-one-latin-400-normal.woff2";

// Pairs of language id and the name the language gives itself. The id must equal tLangFileLANGID
// and the name tLangFileNAME byte for byte, and the built pack must hold as many languages as
// there are rows, so a new language needs a row here. "Fran\xC3\xA7" is split from "ais" because a
// hex escape takes in all hex digits after it and would swallow the a.
const std::vector<std::pair<std::string, std::string>> Shipped = {
    {"en_GB", "English"},
    {"de_DE", "Deutsch"},
    {"fr_FR",
     "Fran\xC3\xA7"
     "ais"},
    {"es_ES", "Espa\xC3\xB1ol"},
    {"it_IT", "Italiano"},
    {"nl_NL", "Nederlands"},
    {"pt_BR", "Portugu\xC3\xAAs (Brasil)"},
    {"sv_SE", "Svenska"},
    {"pl_PL", "Polski"},
    {"cs_CZ", "Čeština"},
    {"tr_TR", "Türkçe"},
    {"ro_RO", "Română"},
    {"hu_HU", "Magyar"},
    {"da_DK", "Dansk"},
    {"nb_NO", "Norsk bokmål"},
    {"fi_FI", "Suomi"},
    {"pt_PT", "Português (Portugal)"},
    {"ru_RU", "Русский"},
    {"uk_UA", "Українська"},
    {"el_GR", "Ελληνικά"},
    {"ja_JP", "日本語"}};

// Keys with text for the player. Together with FileKeys they must be exactly the keys of the
// English file, so a key added to or dropped from the game's texts has to change here too. Each
// needs a non-empty text in every shipped language.
const std::vector<std::string> DisplayKeys = {"tMenuTITLE",
                                              "tMenuSTART",
                                              "tMenuSETTINGS",
                                              "tMenuHELP",
                                              "tMenuCREDITS",
                                              "tMenuQUIT",
                                              "tSettingsTITLE",
                                              "tSettingsMUSIC",
                                              "tSettingsSOUNDFX",
                                              "tSettingsSCREENMODE",
                                              "tSettingsRESOLUTION",
                                              "tSettingsLANGUAGE",
                                              "tSettingsON",
                                              "tSettingsOFF",
                                              "tSettingsWINDOWED",
                                              "tSettingsFULLSCREEN",
                                              "tSettingsBORDERLESS",
                                              "tSettingsOK",
                                              "tSettingsCANCEL",
                                              "tSettingsACCESS",
                                              "tHelpTITLE",
                                              "tHelpTEXT",
                                              "tHelpACCESS",
                                              "tHelpBACK",
                                              "tAccessTITLE",
                                              "tAccessTIME",
                                              "tAccessNOLIMIT",
                                              "tAccessPERCENT",
                                              "tAccessMOTION",
                                              "tAccessCONTRAST",
                                              "tAccessPOINTER",
                                              "tAccessEFFECTS",
                                              "tAccessASMUSIC",
                                              "tAccessDESKTOP",
                                              "tAccessAUTOON",
                                              "tAccessAUTOOFF",
                                              "tAccessBACK",
                                              "tCreditsTITLE",
                                              "tCreditsCODEDESIGN",
                                              "tCreditsGFX",
                                              "tCreditsMUSIC",
                                              "tCreditsSFX",
                                              "tCreditsFONT",
                                              "tCreditsBACK",
                                              "tQuitTITLE",
                                              "tQuitYES",
                                              "tQuitNO",
                                              "tInGameTITLE",
                                              "tInGameRESUME",
                                              "tInGameRESTART",
                                              "tInGameQUIT",
                                              "tLevelFinishedTITLE",
                                              "tLevelFinishedTEXT",
                                              "tLevelFinishedNEXT",
                                              "tLevelFinishedMENU",
                                              "tLevelFailedTITLE",
                                              "tLevelFailedTEXT",
                                              "tLevelFailedRETRY",
                                              "tLevelFailedMENU",
                                              "tCompletedTITLE",
                                              "tCompletedTEXT",
                                              "tCompletedMENU",
                                              "tErrorERROR",
                                              "tErrorASSET",
                                              "tErrorSUBSYSTEM",
                                              "tErrorSCREEN"};
// Keys that describe the language file itself. They count towards the exact key set but are left
// out of the check for empty texts.
const std::vector<std::string> FileKeys = {"tLangFileNAME",   "tLangFileVERSION",
                                           "tLangFileDATE",   "tLangFileAUTHOR",
                                           "tLangFileLANGID", "tLangFileSOFTWARE"};

// Button captions, measured in CaptionFont against 290 px. A new button's key has to be added here
// as well as to DisplayKeys, or its width goes unchecked.
const std::vector<std::string> Captions = {
    "tMenuSTART",         "tMenuSETTINGS",     "tMenuHELP",
    "tMenuCREDITS",       "tMenuQUIT",         "tSettingsOK",
    "tSettingsCANCEL",    "tHelpBACK",         "tCreditsBACK",
    "tQuitYES",           "tQuitNO",           "tInGameRESUME",
    "tInGameRESTART",     "tInGameQUIT",       "tLevelFinishedNEXT",
    "tLevelFinishedMENU", "tLevelFailedRETRY", "tLevelFailedMENU",
    "tCompletedMENU",     "tAccessBACK"};
// Panel titles, measured in TitleFont against 650 px.
const std::vector<std::string> Titles = {
    "tMenuTITLE",   "tSettingsTITLE",      "tHelpTITLE",        "tCreditsTITLE",   "tQuitTITLE",
    "tInGameTITLE", "tLevelFinishedTITLE", "tLevelFailedTITLE", "tCompletedTITLE", "tAccessTITLE"};
// Credits headings, measured in CreditsFont against 800 px.
const std::vector<std::string> Headings = {"tCreditsCODEDESIGN", "tCreditsGFX", "tCreditsMUSIC",
                                           "tCreditsSFX", "tCreditsFONT"};
// Texts of two lines joined by one '|'. The key test counts the bar, and the width test splits
// there and measures the halves on their own.
const std::vector<std::string> ResultTexts = {"tLevelFinishedTEXT", "tLevelFailedTEXT",
                                              "tCompletedTEXT"};

// Binary mode keeps the bytes as they are on disk, with no line-end translation. A file that
// cannot be opened gives an empty string and no error, so it shows up later as a missing mark or
// missing keys.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three views of one file: a map cannot show that a key was repeated and a list is clumsy for
// lookups, so the tests get both, and the raw bytes for the mark at the start.
struct LanguageFile {
  std::string bytes;
  std::map<std::string, std::string> texts;  // every key of every group
  std::vector<std::string> keys;             // in file order, repeats included
};

// Flattens the groups into one map, so the tests can ask for a key without knowing its group.
// Callers read with at(), which throws on a missing key and so fails the test.
LanguageFile readLanguage(const std::string& id) {
  LanguageFile file;
  file.bytes = readFile(LanguageDir / (id + ".language"));
  for (const IniGroup& group : parseIni(file.bytes).groups())
    for (const IniKey& key : group.keys) {
      // For a repeated key the later value replaces the earlier one, while the list below still
      // grows by one; that difference is how a repeat is found.
      file.texts[key.name] = key.value;
      file.keys.push_back(key.name);
    }
  return file;
}

// Decodes UTF-8 without validating it, so it expects well-formed text. For "\xC3\xA7" the lead
// byte gives n = 2 and 0xC3 & 0x1F = 3, then 3 << 6 | 0x27 = 0xE7, which is U+00E7.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four.
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Shifting 0x7F by n leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
    // three, 0x07 for four.
    char32_t cp = n == 1 ? c : c & static_cast<char32_t>(0x7F >> n);
    // Each following byte adds six bits. The second condition stops at the end of the string when
    // the last sequence is cut short.
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
      cp = cp << 6 | static_cast<char32_t>(s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Every language the build makes: English, and one for each entry of po/LINGUAS (its file is
// named for its full id: de is de_DE.language). An entry without its file is a failure.
std::vector<std::string> builtLanguages() {
  // English is put in by hand and comes first, whatever po/LINGUAS says.
  std::vector<std::string> ids = {"en_GB"};
  std::istringstream linguas(readFile(SourceDir / "po/LINGUAS"));
  for (std::string line; std::getline(linguas, line);) {
    // Cuts a comment off. Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (line.empty()) continue;
    std::string found;
    // An entry matches its full id or the id's language part. The underscore keeps "fi" from
    // matching an id such as fil_PH, while "de" still finds de_DE.
    for (const auto& entry : fs::directory_iterator(LanguageDir)) {
      const std::string id = entry.path().stem().string();
      if (entry.path().extension() == ".language" && (id == line || id.rfind(line + "_", 0) == 0))
        found = id;
    }
    // A missing file is reported but the loop goes on, so one run names all the gaps. The entry is
    // then left out of the result, which keeps the callers from reading a file that is not there.
    EXPECT_FALSE(found.empty()) << "po/LINGUAS names " << line << ", the build made no file of it";
    if (!found.empty()) ids.push_back(found);
  }
  return ids;
}

// English is checked first against the lists above, then serves as the measure for the rest. The
// loop covers en_GB too, so English passes through the same checks of mark, repeats and empty
// texts.
TEST(LanguageFiles, EveryLanguageHasExactlyTheKeysOfEnglish) {
  const LanguageFile english = readLanguage("en_GB");
  std::set<std::string> expected(DisplayKeys.begin(), DisplayKeys.end());
  expected.insert(FileKeys.begin(), FileKeys.end());
  std::set<std::string> englishKeys(english.keys.begin(), english.keys.end());
  // This stops the test, since every later comparison uses englishKeys.
  ASSERT_EQ(englishKeys, expected);

  for (const auto& [id, name] : Shipped) {
    SCOPED_TRACE(id);
    const LanguageFile file = readLanguage(id);
    ASSERT_TRUE(file.bytes.starts_with("\xEF\xBB\xBF")) << "UTF-8 files start with the mark";
    EXPECT_EQ(std::set<std::string>(file.keys.begin(), file.keys.end()), englishKeys);
    // The set comparison above cannot see a repeat: a file with one key twice has the same set but
    // one entry more in the list.
    EXPECT_EQ(file.keys.size(), englishKeys.size()) << "a key appears twice";
    // The two checks above let the test go on, so a missing key gets as far as at() here, which
    // throws.
    for (const std::string& key : DisplayKeys) EXPECT_FALSE(file.texts.at(key).empty()) << key;

    // Parsed again because readLanguage drops the group names; the name, the software and the id
    // have to stand in the LANGUAGE FILE group itself.
    IniFile ini = parseIni(file.bytes);
    ASSERT_TRUE(ini.selectGroup("LANGUAGE FILE"));
    EXPECT_EQ(ini.readText("tLangFileNAME", ""), name);
    EXPECT_EQ(ini.readText("tLangFileSOFTWARE", ""), "Tilvora");
    EXPECT_EQ(ini.readText("tLangFileLANGID", ""), id);
    for (const std::string& key : ResultTexts)
      EXPECT_EQ(std::count(file.texts.at(key).begin(), file.texts.at(key).end(), '|'), 1) << key;
  }
}

// Checks the finished pack from end to end: the same count as Shipped, and each shipped name found
// in the map, leaves no room for an extra or a missing language. The last lines load one language
// to show that texts come out of the pack as well.
TEST(BuiltLanguagePack, HoldsEveryLanguageWithItsFlag) {
  const std::string pack = std::string(TILVORA_BUILD_DIR) + "/Tilvora.languages";
  Languages languages;
  SdlPlatform platform;  // the pack the build made, on disk
  ASSERT_TRUE(scanLanguages(platform.files(), languages, pack));
  ASSERT_EQ(languages.list.size(), Shipped.size());
  for (const auto& [id, name] : Shipped) {
    SCOPED_TRACE(id);
    const LanguageInfo* info = languages.map.find(name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->id, id);
    EXPECT_EQ(info->software, "Tilvora");
    // Needed before indexing. In a PNG the width is at bytes 16 to 19 and the height at 20 to 23,
    // high byte first, so bytes 19 and 23 hold the low bytes of the two sizes.
    ASSERT_GT(info->flag.size(), 24u);
    // The flag's PNG header: 64 x 40.
    EXPECT_EQ(info->flag[19], 64);
    EXPECT_EQ(info->flag[23], 40);
  }
  ASSERT_TRUE(loadLanguage(platform.files(), languages, pack, "de_DE"));
  EXPECT_EQ(languages.texts.text("tQuitNO"), "NEIN");
}

// The game font and its fallbacks as the game draws with them: installed in the pack's order
// into the SDL pictures role, every font slot at its size.
class GameFont : public ::testing::Test {
 protected:
  // Runs before each test: all fonts are installed first, then the slots are created, then the
  // same bytes are opened a second time as chain_. A failed step ends SetUp, and the test body is
  // then skipped.
  void SetUp() override {
    std::vector<fs::path> files = {FontFile};
    for (const char* name : manifest::FallbackFontEntries)
      files.push_back(SourceDir / "data/font" / name);
    for (std::size_t i = 0; i < files.size(); ++i) {
      ASSERT_TRUE(fs::exists(files[i])) << "a font is missing: " << files[i];
      const std::string bytes = readFile(files[i]);
      ASSERT_TRUE(pictures_.installFont(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                        i == 0 ? FontUse::Game : FontUse::Fallback))
          << files[i];
      // The bytes must outlive the fonts in chain_, which read from them. chain_ is filled in a
      // later loop, when bytes_ no longer grows.
      bytes_.push_back(bytes);
    }
    for (const manifest::FontSize& f : manifest::FontSizes)
      ASSERT_TRUE(pictures_.createFont(f.slot, f.points));
    // Each font by itself, to ask which characters it has.
    for (const std::string& b : bytes_) {
      // SDL reads straight from this memory and makes no copy of it.
      SDL_RWops* rw = SDL_RWFromConstMem(b.data(), static_cast<int>(b.size()));
      // The 1 hands rw over to SDL_ttf, which frees it with the font and also when opening fails.
      // Point size and resolution do not matter here, because whether a font has a character does
      // not depend on them.
      chain_.emplace_back(TTF_OpenFontDPIRW(rw, 1, 26, 96, 96));
      ASSERT_NE(chain_.back(), nullptr) << TTF_GetError();
    }
  }
  void TearDown() override {
    // Closes the separately opened fonts through Closer while bytes_ still holds their data.
    chain_.clear();
    pictures_.closeFonts();
  }

  i64 width(int slot, const std::string& text) { return pictures_.measureText(slot, text).w; }
  // "Hg" has a tall letter and one that goes below the line. The result stands for the height of
  // any line in that slot.
  i64 height(int slot) { return pictures_.measureText(slot, "Hg").h; }
  // One font of the chain is enough, so a letter the game font lacks may come from a fallback.
  bool hasGlyph(char32_t cp) {
    return std::any_of(chain_.begin(), chain_.end(),
                       [cp](const auto& f) { return TTF_GlyphIsProvided32(f.get(), cp) != 0; });
  }
  // Capitals and line breaks as the game makes them.
  IcuText rules;

 private:
  // Lets unique_ptr close a font with SDL_ttf's own function instead of delete.
  struct Closer {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  SdlPictures pictures_;
  // Declared before chain_ and so destroyed after it; the fonts there read from these strings.
  // Swapping the two would free the data first.
  std::vector<std::string> bytes_;
  std::vector<std::unique_ptr<TTF_Font, Closer>> chain_;
};

// How far a text runs past its room, for the failure message.
std::string overflow(i64 used, i64 room) {
  // overflow(300, 290) gives "runs 10 px past its 290 px". The number only makes sense when used
  // is larger than room, which is when a failed EXPECT_LE prints it.
  return "runs " + std::to_string(used - room) + " px past its " + std::to_string(room) + " px";
}

// Goes through all keys, the file's own data included, because the language name is drawn on the
// settings page too.
TEST_F(GameFont, EveryCharacterOfEveryLanguageHasAGlyph) {
  for (const std::string& id : builtLanguages()) {
    for (const auto& [key, text] : readLanguage(id).texts)
      for (char32_t cp : codePoints(text))
        EXPECT_TRUE(hasGlyph(cp)) << id << " " << key << ": U+" << std::hex
                                  << static_cast<unsigned>(cp) << " is in no font of the chain";
  }
}

// Buttons, panel titles, credits headings and the result dialogs' two lines, each measured in its
// own font slot against the room the screen's layout gives it.
TEST_F(GameFont, ShortTextsFitTheirPlaces) {
  struct Place {
    const std::vector<std::string>* keys;
    int slot;
    i64 maxWidth;
  };
  // Maximum widths in pixels at the slot's own size; a text exactly as wide as its room still
  // passes.
  const Place places[] = {
      {&Captions, CaptionFont, 290}, {&Titles, TitleFont, 650}, {&Headings, CreditsFont, 800}};
  for (const std::string& id : builtLanguages()) {
    const LanguageFile file = readLanguage(id);
    for (const Place& place : places)
      for (const std::string& key : *place.keys) {
        const i64 w = width(place.slot, file.texts.at(key));
        EXPECT_LE(w, place.maxWidth) << id << " " << key << " \"" << file.texts.at(key) << "\" "
                                     << overflow(w, place.maxWidth);
      }
    for (const std::string& key : ResultTexts) {
      const std::string& text = file.texts.at(key);
      // For "A|B" bar is 1 and the halves are "A" and "B". Without a bar, find gives npos, and
      // npos + 1 wraps to 0, so the whole text is measured twice as one line.
      std::size_t bar = text.find('|');
      for (const std::string& line : {text.substr(0, bar), text.substr(bar + 1)}) {
        const i64 w = width(FinishedFont, line);
        EXPECT_LE(w, 900) << id << " " << key << " \"" << line << "\" " << overflow(w, 900);
      }
    }
  }
}

// A row holds the label, a gap and one value. Every value a row can take is tried with its label,
// since a short "on" says nothing about the longest choice.
TEST_F(GameFont, SettingsRowsKeepLabelAndValueApart) {
  constexpr i64 RowWidth = 920, Gap = 24;
  const std::vector<std::string> ids = builtLanguages();
  // The language row can show any language's name under any language's label, so the names are
  // gathered first and then tried with each label.
  std::vector<std::string> names;
  for (const std::string& id : ids) {
    const LanguageFile file = readLanguage(id);
    // Capitals depend on the language, so each name is raised by the rules of its own id, not
    // those of the language being shown.
    names.push_back(
        rules.upperCase(file.texts.at("tLangFileNAME"), file.texts.at("tLangFileLANGID")));
  }
  for (const std::string& id : ids) {
    const LanguageFile file = readLanguage(id);
    auto t = [&](const char* key) { return file.texts.at(key); };
    std::vector<std::pair<const char*, std::vector<std::string>>> rows = {
        {"tSettingsLANGUAGE", names},
        {"tSettingsMUSIC", {t("tSettingsON"), t("tSettingsOFF")}},
        {"tSettingsSOUNDFX", {t("tSettingsON"), t("tSettingsOFF")}},
        {"tSettingsSCREENMODE",
         {t("tSettingsWINDOWED"), t("tSettingsFULLSCREEN"), t("tSettingsBORDERLESS")}},
        {"tSettingsRESOLUTION", {"3840x2160"}},
        {"tSettingsACCESS", {""}}};
    // The accessibility page's rows, each with every value it shows.
    auto percent = [&](int n) {
      // Puts the number in place of the first N: "N %" becomes "150 %" for 150. A text without an
      // N gets the number in front, so "%" becomes "150%".
      std::string s = t("tAccessPERCENT");
      const std::size_t at = s.find('N');
      return at == std::string::npos ? std::to_string(n) + s : s.replace(at, 1, std::to_string(n));
    };
    // The two automatic states are longer than plain on and off in some languages, so the rows
    // that offer them are measured with all four.
    const std::vector<std::string> onOff = {t("tSettingsON"), t("tSettingsOFF"), t("tAccessAUTOON"),
                                            t("tAccessAUTOOFF")};
    rows.push_back(
        {"tAccessTIME", {percent(100), percent(150), percent(200), t("tAccessNOLIMIT")}});
    rows.push_back({"tAccessMOTION", onOff});
    rows.push_back({"tAccessCONTRAST", onOff});
    rows.push_back({"tAccessPOINTER", {percent(100), percent(150), percent(200)}});
    rows.push_back({"tAccessEFFECTS", {percent(100), t("tAccessASMUSIC")}});
    rows.push_back({"tAccessDESKTOP", {t("tSettingsON"), t("tSettingsOFF")}});
    for (const auto& [label, values] : rows)
      for (const std::string& value : values) {
        // With a label of 500 px and a value of 396 px the sum is 500 + 24 + 396 = 920 and passes;
        // one pixel more fails.
        const i64 w = width(SettingsRowFont, t(label)) + Gap + width(SettingsRowFont, value);
        EXPECT_LE(w, RowWidth) << id << " " << label << " \"" << t(label) << "\" / \"" << value
                               << "\" " << overflow(w, RowWidth);
      }
  }
}

// Runs the game's own text layout with a painter that draws nothing and only notes how far right
// and how far down the pieces reach.
TEST_F(GameFont, HelpTextFitsThePanel) {
  // Pixel positions, not sizes: the text may use x from 40 to 840 and must end at y 850 or above.
  constexpr i64 Left = 40, Top = 180, Right = 840, LineHeight = 48, Bottom = 850;
  const i64 textHeight = height(HelpFont);
  for (const std::string& id : builtLanguages()) {
    // As the help screen draws it: the help, then its line on the effects' volume.
    const LanguageFile file = readLanguage(id);
    const std::string text = file.texts.at("tHelpTEXT") + " n{1} " + file.texts.at("tHelpACCESS");
    // Start again for each language; the drawing callback below raises them through its reference
    // capture.
    i64 lowest = 0, widest = 0;
    TextPainter painter{[&](const std::string& s) { return width(HelpFont, s); },
                        [&](i64 x, i64 y, const std::string& s, Colour) {
                          // Trailing spaces cannot be seen, so they may hang over the right edge
                          // without counting as overflow.
                          std::string shown = s;
                          while (!shown.empty() && shown.back() == ' ') shown.pop_back();
                          widest = std::max(widest, x + width(HelpFont, shown));
                          lowest = std::max(lowest, y + textHeight);
                          // Returns where the next piece starts. The untrimmed text is used here,
                          // or the space between two pieces would be lost and the line would
                          // measure too short.
                          return x + width(HelpFont, s);
                        },
                        [&](const std::string& s) { return rules.lineBreaks(s, id); }};
    layoutFormattedText(painter, Left, Top, Right, LineHeight, text, 1, 2);
    // widest is an x position that already includes Left, so it is compared with Right and not
    // with the 800 px between them.
    EXPECT_LE(widest, Right) << id << " tHelpTEXT " << overflow(widest, Right);
    EXPECT_LE(lowest, Bottom) << id << " tHelpTEXT " << overflow(lowest, Bottom) << " (height)";
  }
}

}  // namespace
}  // namespace tilvora
