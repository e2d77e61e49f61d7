// Whole-game tests of the player's files around a run: large and unreadable settings and progress,
// a missing or odd home, the leftovers of interrupted saves, and running out of memory.
#include <gtest/gtest.h>

#include <sstream>

#include "fake/test_game.h"
#include "game/stored_levels.h"

namespace tilvora {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

std::string twelve(const std::string& digits) {
  std::string out;
  for (char d : digits) out += std::string(1, d) + "\n";
  return out;
}

// The level states in the game, as the lines of the progress file.
std::string levelLines(const TestGame& t) {
  return formatProgress(storedLevelsOf(t.game.progress));
}

// Runs a few frames into the game and ends it the way a window close does.
void playAndClose(TestGame& t) {
  ASSERT_TRUE(t.start());
  t.frames(3);
  t.fake.quitEvent = true;
  EXPECT_FALSE(t.frame());
  EXPECT_FALSE(t.fatal);
}

// A large file is read from its start; a file that is there but cannot be read is left as it is
// at the end, and the log says so.
TEST(PlayerFiles, LargeFilesAreReadAndUnreadableOnesKept) {
  const std::string prefs = "[Settings]\nMusicVolume = 33\n";
  const struct {
    const char* name;
    const char* file;  // Tilvora.prefs or Tilvora.scores
    std::string bytes;
    unsigned mode;
    std::int64_t volume;  // in the game after start-up
    const char* levels;   // in the game after start-up
    bool keptAsItWas;     // the file is not replaced at the end
  } cases[] = {
      {"settings followed by 2 MiB of comment", "Tilvora.prefs",
       prefs + "; " + std::string(2 << 20, 'x') + "\n", 0644, 33, "100000000000", false},
      {"twelve lines followed by 100 KiB of junk", "Tilvora.scores",
       twelve("222100000000") + std::string(100 << 10, 'j'), 0644, 60, "222100000000", false},
      {"settings nobody may read", "Tilvora.prefs", prefs, 0, 60, "100000000000", true},
      {"progress nobody may read", "Tilvora.scores", twelve("222222222222"), 0200, 60,
       "100000000000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    const std::string path = (t.userDir() / c.file).string();
    t.fake.putFile(path, c.bytes, c.mode);
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.game.settings.musicVolume, c.volume);
    EXPECT_EQ(levelLines(t), twelve(c.levels));
    t.fake.quitEvent = true;
    EXPECT_FALSE(t.frame());
    const std::string after = t.fake.fileText(path).value_or("(no file)");
    const auto log = lines(t.logText());
    const bool logged =
        std::find(log.begin(), log.end(), "Not saved (file unreadable):\t\t" + path) != log.end();
    EXPECT_EQ(logged, c.keptAsItWas);
    if (c.keptAsItWas) {
      EXPECT_EQ(after, c.bytes);
      EXPECT_EQ(t.fake.pathInfo(path).mode, c.mode);
    } else if (std::string(c.file) == "Tilvora.prefs") {
      EXPECT_NE(after.find("MusicVolume = 33\n"), std::string::npos) << "saved with its values";
      EXPECT_EQ(after.find("xxx"), std::string::npos);
    } else {
      EXPECT_EQ(after, twelve(c.levels)) << "saved with its levels";
    }
  }
}

TEST(PlayerFiles, AFolderInThePlaceOfAFileIsLeftAlone) {
  TestGame t;
  t.fake.putDirectory(t.userDir() / "Tilvora.scores");
  playAndClose(t);
  EXPECT_TRUE(t.fake.isDirectory(t.userDir() / "Tilvora.scores"));
  EXPECT_TRUE(t.fake.exists(t.userDir() / "Tilvora.prefs"));
  const auto log = lines(t.logText());
  EXPECT_NE(
      std::find(log.begin(), log.end(),
                "Not saved (file unreadable):\t\t" + (t.userDir() / "Tilvora.scores").string()),
      log.end());
}

// Only the game's own folders are made, and only inside a home that exists; without one the game
// runs and writes nothing anywhere.
TEST(PlayerFiles, TheGameMakesOnlyItsOwnFoldersInsideAnExistingHome) {
  const struct {
    const char* name;
    std::optional<std::string> home;      // HOME; nothing: unset
    std::optional<std::string> password;  // the password database's home
    bool homeIsAFile;
    const char* userDir;  // where the settings go; "" when nothing is saved
  } cases[] = {
      {"an existing home", "/home/ann", "/home/nobody", false, "/home/ann/"},
      {"an empty HOME counts as unset", "", "/home/ann", false, "/home/ann/"},
      {"a HOME that does not exist", "/home/ghost/a/b", "/home/ann", false, ""},
      {"a HOME that is a file", "/home/ann/file", "/home/ann", true, ""},
      {"an empty HOME and no password entry", "", std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    t.fake.putDirectory("/home/ann");
    t.fake.putDirectory("/work");
    t.fake.workingDirectory = "/work";
    if (c.homeIsAFile) t.fake.putFile(*c.home, "a file");
    if (c.home)
      t.fake.environmentValues["HOME"] = *c.home;
    else
      t.fake.environmentValues.erase("HOME");
    t.fake.passwordHomeDir = c.password;
    const auto before = t.fake.directories;
    playAndClose(t);

    std::vector<std::string> made;
    for (const auto& [dir, mode] : t.fake.directories)
      if (!before.count(dir)) made.push_back(dir);
    const std::string userDir = c.userDir;
    if (userDir.empty()) {
      EXPECT_EQ(made, std::vector<std::string>{});
      EXPECT_EQ(t.fake.namesIn("/work"), std::vector<std::string>{});
      EXPECT_FALSE(t.game.paths.saving);
    } else {
      EXPECT_EQ(made, (std::vector<std::string>{userDir + ".brackwyn game studio",
                                                userDir + ".brackwyn game studio/Tilvora"}));
      EXPECT_TRUE(t.fake.exists(userDir + ".brackwyn game studio/Tilvora/Tilvora.prefs"));
    }
    if (c.homeIsAFile) {
      EXPECT_EQ(t.fake.fileText(*c.home), "a file");
    }
  }
}

// Only names of exactly the pattern of an interrupted save's or screenshot's temporary files are
// removed at start-up, and only once no running copy of the game can still be writing them.
TEST(PlayerFiles, LeftoversOfInterruptedSavesAreRemovedAtStartUp) {
  TestGame t;
  const std::vector<std::string> leftovers = {
      ".Tilvora.prefs.a1B2c3", ".Tilvora.scores.ZZZZZZ", ".Tilvora.scores.000000",
      ".Tilvora 31-12-2026 17-06-52.bmp.Ab12Cd", ".Tilvora 01-01-2027 00-00-00.bmp.zzzzzz"};
  const std::vector<std::string> others = {".Tilvora.prefs.a1B2c",
                                           ".Tilvora.prefs.a1B2c3d",
                                           ".Tilvora.prefs.a1B-c3",
                                           "Tilvora.prefs.a1B2c3",
                                           ".Tilvora.prefsXa1B2c3",
                                           ".Tilvora.data.a1B2c3",
                                           ".tilvora.scores.a1B2c3",
                                           ".Tilvora 31-12-2026 17-06-52.png.Ab12Cd",
                                           ".Other 31-12-2026 17-06-52.bmp.Ab12Cd",
                                           "Tilvora 31-12-2026 17-06-52.bmp",
                                           "notes.txt"};
  // Written moments ago: another copy of the game may be about to rename them.
  const std::vector<std::string> fresh = {".Tilvora.prefs.FrEsH1",
                                          ".Tilvora 31-12-2026 17-06-53.bmp.FrEsH1"};
  for (const std::string& name : leftovers) t.fake.putFile(t.userDir() / name, "half");
  for (const std::string& name : others) t.fake.putFile(t.userDir() / name, "mine");
  for (const std::string& name : leftovers)
    t.fake.files[t.userDir() / name].secondsSinceChange = 61;
  for (const std::string& name : others) t.fake.files[t.userDir() / name].secondsSinceChange = 61;
  for (const std::string& name : fresh) {
    t.fake.putFile(t.userDir() / name, "being written");
    t.fake.files[t.userDir() / name].secondsSinceChange = 59;
  }
  ASSERT_TRUE(t.start());
  for (const std::string& name : fresh)
    EXPECT_EQ(t.fake.fileText(t.userDir() / name), "being written") << name;
  for (const std::string& name : leftovers) EXPECT_FALSE(t.fake.exists(t.userDir() / name)) << name;
  for (const std::string& name : others)
    EXPECT_EQ(t.fake.fileText(t.userDir() / name), "mine") << name;
}

// Running out of memory is a fatal report like the others: logged, shown, nothing saved.
TEST(PlayerFiles, RunningOutOfMemoryEndsWithAReportAndSavesNothing) {
  const struct {
    const char* name;
    std::string file;  // reading it fails to allocate
    bool screenWasOpen;
  } cases[] = {
      {"loading the language", "/game/Tilvora.languages/en_GB.language", false},
      {"reading the progress", "/home/player/.brackwyn game studio/Tilvora/Tilvora.scores", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    t.fake.putFile(t.userDir() / "Tilvora.prefs", "[Settings]\nLanguage = en_GB\n");
    t.fake.putFile(t.userDir() / "Tilvora.scores", twelve("222000000000"));
    t.fake.exhaustMemoryOn = c.file;
    EXPECT_FALSE(t.start());
    EXPECT_TRUE(t.fatal);
    EXPECT_EQ(t.fake.screenOpens > 0, c.screenWasOpen);
    EXPECT_FALSE(t.fake.screenIsOpen) << "the box must not hide behind a full screen";
    ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
    EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorSUBSYSTEM") + "  : Memory");
    EXPECT_EQ(lines(t.logText()).back(), "Memory:\t\tFAILED");
    EXPECT_TRUE(t.fake.shutDown);
    EXPECT_EQ(t.fake.fileText(t.userDir() / "Tilvora.prefs"), "[Settings]\nLanguage = en_GB\n");
    EXPECT_EQ(t.fake.fileText(t.userDir() / "Tilvora.scores"), twelve("222000000000"));
  }
}

}  // namespace
}  // namespace tilvora
