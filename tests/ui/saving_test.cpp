// saving_test.cpp -- the player's files through whole runs: two copies of the game in one home
// lose nothing of each other's, and a folder or file that cannot be saved to is said once.
#include "ui/saving.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/test_game.h"

namespace tilvora {
namespace {

std::string twelve(const std::string& digits) {
  std::string out;
  for (char d : digits) out += std::string(1, d) + "\n";
  return out;
}

// What one disk holds for both: the files below the home of `from` as they are now, put into
// the home of `to`.
void carryHome(const TestGame& from, TestGame& to) {
  const std::string home = from.home.string() + "/";
  for (const auto& [path, file] : from.fake.files)
    if (path.starts_with(home)) to.fake.putFile(path, file.bytes, file.mode);
}

void quit(TestGame& t) {
  t.game.screen.quitRequested = true;
  t.frame();
  ASSERT_TRUE(t.ended);
  ASSERT_FALSE(t.fatal);
}

std::string scores(const TestGame& t) {
  return t.fake.fileText(t.userDir() / "Tilvora.scores").value_or("(none)");
}
std::string prefs(const TestGame& t) {
  return t.fake.fileText(t.userDir() / "Tilvora.prefs").value_or("(none)");
}

// Copy B waits on the map while copy A finishes levels and the game; A quits, then B. What A won
// stays won, and B's map shows it once B has saved.
TEST(Saving, TwoCopiesInOneHomeKeepEachOthersProgressAndCompletion) {
  TestGameOptions o;
  o.progressFile = twelve("210000000000");
  TestGame a(o), b(o);
  ASSERT_TRUE(b.start());
  ASSERT_TRUE(a.start());
  a.game.progress.finishLevel(2);
  a.game.progress.finishLevel(3);
  a.game.settings.completed = SwitchedOn;
  b.game.settings.musicVolume = 25;  // B's own choice, made later, is the one kept
  quit(a);
  EXPECT_EQ(scores(a), twelve("222100000000"));

  carryHome(a, b);
  quit(b);
  EXPECT_EQ(scores(b), twelve("222100000000"));
  EXPECT_NE(prefs(b).find("Completed = 1\n"), std::string::npos) << prefs(b);
  EXPECT_NE(prefs(b).find("MusicVolume = 25\n"), std::string::npos) << prefs(b);
  EXPECT_EQ(b.game.progress.levelState(3), LevelState::Finished);
  EXPECT_EQ(b.game.progress.levelState(4), LevelState::Open);
  EXPECT_TRUE(b.fake.locksHeld.empty()) << "every save lets its lock go";
  EXPECT_FALSE(b.fake.locksTaken.empty());
  EXPECT_TRUE(b.fake.stderrLines.empty());
}

// A save that cannot have the folder's lock (another copy stopped while holding it) still saves.
TEST(Saving, ABusyLockDoesNotStopTheSave) {
  TestGame t;
  ASSERT_TRUE(t.start());
  t.fake.busyLocks.insert((t.userDir() / "Tilvora.lock").string());
  t.game.progress.finishLevel(1);
  quit(t);
  EXPECT_EQ(scores(t), twelve("210000000000"));
}

// A folder that cannot be made or written: the game plays on, saves nothing and says so once on
// stderr, naming the folder and why.
TEST(Saving, AFolderThatCannotBeMadeIsSaidOnce) {
  const struct {
    const char* name;
    void (*plant)(TestGame&);
    const char* reason;
  } cases[] = {
      {"a file where the studio folder should be",
       [](TestGame& t) { t.fake.putFile(t.home / ".brackwyn game studio", "x"); }, "File exists"},
      {"a file named Tilvora in the studio folder",
       [](TestGame& t) { t.fake.putFile(t.home / ".brackwyn game studio" / "Tilvora", "x"); },
       "File exists"},
      {"a read-only home", [](TestGame& t) { t.fake.setMode(t.home.string(), 0555); },
       "Permission denied"},
      {"a read-only game folder",
       [](TestGame& t) { t.fake.putDirectory(t.userDir().string(), 0500); }, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    c.plant(t);
    ASSERT_TRUE(t.start());
    t.game.progress.finishLevel(1);
    saveProgressOf(t.game);  // as a win does
    quit(t);
    ASSERT_EQ(t.fake.stderrLines.size(), 1u);
    const std::string& line = t.fake.stderrLines[0];
    EXPECT_NE(line.find(t.game.paths.saveTo), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_FALSE(t.fake.exists(t.userDir() / "Tilvora.scores"));
  }
}

// A settings file the player made read-only is not replaced behind their back, and they are told.
TEST(Saving, AFileThatCannotBeReplacedIsSaidOnStderrAndInTheLog) {
  TestGameOptions o;
  o.settingsFile = "\xEF\xBB\xBF\n[Settings]\nMusicVolume = 37\n";
  TestGame t(o);
  t.fake.setMode((t.userDir() / "Tilvora.prefs").string(), 0444);
  ASSERT_TRUE(t.start());
  const std::string log = (t.userDir() / "Tilvora.prefs").string();
  quit(t);
  EXPECT_EQ(prefs(t), o.settingsFile);
  ASSERT_EQ(t.fake.stderrLines.size(), 1u);
  EXPECT_NE(t.fake.stderrLines[0].find(log), std::string::npos) << t.fake.stderrLines[0];
  EXPECT_NE(t.fake.stderrLines[0].find("Permission denied"), std::string::npos);
  EXPECT_NE(t.logText().find("Not saved:\t\t" + log + " (Permission denied)\n"), std::string::npos)
      << t.logText();
  EXPECT_EQ(scores(t), twelve("100000000000")) << "the progress is saved all the same";
}

}  // namespace
}  // namespace tilvora
