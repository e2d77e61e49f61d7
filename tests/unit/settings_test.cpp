// settings_test.cpp -- the Tilvora.prefs file: exact bytes, reading rules, atomic saving.
#include "store/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "store/atomic_file.h"
#include "store/ini.h"

namespace tilvora {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards; dir() ends with "/" like SaveTo.
class SettingsFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "tilvora_settings_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Entries cannot be deleted from a directory without write permission, so it is given back
    // first. The error code keeps a failed clean-up from throwing.
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  std::string dir() const { return root_.string() + "/"; }
  std::string prefsPath() const { return dir() + SettingsFileName; }
  // Any older contents are replaced, and the unnamed stream is closed before the function returns,
  // so a load that follows sees all the bytes.
  void put(const std::string& bytes) const {
    std::ofstream(prefsPath(), std::ios::binary) << bytes;
  }
  std::string slurp(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Directories count as well as files, so a test that puts a directory in the place of the prefs
  // file still expects 1.
  std::size_t fileCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(root_), {}));
  }

  fs::path root_;
};

// Starts from a default Settings and stops before normaliseSettings, so the tests see what was
// read even when it is out of range.
Settings loaded(const std::string& text) {
  Settings s;
  IniFile file = parseIni(text);
  readSettings(s, file);
  return s;
}

// The byte-order mark has a line to itself, and the keys come in a fixed order with LF line ends.
// Only the language is set by the test, so this text also pins the defaults of the other six
// values.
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
    "Completed = 0\n";

TEST_F(SettingsFiles, SavedFileIsByteExactAndReadsBack) {
  Settings s;
  s.language = "en_GB";
  ASSERT_TRUE(saveSettings(s, dir()));
  EXPECT_EQ(slurp(prefsPath()), DefaultFile);
  EXPECT_EQ(fileCount(), 1u) << "no temporary file may be left behind";

  // All seven values differ from those in DefaultFile, so a field that is not saved or not loaded
  // shows up below.
  Settings changed{"fr_FR", 0, 2, 8, 0, 100, 1};
  ASSERT_TRUE(saveSettings(changed, dir()));
  Settings back;
  ASSERT_TRUE(loadSettings(back, dir()));
  EXPECT_EQ(back.language, "fr_FR");
  EXPECT_EQ(back.music, 0);
  EXPECT_EQ(back.gameScreen, 2);
  EXPECT_EQ(back.resolution, 8);
  EXPECT_EQ(back.sounds, 0);
  EXPECT_EQ(back.musicVolume, 100);
  EXPECT_EQ(back.completed, 1);
}

TEST_F(SettingsFiles, MissingOrOversizedFileChangesNothing) {
  Settings s{"de_DE", 0, 2, 3, 0, 10, 1};
  EXPECT_FALSE(loadSettings(s, dir()));
  // The text after the blanks is 20 bytes long, which makes the file exactly one byte too big. Its
  // Music=7 would show in s.music if an oversized file were read in part.
  put(std::string(SettingsFileLimit + 1 - 20, ' ') + "\n[Settings]\nMusic=7\n");
  EXPECT_FALSE(loadSettings(s, dir()));
  EXPECT_EQ(s.language, "de_DE");
  EXPECT_EQ(s.music, 0);
  EXPECT_EQ(s.musicVolume, 10);

  // A settings "file" that is a directory is no file at all.
  fs::remove(prefsPath());
  fs::create_directory(prefsPath());
  EXPECT_FALSE(loadSettings(s, dir()));
}

TEST_F(SettingsFiles, FileAtTheLimitIsRead) {
  const std::string body = "[Settings]\nMusic=0\n";
  // The padding fills the file to exactly the limit. It starts on a new line with a semicolon, so
  // it is one long comment and leaves Music alone.
  put(body + std::string(SettingsFileLimit - body.size(), ';'));
  Settings s;
  ASSERT_TRUE(loadSettings(s, dir()));
  EXPECT_EQ(s.music, 0);
}

// Where a row expects music 1 or volume 60, that is the default standing in for a key that was not
// seen. The first group and the first key of a name win. A number is read up to the text behind
// it, while a value with no number at all gives 0 rather than the default: MusicVolume=abc is 0, a
// missing MusicVolume is 60.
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
    EXPECT_EQ(s.music, c.music);
    EXPECT_EQ(s.musicVolume, c.volume);
  }
}

TEST(SettingsRead, MissingKeysTakeDefaultsButGameScreenKeepsItsValue) {
  // No value here is a default, so each check tells a key that was reset from one that was kept.
  // The file has no [Settings] group, which counts as every key missing.
  Settings s{"xx", 0, 2, 5, 0, 9, 1};
  IniFile file = parseIni("[Other]\nMusic=0\n");
  readSettings(s, file);
  EXPECT_EQ(s.language, "");
  EXPECT_EQ(s.music, 1);
  EXPECT_EQ(s.gameScreen, 2);
  EXPECT_EQ(s.resolution, 1);
  EXPECT_EQ(s.sounds, 1);
  EXPECT_EQ(s.musicVolume, 60);
  EXPECT_EQ(s.completed, 0);
}

TEST(SettingsRead, Latin1LanguageBecomesUtf8) {
  // The single byte E9 becomes the two bytes C3 A9, and the blanks behind the value are dropped.
  EXPECT_EQ(loaded("[Settings]\nLanguage = \xE9t\xE9  \n").language, "\xC3\xA9t\xC3\xA9");
}

// Resolution may be 0 to 8 and falls back to 1; gameScreen may be 0 to 2 and falls back to 0. The
// rows try both ends and the values just beyond them. Each replaced value counts as one fix, so -1
// with 3 gives two and 8 with 2 gives none.
TEST(SettingsNormalise, OutOfRangeValuesAreReplacedAndReported) {
  const struct {
    std::int64_t resolution, gameScreen;
    std::int64_t wantResolution, wantGameScreen;
    std::size_t fixes;
  } cases[] = {
      {0, 0, 0, 0, 0},  {8, 2, 8, 2, 0},  {9, 1, 1, 1, 1},
      {-1, 3, 1, 0, 2}, {4, -1, 4, 0, 1}, {INT32_MAX, INT32_MIN, 1, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resolution << " " << c.gameScreen);
    Settings s;
    s.resolution = c.resolution;
    s.gameScreen = c.gameScreen;
    const std::vector<SettingsFix> fixes = normaliseSettings(s);
    EXPECT_EQ(s.resolution, c.wantResolution);
    EXPECT_EQ(s.gameScreen, c.wantGameScreen);
    ASSERT_EQ(fixes.size(), c.fixes);
    // A fix names its key, the value found and the value used instead. The original is taken from
    // the table row because s has already been changed.
    for (const SettingsFix& f : fixes) {
      EXPECT_EQ(f.used, std::string(f.key) == "Resolution" ? 1 : 0);
      EXPECT_EQ(f.found, std::string(f.key) == "Resolution" ? c.resolution : c.gameScreen);
    }
  }
}

TEST_F(SettingsFiles, FailedSaveLeavesTheOldFileWhole) {
  put("old contents\n");

  // A write that fails half-way (disk full, file size limit) must not cut the old file.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error that saveSettings can report.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  // Sixteen bytes are fewer than the settings need. Only the soft limit is lowered, so the test
  // may raise it again without special rights.
  tiny.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  Settings s;
  s.language = "en_GB";
  const bool saved = saveSettings(s, dir());
  // The limit holds for the whole process, so it is lifted before any check can report, and before
  // the signal gets its old handler back.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(slurp(prefsPath()), "old contents\n");
  EXPECT_EQ(fileCount(), 1u) << "the temporary file must be removed";

  // A directory in the way of the rename.
  fs::remove(prefsPath());
  fs::create_directory(prefsPath());
  EXPECT_FALSE(saveSettings(s, dir()));
  EXPECT_TRUE(fs::is_directory(prefsPath()));
  // The one entry is the directory itself; the file that could not be renamed over it is gone.
  EXPECT_EQ(fileCount(), 1u);

  // A directory that does not exist.
  EXPECT_FALSE(saveSettings(s, dir() + "missing/"));
}

TEST_F(SettingsFiles, UnwritableDirectoryKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  put("old contents\n");
  // The directory can still be listed and entered, but no file can be created in it. The old file
  // keeps its own mode, so a save that wrote straight into it could succeed and fail this test.
  fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
  Settings s;
  EXPECT_FALSE(saveSettings(s, dir()));
  fs::permissions(root_, fs::perms::owner_all);
  EXPECT_EQ(slurp(prefsPath()), "old contents\n");
  EXPECT_EQ(fileCount(), 1u);
}

TEST_F(SettingsFiles, AtomicWriteWorksWithoutADirectoryPart) {
  const fs::path cwd = fs::current_path();
  fs::current_path(root_);
  const bool written = writeFileAtomically("plain.txt", "abc");
  // The working directory belongs to the whole process, so it is put back before an assertion can
  // leave the test.
  fs::current_path(cwd);
  ASSERT_TRUE(written);
  EXPECT_EQ(slurp(dir() + "plain.txt"), "abc");
  // The finished file must be readable by everyone and writable by its owner alone, whatever mode
  // it had while it was being written.
  EXPECT_EQ(fs::status(dir() + "plain.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

}  // namespace
}  // namespace tilvora
