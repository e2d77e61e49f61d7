// Whole-game tests of start-up: the log, where the settings live, settings out of range, files a
// limit of the system keeps from being read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fake/test_game.h"
#include "support/text_lines.h"

namespace tilvora {
namespace {

// The log is checked in two ways. The opening block must match line by line from the top, while
// the later lines only have to appear in the given order, so other lines may stand between them.
TEST(StartUp, WritesTheLogHeaderAndEveryLoadLineInOrder) {
  TestGame t;
  // The locale's encoding suffix is dropped on the way: "en_GB.UTF-8" here becomes "Language:
  // en_GB" in the settings block and "Load language (en_GB)" further down.
  t.fake.environmentValues["LANG"] = "en_GB.UTF-8";
  ASSERT_TRUE(t.start());
  const auto log = lines(t.logText());
  ASSERT_GT(log.size(), 40u);
  // The log writes folders with a closing slash, so one is added before the comparison.
  const std::string user = t.userDir().string() + "/";
  // These entries are compared by index, so a line added to or removed from the log's header
  // shifts every entry after it. Blank strings are the empty lines between sections and count as
  // lines too.
  const std::vector<std::string> head = {"Tilvora",
                                         t.game.paths.logDate,
                                         "",
                                         "[SYSTEM DETAILS]",
                                         "CPU Name:\t\tFake CPU",
                                         "Total CPU cores:\t\t2",
                                         "Available CPU cores:\t\t2",
                                         "Total physical memory:\t\t1073741824",
                                         "Free physical memory:\t\t536870912",
                                         "Number of desktops:\t\t1",
                                         "Operating system:\t\t2000",
                                         "",
                                         "[GAME DETAILS]",
                                         "Title:\t\tTilvora",
                                         "Family:\t\tGlimmet Games",
                                         "Version:\t\t1.0.0.0",
                                         "Directory:\t\tbrackwyn game studio/Tilvora",
                                         "Bit:\t\t(x64)",
                                         "",
                                         "[CODE SUBSYSTEMS]",
                                         "Language:\t\t2.0",
                                         "Log:\t\t1.2",
                                         "",
                                         "[PATHS]",
                                         "GameDir:\t\t" + t.game.paths.gameDir,
                                         "UserDir:\t\t" + user,
                                         "SaveTo:\t\t" + user,
                                         "",
                                         "[INITIAL SETTINGS]",
                                         "Language:\t\ten_GB",
                                         "GameScreen:\t\tFullscreen",
                                         "Music:\t\tOn",
                                         "ScreenMode:\t\t1",
                                         "",
                                         "[AVAILABLE LANGUAGES]"};
  // Fatal on purpose: the loop below indexes log by head's positions and would read past the end
  // of a shorter log.
  ASSERT_GE(log.size(), head.size());
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(log[i], head[i]) << "line " << i + 1;
  // The platform's local date names the file and stands in its second line.
  EXPECT_EQ(t.game.paths.logDate, "2026-12-14--11-48-20");
  EXPECT_TRUE(t.fake.exists(t.userDir() / "Log 2026-12-14--11-48-20.log"));

  // Gives the index of the first exact match, or -1 when the line is missing. A line that is
  // logged several times is therefore placed by its first appearance alone.
  auto at = [&](const std::string& line) {
    auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  };
  // Matching is case-sensitive, which keeps "ScreenWidth" before the screen is opened apart from
  // "Screenwidth" after it.
  const std::vector<std::string> order = {"[STARTING GAME]",
                                          "Load language (en_GB):\t\tOK",
                                          "InitSprite:\t\tOK",
                                          "InitKeyboard:\t\tOK",
                                          "InitMouse:\t\tOK",
                                          "InitSound:\t\tOK",
                                          "ScreenWidth:\t\t1920",
                                          "ScreenHeight:\t\t1080",
                                          "Load asset (TitanOne-Regular.ttf):\t\tOK",
                                          "Load asset (music0.ogg):\t\tOK",
                                          "Load asset (ui_menu_popup_02.ogg):\t\tOK",
                                          "Opening screen (Fullscreen):\t\tOK",
                                          "Screenwidth:\t\t1920",
                                          "Screenheight:\t\t1080",
                                          "AspectRatio:\t\t3",
                                          "AspectRatio:  16:9",
                                          "Load asset (bgs):\t\tOK",
                                          "Load asset (menuback):\t\tOK",
                                          "Load asset (levelselect):\t\tOK",
                                          "Load asset (ingame):\t\tOK",
                                          "Load asset (shadow.png):\t\tOK",
                                          "Load asset (back.png):\t\tOK",
                                          "Load asset (tiles):\t\tOK",
                                          "TileSize: \t\t138"};
  // Starting at -1 lets a match at index 0 pass, while a missing line, also -1, still fails.
  int previous = -1;
  for (const auto& line : order) {
    const int pos = at(line);
    EXPECT_GT(pos, previous) << line;
    // The maximum keeps one missing line from upsetting the checks after it. With positions 50,
    // -1, 52 the second fails, previous stays 50, and 52 is still compared with the last line
    // found.
    previous = std::max(previous, pos);
  }
  // The order check sees only first appearances, so repeated lines are counted separately.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Load asset (tiles):\t\tOK"), 20);
  EXPECT_EQ(std::count(log.begin(), log.end(), "AspectRatio:  16:9"), 2);
  EXPECT_EQ(log.back(), "TileSize: \t\t138");
}

TEST(StartUp, WithoutSlashLogThereIsNoLogFile) {
  // The switch is matched exactly and by place: lower case does not turn the log on, nor does the
  // right spelling as second argument. The first list names its type in full because the loop
  // deduces the element type from it.
  for (auto args : {std::vector<std::string>{}, {"/log"}, {"-x", "/LOG"}}) {
    TestGameOptions o;
    o.args = args;
    TestGame t(o);
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.logText(), "");
    EXPECT_FALSE(t.game.log.on());
  }
}

// Two starts in one second with /LOG: the second run's log takes the next free name and the
// first run's log stays whole.
TEST(StartUp, ALogNeverReplacesAnotherRunsLog) {
  TestGame t;
  const std::string first = (t.userDir() / "Log 2026-12-14--11-48-20.log").string();
  // The file has to be there before start(), which picks the log's name. The fake's local time is
  // fixed, so both runs want the same name.
  t.fake.putFile(first, "Tilvora\nthe first run\n");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.fake.fileText(first), "Tilvora\nthe first run\n");
  const auto second = t.fake.fileText(t.userDir() / "Log 2026-12-14--11-48-20 (2).log");
  // Stops here if the second log is missing, since the next line dereferences it.
  ASSERT_TRUE(second.has_value());
  // Only the file name gets the " (2)"; the date line inside stays the plain date.
  EXPECT_TRUE(second->starts_with("Tilvora\n2026-12-14--11-48-20\n")) << *second;
  EXPECT_TRUE(t.game.log.on());
}

TEST(StartUp, SettingsBesideTheGameKeepEverythingThere) {
  TestGame t;
  t.fake.environmentValues["LANG"] = "de_DE.UTF-8";
  // A settings file in the game folder, present before start(), is what makes saveTo the game
  // folder. LANG is set to German so that a language taken from it would show up as something
  // other than en_GB.
  t.fake.putFile(t.gameDir / "Tilvora.prefs", "[Settings]\nMusic = 0\n");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.game.paths.saveTo, t.game.paths.gameDir);
  EXPECT_EQ(t.game.settings.music.stored(), 0);
  EXPECT_EQ(t.game.settings.language, "en_GB");  // empty there: not taken from LANG
  // The user folder must not even be created in this mode.
  EXPECT_FALSE(t.fake.exists(t.userDir()));
}

TEST(StartUp, OutOfRangeModeAndSizeFallBackInsteadOfEndingTheGame) {
  TestGameOptions o;
  // Both values are numbers that parse but name no entry: mode 7 ends as Fullscreen and resolution
  // 42 as 1.
  o.settingsFile = "[Settings]\nGameScreen = 7\nResolution = 42\n";
  TestGame t(o);
  ASSERT_TRUE(t.start());
  EXPECT_TRUE(t.fake.screenIsOpen);
  EXPECT_EQ(t.fake.openMode, ScreenMode::Fullscreen);
  EXPECT_EQ(t.game.settings.resolution.value, 1);
  EXPECT_NE(t.logText().find("GameScreen:\t\tFullscreen\n"), std::string::npos);
}

// A file that a limit of the system keeps from being read (too many open files, no memory) fails
// as a damaged one does, with the designed report or fallback, and the real reason goes to stderr
// and, once it is open, to the log.
TEST(StartUp, AFileStoppedByALimitIsReportedWithTheRealReason) {
  const struct {
    const char* name;
    std::string file;  // below the game folder, or in the folder of the settings
    bool inUserDir;
    // The text the fake gives as the reason for the failed read; it is expected back word for word
    // in the messages.
    std::string limit;
    bool fatal;
    bool logged;  // the log is open by then
  } cases[] = {
      {"the data pack, too many open files", "Tilvora.data", false, "Too many open files", true,
       true},
      {"the data pack, no memory", "Tilvora.data", false, "Cannot allocate memory", true, true},
      {"a language, too many files in the system", "Tilvora.languages/en_GB.language", false,
       "Too many open files in system", false, true},
      {"the settings, too many open files", "Tilvora.prefs", true, "Too many open files", false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    // packDir() already ends in a separator, so the name is simply appended. The spelling matters,
    // as the same string is the key of the read limit and part of both expected messages.
    const std::string path =
        c.inUserDir ? (t.userDir() / c.file).string() : t.game.paths.packDir() + c.file;
    if (c.inUserDir) t.fake.putFile(path, "[Settings]\nMusicVolume = 33\n");
    // Set before start(), because all of these files are read during it.
    t.fake.readLimits[path] = c.limit;
    EXPECT_EQ(t.start(), !c.fatal);
    const std::string said = "Tilvora: cannot read " + path + ": " + c.limit;
    // Exactly one report per file: neither silence nor a repeat passes.
    EXPECT_EQ(std::count(t.fake.stderrLines.begin(), t.fake.stderrLines.end(), said), 1)
        << testing::PrintToString(t.fake.stderrLines);
    const auto log = lines(t.logText());
    const std::string line = "Not read (" + c.limit + "):\t\t" + path;
    const auto at = std::find(log.begin(), log.end(), line);
    // The settings are read before the log is open, so their failure must be on stderr and absent
    // from the log.
    EXPECT_EQ(at != log.end(), c.logged);
    if (c.fatal) {
      ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
      EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorASSET"));
      // The unreadable pack shows up at the first asset wanted from it, the font, and nothing is
      // logged after that. back() needs a log with lines in it, so a fatal case added to the table
      // must also be a logged one.
      EXPECT_EQ(log.back(), "Load asset (font):\t\tFAILED");
    } else {
      EXPECT_TRUE(t.fake.messageBoxes.empty());
    }
  }
}

}  // namespace
}  // namespace tilvora
