// settings_test.cpp -- the Tilvora.prefs file: exact bytes, reading rules, atomic saving.
#include "store/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/ini.h"
#include "fake/fake_platform.h"

namespace tilvora {
namespace {

// A save directory in the fake's memory; dir() ends with "/" like SaveTo. How the real disk
// replaces files is pinned to the fake by the platform contract tests.
class SettingsFiles : public testing::Test {
 protected:
  void SetUp() override { platform_.putDirectory(dir()); }
  std::string dir() const { return "/save/"; }
  std::string prefsPath() const { return dir() + SettingsFileName; }
  void put(const std::string& bytes) { platform_.putFile(prefsPath(), bytes); }
  std::string slurp(const std::string& path) const {
    return platform_.fileText(path).value_or("(no file)");
  }
  std::size_t fileCount() const { return platform_.namesIn(dir()).size(); }

  FakePlatform platform_;
};

Settings loaded(const std::string& text) {
  Settings s;
  IniFile file = parseIni(text);
  readSettings(s, file);
  return s;
}

constexpr const char* DefaultFile =
    "\xEF\xBB\xBF\n"
    "; Tilvora Preferences\n"
    "[Settings]\n"
    "Language = en_GB\n"
    "Music = 1\n"
    "GameScreen = 0\n"
    "Resolution = 1\n"
    "Sounds = 1\n"
    "MusicVolume = 60\n"
    "Completed = 0\n"
    "TimeLimit = 100\n"
    "ReducedMotion = 0\n"
    "HighContrast = 0\n"
    "PointerSize = 100\n"
    "FollowDesktop = 1\n";

TEST_F(SettingsFiles, SavedFileIsByteExactAndReadsBack) {
  Settings s;
  s.language = "en_GB";
  ASSERT_TRUE(saveSettings(platform_, s, dir()));
  EXPECT_EQ(slurp(prefsPath()), DefaultFile);
  EXPECT_EQ(fileCount(), 1u) << "no temporary file may be left behind";

  Settings changed{"fr_FR", SwitchedOff, ScreenMode::Borderless, WindowSizeIndex{8}, SwitchedOff,
                   100,     SwitchedOn};
  ASSERT_TRUE(saveSettings(platform_, changed, dir()));
  Settings back;
  ASSERT_TRUE(loadSettings(platform_, back, dir()));
  EXPECT_EQ(back.language, "fr_FR");
  EXPECT_EQ(back.music.stored(), 0);
  EXPECT_EQ(back.gameScreen, ScreenMode::Borderless);
  EXPECT_EQ(back.resolution.value, 8);
  EXPECT_EQ(back.sounds.stored(), 0);
  EXPECT_EQ(back.musicVolume, 100);
  EXPECT_EQ(back.completed.stored(), 1);
}

TEST_F(SettingsFiles, MissingOrUnreadableFileChangesNothing) {
  Settings s{"de_DE", SwitchedOff, ScreenMode::Borderless, WindowSizeIndex{3}, SwitchedOff,
             10,      SwitchedOn};
  const FileLoad missing = loadSettings(platform_, s, dir());
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.mustBeKept()) << "nothing there to keep";

  // There, but no permission to read it, or a directory of that name: no file to read, and
  // something of the player's that the end of the game must leave alone.
  put("[Settings]\nMusic=1\n");
  platform_.setMode(prefsPath(), 0200);
  const FileLoad unreadable = loadSettings(platform_, s, dir());
  EXPECT_FALSE(unreadable);
  EXPECT_TRUE(unreadable.mustBeKept());
  platform_.files.erase(prefsPath());
  platform_.putDirectory(prefsPath());
  const FileLoad folder = loadSettings(platform_, s, dir());
  EXPECT_FALSE(folder);
  EXPECT_TRUE(folder.mustBeKept());
  EXPECT_EQ(s.language, "de_DE");
  EXPECT_EQ(s.music.stored(), 0);
  EXPECT_EQ(s.musicVolume, 10);
}

// Only the start of a large file is read, and its whole lines are the file: what follows the
// settings never costs the player their settings.
TEST_F(SettingsFiles, ALargeFileIsReadFromItsStart) {
  const std::string body = "[Settings]\nMusic=0\n";
  const struct {
    const char* name;
    std::string bytes;
    std::int64_t volume;
  } cases[] = {
      {"settings, then more than the limit of comment",
       body + "MusicVolume=33\n; " + std::string(2 * SettingsFileLimit, 'x') + "\n", 33},
      {"a line the limit cuts is not read",
       body + std::string(SettingsFileLimit - body.size() - 5, ';') + "\nMusicVolume=33\n", 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.bytes);
    Settings s;
    ASSERT_TRUE(loadSettings(platform_, s, dir()));
    EXPECT_EQ(s.music.stored(), 0);
    EXPECT_EQ(s.musicVolume, c.volume);
  }
}

TEST_F(SettingsFiles, FileAtTheLimitIsRead) {
  const std::string body = "[Settings]\nMusic=0\n";
  put(body + std::string(SettingsFileLimit - body.size(), ';'));
  Settings s;
  ASSERT_TRUE(loadSettings(platform_, s, dir()));
  EXPECT_EQ(s.music.stored(), 0);
}

TEST(SettingsRead, HandEditedFilesReadAsTheGameExpects) {
  const struct {
    const char* name;
    const char* text;
    std::int64_t music;
    std::int64_t volume;
  } cases[] = {
      {"lower case, no spaces", "[Settings]\nmusic=0\n", 0, 60},
      {"blanks everywhere", "[settings]\n \t MUSIC \t=\t 0 \t\n", 0, 60},
      {"trailing text", "[Settings]\nMusic = 0 please\n", 0, 60},
      {"second group ignored", "[Settings]\nMusic=1\n[Settings]\nMusic=0\nMusicVolume=5\n", 1, 60},
      {"second key ignored", "[Settings]\nMusic=0\nMusic=1\n", 0, 60},
      {"keys before the group unseen", "Music=0\nMusicVolume=5\n[Settings]\n", 1, 60},
      {"not a number reads 0", "[Settings]\nMusicVolume=abc\n", 1, 0},
      {"CRLF line ends", "[Settings]\r\nMusic=0\r\nMusicVolume=33\r\n", 0, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings s = loaded(c.text);
    EXPECT_EQ(s.music.stored(), c.music);
    EXPECT_EQ(s.musicVolume, c.volume);
  }
}

TEST(SettingsRead, MissingKeysTakeDefaultsButGameScreenKeepsItsValue) {
  Settings s{"xx", SwitchedOff, ScreenMode::Borderless, WindowSizeIndex{5}, SwitchedOff,
             9,    SwitchedOn};
  IniFile file = parseIni("[Other]\nMusic=0\n");
  readSettings(s, file);
  EXPECT_EQ(s.language, "");
  EXPECT_EQ(s.music.stored(), 1);
  EXPECT_EQ(s.gameScreen, ScreenMode::Borderless);
  EXPECT_EQ(s.resolution.value, 1);
  EXPECT_EQ(s.sounds.stored(), 1);
  EXPECT_EQ(s.musicVolume, 60);
  EXPECT_EQ(s.completed.stored(), 0);
}

// The code reads names (on, off, a screen mode, a window size), but a hand-edited number the game
// never writes itself goes back to the file as it came.
TEST(SettingsRead, HandEditedNumbersAreWrittenBackUnchanged) {
  const std::string body =
      "Language = en_GB\n"
      "Music = 5\n"
      "GameScreen = 7\n"
      "Resolution = -3\n"
      "Sounds = -1\n"
      "MusicVolume = 250\n"
      "Completed = 2\n";
  const Settings s = loaded("[Settings]\n" + body);
  const std::string added =
      "TimeLimit = 100\nReducedMotion = 0\nHighContrast = 0\nPointerSize = 100\nFollowDesktop = "
      "1\n";
  EXPECT_TRUE(s.music.on());
  EXPECT_TRUE(s.sounds.on());
  EXPECT_TRUE(s.completed.on());
  EXPECT_FALSE(knownScreenMode(s.gameScreen));
  EXPECT_FALSE(s.resolution.inList());
  EXPECT_EQ(settingsFileBytes(s),
            "\xEF\xBB\xBF\n; Tilvora Preferences\n[Settings]\n" + body + added);
}

TEST(SettingsRead, Latin1LanguageBecomesUtf8) {
  EXPECT_EQ(loaded("[Settings]\nLanguage = \xE9t\xE9  \n").language, "\xC3\xA9t\xC3\xA9");
}

TEST(SettingsNormalise, OutOfRangeValuesAreReplaced) {
  const struct {
    std::int64_t resolution, gameScreen;
    std::int64_t wantResolution, wantGameScreen;
  } cases[] = {
      {0, 0, 0, 0},  {8, 2, 8, 2},  {9, 1, 1, 1},
      {-1, 3, 1, 0}, {4, -1, 4, 0}, {INT32_MAX, INT32_MIN, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resolution << " " << c.gameScreen);
    Settings s;
    s.resolution = WindowSizeIndex{c.resolution};
    s.gameScreen = static_cast<ScreenMode>(c.gameScreen);
    normaliseSettings(s);
    EXPECT_EQ(s.resolution.value, c.wantResolution);
    EXPECT_EQ(static_cast<std::int64_t>(s.gameScreen), c.wantGameScreen);
  }
}

// The accessibility page's settings: a hand-edited value outside the listed ones reads as the
// default (the effects volume as its nearest step), and an older file without them as the
// defaults; the effects volume is written only once it is set.
TEST(SettingsNormalise, AccessibilityValuesOutsideTheirListsAreMended) {
  const struct {
    const char* line;
    SettingId id;
    std::int64_t want;
  } cases[] = {
      {"TimeLimit = 150", SettingId::TimeLimit, 150},
      {"TimeLimit = 0", SettingId::TimeLimit, 0},
      {"TimeLimit = 175", SettingId::TimeLimit, 100},
      {"TimeLimit = -5", SettingId::TimeLimit, 100},
      {"ReducedMotion = 1", SettingId::ReducedMotion, 1},
      {"ReducedMotion = 2", SettingId::ReducedMotion, 0},
      {"HighContrast = -1", SettingId::HighContrast, 0},
      {"PointerSize = 200", SettingId::PointerSize, 200},
      {"PointerSize = 120", SettingId::PointerSize, 100},
      {"EffectsVolume = 30", SettingId::EffectsVolume, 30},
      {"EffectsVolume = 55", SettingId::EffectsVolume, 60},
      {"EffectsVolume = 250", SettingId::EffectsVolume, 100},
      {"EffectsVolume = -7", SettingId::EffectsVolume, 0},
      {"FollowDesktop = 0", SettingId::FollowDesktop, 0},
      {"FollowDesktop = 5", SettingId::FollowDesktop, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Settings s = loaded(std::string("[Settings]\n") + c.line + "\n");
    normaliseSettings(s);
    EXPECT_EQ(settingDef(c.id).number(s), c.want);
  }
  Settings old = loaded(
      "[Settings]\nLanguage = en_GB\nMusic = 1\nGameScreen = 0\nResolution = 1\nSounds = 1\n"
      "MusicVolume = 60\nCompleted = 0\n");
  normaliseSettings(old);
  const Settings defaults;
  for (const SettingDef& def : SettingsTable) {
    if (def.accessRow > 0) {
      EXPECT_EQ(def.number(old), def.number(defaults)) << def.key;
    }
  }
  EXPECT_EQ(old.effectsLevel(), old.musicVolume);

  Settings set;
  set.effectsVolume = 30;
  set.musicVolume = 80;
  EXPECT_EQ(set.effectsLevel(), 30);
  const std::string bytes = settingsFileBytes(set);
  EXPECT_NE(bytes.find("PointerSize = 100\nEffectsVolume = 30\nFollowDesktop = 1\n"),
            std::string::npos)
      << bytes;
}

TEST_F(SettingsFiles, FailedSaveLeavesTheOldFileWhole) {
  put("old contents\n");

  // A write that fails half-way (disk full, file size limit) must not cut the old file.
  platform_.fileSizeLimit = 16;
  Settings s;
  s.language = "en_GB";
  const bool saved = static_cast<bool>(saveSettings(platform_, s, dir()));
  platform_.fileSizeLimit.reset();
  EXPECT_FALSE(saved);
  EXPECT_EQ(slurp(prefsPath()), "old contents\n");
  EXPECT_EQ(fileCount(), 1u) << "the temporary file must be removed";

  // A rename that fails at the last step.
  platform_.failRename = true;
  EXPECT_FALSE(saveSettings(platform_, s, dir()));
  platform_.failRename = false;
  EXPECT_EQ(slurp(prefsPath()), "old contents\n");

  // A directory in the way of the rename.
  platform_.files.erase(prefsPath());
  platform_.putDirectory(prefsPath());
  EXPECT_FALSE(saveSettings(platform_, s, dir()));
  EXPECT_TRUE(platform_.isDirectory(prefsPath()));
  EXPECT_EQ(fileCount(), 1u);

  // A directory that does not exist.
  EXPECT_FALSE(saveSettings(platform_, s, dir() + "missing/"));
}

TEST_F(SettingsFiles, UnwritableDirectoryKeepsTheOldFile) {
  put("old contents\n");
  platform_.setMode(dir(), 0500);
  Settings s;
  EXPECT_FALSE(saveSettings(platform_, s, dir()));
  platform_.setMode(dir(), 0700);
  EXPECT_EQ(slurp(prefsPath()), "old contents\n");
  EXPECT_EQ(fileCount(), 1u);
}

}  // namespace
}  // namespace tilvora

namespace tilvora {
namespace {

// The table is the one description of the settings: the file's order, one key each, the log
// header's places and the settings screen's rows without gaps or twins, a caption for every row.
TEST(SettingsTable, DescribesEverySettingOnceAndInOrder) {
  std::set<std::string> keys;
  std::vector<int> rows;
  std::vector<int> logPlaces;
  for (std::size_t i = 0; i < SettingsTable.size(); ++i) {
    const SettingDef& def = SettingsTable[i];
    SCOPED_TRACE(def.key);
    EXPECT_EQ(static_cast<std::size_t>(def.id), i) << "in the order of SettingId";
    EXPECT_TRUE(keys.insert(def.key).second) << "one key each";
    EXPECT_EQ(def.kind == SettingKind::Text, def.text != nullptr);
    EXPECT_EQ(def.kind != SettingKind::Text, def.number && def.setNumber);
    if (def.screenRow > 0) {
      rows.push_back(def.screenRow);
      EXPECT_NE(def.captionKey, nullptr);
    }
    if (def.logPlace > 0) {
      logPlaces.push_back(def.logPlace);
      EXPECT_NE(def.logLabel, nullptr);
    }
  }
  std::sort(rows.begin(), rows.end());
  std::sort(logPlaces.begin(), logPlaces.end());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], static_cast<int>(i) + 1);
  for (std::size_t i = 0; i < logPlaces.size(); ++i)
    EXPECT_EQ(logPlaces[i], static_cast<int>(i) + 1);
  EXPECT_EQ(static_cast<int>(rows.size()), SettingsScreenRowCount);
  EXPECT_EQ(std::string(settingOfRow(1).key), "Language");
}

// Every row's number goes through the table both ways, whatever its kind.
TEST(SettingsTable, NumbersReadBackThroughTheirAccessors) {
  Settings s;
  for (const SettingDef& def : SettingsTable) {
    if (def.kind == SettingKind::Text) continue;
    SCOPED_TRACE(def.key);
    def.setNumber(s, 7);
    EXPECT_EQ(def.number(s), 7);
    EXPECT_EQ(storedText(def, s), "7");
  }
  EXPECT_EQ(s.musicVolume, 7);
  EXPECT_EQ(s.resolution.value, 7);
  EXPECT_EQ(s.completed.stored(), 7);
}

}  // namespace
}  // namespace tilvora
