// The shipped language files: the same keys in every language, only letters the game font has,
// and texts that fit their buttons, titles, rows, dialogs and the help panel.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ini.h"
#include "i18n/formatted_text.h"
#include "i18n/language_pack.h"
#include "platform/sdl_platform.h"

namespace tilvora {
namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = TILVORA_SOURCE_DIR;
// The language files as the build made them from po/.
const fs::path LanguageDir = fs::path(TILVORA_BUILD_DIR) / "languages";
const fs::path FontFile = SourceDir / "data/font/titan-one-latin-400-normal.woff2";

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
    {"sv_SE", "Svenska"}};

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
const std::vector<std::string> FileKeys = {"tLangFileNAME",   "tLangFileVERSION",
                                           "tLangFileDATE",   "tLangFileAUTHOR",
                                           "tLangFileLANGID", "tLangFileSOFTWARE"};

const std::vector<std::string> Captions = {
    "tMenuSTART",         "tMenuSETTINGS",     "tMenuHELP",
    "tMenuCREDITS",       "tMenuQUIT",         "tSettingsOK",
    "tSettingsCANCEL",    "tHelpBACK",         "tCreditsBACK",
    "tQuitYES",           "tQuitNO",           "tInGameRESUME",
    "tInGameRESTART",     "tInGameQUIT",       "tLevelFinishedNEXT",
    "tLevelFinishedMENU", "tLevelFailedRETRY", "tLevelFailedMENU",
    "tCompletedMENU",     "tAccessBACK"};
const std::vector<std::string> Titles = {
    "tMenuTITLE",   "tSettingsTITLE",      "tHelpTITLE",        "tCreditsTITLE",   "tQuitTITLE",
    "tInGameTITLE", "tLevelFinishedTITLE", "tLevelFailedTITLE", "tCompletedTITLE", "tAccessTITLE"};
const std::vector<std::string> Headings = {"tCreditsCODEDESIGN", "tCreditsGFX", "tCreditsMUSIC",
                                           "tCreditsSFX", "tCreditsFONT"};
const std::vector<std::string> ResultTexts = {"tLevelFinishedTEXT", "tLevelFailedTEXT",
                                              "tCompletedTEXT"};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LanguageFile {
  std::string bytes;
  std::map<std::string, std::string> texts;  // every key of every group
  std::vector<std::string> keys;             // in file order, repeats included
};

LanguageFile readLanguage(const std::string& id) {
  LanguageFile file;
  file.bytes = readFile(LanguageDir / (id + ".language"));
  for (const IniGroup& group : parseIni(file.bytes).groups())
    for (const IniKey& key : group.keys) {
      file.texts[key.name] = key.value;
      file.keys.push_back(key.name);
    }
  return file;
}

std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & static_cast<char32_t>(0x7F >> n);
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
      cp = cp << 6 | static_cast<char32_t>(s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Upper case as the settings row shows a language name; the names use Latin-1 letters only.
std::string upper(const std::string& s) {
  std::string out;
  for (char32_t cp : codePoints(s)) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) cp -= 0x20;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

TEST(LanguageFiles, EveryLanguageHasExactlyTheKeysOfEnglish) {
  const LanguageFile english = readLanguage("en_GB");
  std::set<std::string> expected(DisplayKeys.begin(), DisplayKeys.end());
  expected.insert(FileKeys.begin(), FileKeys.end());
  std::set<std::string> englishKeys(english.keys.begin(), english.keys.end());
  ASSERT_EQ(englishKeys, expected);

  for (const auto& [id, name] : Shipped) {
    SCOPED_TRACE(id);
    const LanguageFile file = readLanguage(id);
    ASSERT_TRUE(file.bytes.starts_with("\xEF\xBB\xBF")) << "UTF-8 files start with the mark";
    EXPECT_EQ(std::set<std::string>(file.keys.begin(), file.keys.end()), englishKeys);
    EXPECT_EQ(file.keys.size(), englishKeys.size()) << "a key appears twice";
    for (const std::string& key : DisplayKeys) EXPECT_FALSE(file.texts.at(key).empty()) << key;

    IniFile ini = parseIni(file.bytes);
    ASSERT_TRUE(ini.selectGroup("LANGUAGE FILE"));
    EXPECT_EQ(ini.readText("tLangFileNAME", ""), name);
    EXPECT_EQ(ini.readText("tLangFileSOFTWARE", ""), "Tilvora");
    EXPECT_EQ(ini.readText("tLangFileLANGID", ""), id);
    for (const std::string& key : ResultTexts)
      EXPECT_EQ(std::count(file.texts.at(key).begin(), file.texts.at(key).end(), '|'), 1) << key;
  }
}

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
    ASSERT_GT(info->flag.size(), 24u);
    // The flag's PNG header: 64 x 40.
    EXPECT_EQ(info->flag[19], 64);
    EXPECT_EQ(info->flag[23], 40);
  }
  ASSERT_TRUE(loadLanguage(platform.files(), languages, pack, "de_DE"));
  EXPECT_EQ(languages.texts.text("tQuitNO"), "NEIN");
}

// The game font opened from memory at 96 dpi, one size per font slot.
class GameFont : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(FontFile)) << "the game font is missing: " << FontFile;
    bytes_ = readFile(FontFile);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  void TearDown() override {
    fonts_.clear();
    if (TTF_WasInit()) TTF_Quit();
  }

  TTF_Font* font(int points) {
    auto& slot = fonts_[points];
    if (!slot) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
      slot.reset(TTF_OpenFontDPIRW(rw, 1, points, 96, 96));
    }
    return slot.get();
  }
  i64 width(int points, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font(points), text.c_str(), &w, &h) != 0) return 0;
    return w;
  }

 private:
  struct Closer {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  std::string bytes_;
  std::map<int, std::unique_ptr<TTF_Font, Closer>> fonts_;
};

TEST_F(GameFont, HasAGlyphForEveryCharacterOfEveryText) {
  ASSERT_NE(font(26), nullptr) << TTF_GetError();
  for (const auto& [id, name] : Shipped) {
    for (const auto& [key, text] : readLanguage(id).texts)
      for (char32_t cp : codePoints(text))
        EXPECT_TRUE(TTF_GlyphIsProvided32(font(26), cp))
            << id << " " << key << ": U+" << std::hex << static_cast<unsigned>(cp);
  }
}

TEST_F(GameFont, ShortTextsFitTheirPlaces) {
  struct Place {
    const std::vector<std::string>* keys;
    int points;
    i64 maxWidth;
  };
  const Place places[] = {{&Captions, 30, 290}, {&Titles, 40, 650}, {&Headings, 26, 800}};
  for (const auto& [id, name] : Shipped) {
    const LanguageFile file = readLanguage(id);
    for (const Place& place : places)
      for (const std::string& key : *place.keys)
        EXPECT_LE(width(place.points, file.texts.at(key)), place.maxWidth)
            << id << " " << key << ": " << file.texts.at(key);
    for (const std::string& key : ResultTexts) {
      const std::string& text = file.texts.at(key);
      std::size_t bar = text.find('|');
      for (const std::string& line : {text.substr(0, bar), text.substr(bar + 1)})
        EXPECT_LE(width(50, line), 900) << id << " " << key << ": " << line;
    }
  }
}

TEST_F(GameFont, SettingsRowsKeepLabelAndValueApart) {
  constexpr i64 RowWidth = 920, Gap = 24;
  std::vector<std::string> names;
  for (const auto& [id, name] : Shipped) names.push_back(upper(name));
  for (const auto& [id, name] : Shipped) {
    const LanguageFile file = readLanguage(id);
    auto t = [&](const char* key) { return file.texts.at(key); };
    std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {t("tSettingsLANGUAGE"), names},
        {t("tSettingsMUSIC"), {t("tSettingsON"), t("tSettingsOFF")}},
        {t("tSettingsSOUNDFX"), {t("tSettingsON"), t("tSettingsOFF")}},
        {t("tSettingsSCREENMODE"),
         {t("tSettingsWINDOWED"), t("tSettingsFULLSCREEN"), t("tSettingsBORDERLESS")}},
        {t("tSettingsRESOLUTION"), {"3840x2160"}},
        {t("tSettingsACCESS"), {""}}};
    // The accessibility page's rows, each with every value it shows.
    auto percent = [&](int n) {
      std::string s = t("tAccessPERCENT");
      const std::size_t at = s.find('N');
      return at == std::string::npos ? std::to_string(n) + s : s.replace(at, 1, std::to_string(n));
    };
    const std::vector<std::string> onOff = {t("tSettingsON"), t("tSettingsOFF"), t("tAccessAUTOON"),
                                            t("tAccessAUTOOFF")};
    rows.push_back(
        {t("tAccessTIME"), {percent(100), percent(150), percent(200), t("tAccessNOLIMIT")}});
    rows.push_back({t("tAccessMOTION"), onOff});
    rows.push_back({t("tAccessCONTRAST"), onOff});
    rows.push_back({t("tAccessPOINTER"), {percent(100), percent(150), percent(200)}});
    rows.push_back({t("tAccessEFFECTS"), {percent(100), t("tAccessASMUSIC")}});
    rows.push_back({t("tAccessDESKTOP"), {t("tSettingsON"), t("tSettingsOFF")}});
    for (const auto& [label, values] : rows)
      for (const std::string& value : values)
        EXPECT_LE(width(33, label) + Gap + width(33, value), RowWidth)
            << id << ": " << label << " / " << value;
  }
}

TEST_F(GameFont, HelpTextFitsThePanel) {
  constexpr i64 Left = 40, Top = 180, Right = 840, LineHeight = 48, Bottom = 850;
  const i64 textHeight = TTF_FontHeight(font(26));
  for (const auto& [id, name] : Shipped) {
    // As the help screen draws it: the help, then its line on the effects' volume.
    const LanguageFile file = readLanguage(id);
    const std::string text = file.texts.at("tHelpTEXT") + " n{1} " + file.texts.at("tHelpACCESS");
    i64 lowest = 0, widest = 0;
    TextPainter painter{[&](const std::string& s) { return width(26, s); },
                        [&](i64 x, i64 y, const std::string& s, Colour) {
                          std::string shown = s;
                          while (!shown.empty() && shown.back() == ' ') shown.pop_back();
                          widest = std::max(widest, x + width(26, shown));
                          lowest = std::max(lowest, y + textHeight);
                          return x + width(26, s);
                        }};
    layoutFormattedText(painter, Left, Top, Right, LineHeight, text, 1, 2);
    EXPECT_LE(widest, Right) << id;
    EXPECT_LE(lowest, Bottom) << id;
  }
}

}  // namespace
}  // namespace tilvora
