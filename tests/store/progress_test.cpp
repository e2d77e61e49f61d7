// progress_test.cpp -- the Tilvora.scores file: line ends, damaged files, saving.
#include "store/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "fake/fake_platform.h"
#include "game/stored_levels.h"

namespace tilvora {
namespace {

// Checks the progress file from its text up to its handling on disk. The parse and format tests
// work on strings alone, comparing twelve-level tables with files built by lines(), while the
// ProgressFiles tests load and save through a FakePlatform held in memory. In the file a locked
// level is 0, an open one 1 and a finished one 2, and these short names keep a table of twelve
// levels on one row.
constexpr StoredLevel L = StoredLevel::Locked;
constexpr StoredLevel O = StoredLevel::Open;
constexpr StoredLevel F = StoredLevel::Finished;

// Puts each character on its own line with the given end, so "221" with "\r\n" becomes
// "2\r\n2\r\n1\r\n". Characters that are not digits pass through as well, which lets a test plant
// a damaged line.
std::string lines(const std::string& digits, const std::string& end) {
  std::string out;
  for (char d : digits) out += std::string(1, d) + end;
  return out;
}

TEST(ProgressParse, FilesLoadAsWritten) {
  const StoredLevels twoFinished{F, F, O, L, L, L, L, L, L, L, L, L};
  const StoredLevels allFinished{F, F, F, F, F, F, F, F, F, F, F, F};
  const struct {
    const char* name;
    std::string bytes;
    StoredLevels expected;
  } cases[] = {
      {"LF", lines("221000000000", "\n"), twoFinished},
      {"CRLF", lines("221000000000", "\r\n"), twoFinished},
      {"lone CR", lines("221000000000", "\r"), twoFinished},
      {"no final line end", "2\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0", twoFinished},
      {"all finished", lines("222222222222", "\n"), allFinished},
      {"extra lines ignored", lines("221000000000", "\n") + "2\n2\n", twoFinished},
      // Level 1 is always there to be played, even where a file locks it.
      {"twelve locked lines", lines("000000000000", "\n"),
       StoredLevels{O, L, L, L, L, L, L, L, L, L, L, L}},
      {"level 1 locked, later ones open", lines("012000000000", "\r\n"),
       StoredLevels{O, O, F, L, L, L, L, L, L, L, L, L}},
  };
  // In the last case 0, 1, 2 loads as open, open, finished: only the first level is raised from
  // locked, and the rest stay as the file has them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseProgress(c.bytes), c.expected);
  }
}

TEST(ProgressParse, DamagedLinesAreLockedAndLevelOneStaysPlayable) {
  const StoredLevels first = firstRunProgress();
  // A bad line still takes its place, so later levels do not shift: "2", an empty line and "2"
  // give finished, locked, finished. Missing lines count as locked. A byte-order mark spoils the
  // first line only, which is why level 1 comes out open and not finished. In "1\r\n\r2\n" the CR
  // LF is one line end and the lone CR another, leaving line two empty and the 2 on line three.
  const struct {
    const char* name;
    std::string bytes;
    StoredLevels expected;
  } cases[] = {
      {"empty file", "", first},
      {"short file", "2\n1\n", StoredLevels{F, O, L, L, L, L, L, L, L, L, L, L}},
      {"garbage", "hello\nworld\n\x01\xff\n", first},
      {"spaces around a digit", " 2\n2 \n1\n", StoredLevels{O, L, O, L, L, L, L, L, L, L, L, L}},
      {"byte-order mark", "\xEF\xBB\xBF" + lines("222222222222", "\n"),
       StoredLevels{O, F, F, F, F, F, F, F, F, F, F, F}},
      {"empty line in the middle", "2\n\n2\n", StoredLevels{F, L, F, L, L, L, L, L, L, L, L, L}},
      {"bad line, level 1 finished", "2\n9\n", StoredLevels{F, L, L, L, L, L, L, L, L, L, L, L}},
      {"CR LF CR counts two line ends", "1\r\n\r2\n",
       StoredLevels{O, L, F, L, L, L, L, L, L, L, L, L}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseProgress(c.bytes), c.expected);
  }
}

TEST(ProgressFormat, WritesTwelveDigitLines) {
  EXPECT_EQ(formatProgress(firstRunProgress()), lines("100000000000", "\n"));
  EXPECT_EQ(formatProgress({F, F, O, L, L, L, L, L, L, L, L, F}), lines("221000000002", "\n"));
  StoredLevels odd = firstRunProgress();
  odd[5] = static_cast<StoredLevel>(7);  // never a state; still one valid digit
  // Twelve digits and twelve line ends make 24 bytes, so the odd value has not widened its line.
  EXPECT_EQ(formatProgress(odd).size(), 24u);
  EXPECT_EQ(parseProgress(formatProgress(odd))[5], L);
}

// The game's level states and the file's digits map one to one; anything else is saved locked.
TEST(ProgressFormat, LevelStatesMapToTheirDigits) {
  const struct {
    LevelState state;
    StoredLevel stored;
  } pairs[] = {{LevelState::Locked, L}, {LevelState::Open, O}, {LevelState::Finished, F}};
  // Checked in both directions, so a state that is saved and loaded again comes back the same.
  for (const auto& p : pairs) {
    EXPECT_EQ(storedLevelOf(p.state), p.stored);
    EXPECT_EQ(levelStateOf(p.stored), p.state);
  }
  EXPECT_EQ(storedLevelOf(static_cast<LevelState>(0)), L);
}

// A save directory in the fake's memory.
class ProgressFiles : public testing::Test {
 protected:
  void SetUp() override { platform_.putDirectory(dir()); }
  // Ends in a slash because file names are appended to it directly.
  std::string dir() const { return "/save/"; }
  std::string slurp() const {
    // The placeholder text makes a missing file show up as a readable mismatch in the comparisons.
    return platform_.fileText(dir() + "Tilvora.scores").value_or("(no file)");
  }
  FakePlatform platform_;
};

TEST_F(ProgressFiles, MissingFileGivesTheFirstRunAndSavingWritesIt) {
  // Starts with every level finished, so the test can see that a failed load overwrites the
  // caller's states with the first-run ones instead of leaving them alone.
  StoredLevels states{F, F, F, F, F, F, F, F, F, F, F, F};
  EXPECT_FALSE(loadProgress(platform_, dir(), states));
  EXPECT_EQ(states, firstRunProgress());
  ASSERT_TRUE(saveProgress(platform_, dir(), states));
  EXPECT_EQ(slurp(), "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST_F(ProgressFiles, SaveAndLoadRoundTrip) {
  StoredLevels states{F, F, F, O, L, L, L, L, L, L, L, L};
  ASSERT_TRUE(saveProgress(platform_, dir(), states));
  ASSERT_TRUE(saveProgress(platform_, dir(), states));  // rewriting an existing file
  StoredLevels back{};
  ASSERT_TRUE(loadProgress(platform_, dir(), back));
  EXPECT_EQ(back, states);
  // After two saves the progress file is the only name left in the directory, with no temporary
  // file beside it.
  EXPECT_EQ(platform_.namesIn(dir()).size(), 1u);
}

// A save never lowers a level another copy of the game saved meanwhile; the levels saved are what
// was written.
TEST_F(ProgressFiles, SavingKeepsTheFurtherOfMemoryAndDiskForEachLevel) {
  // Disk holds 2210000x0210 and memory 120210000020. Taking the higher digit for each level gives
  // 221210000220, with the damaged x counting as locked.
  platform_.putFile(dir() + "Tilvora.scores", lines("2210000x0210", "\n"));
  StoredLevels mine{O, F, L, F, O, L, L, L, L, L, F, L};
  ASSERT_TRUE(saveProgress(platform_, dir(), mine));
  EXPECT_EQ(slurp(), lines("221210000220", "\n"));
  // saveProgress also writes the merged levels back into its argument, so memory and file agree
  // afterwards.
  EXPECT_EQ(formatProgress(mine), slurp());
  EXPECT_EQ(platform_.locksTaken, (std::vector<std::string>{"/save/Tilvora.lock"}));
  // The lock is taken once for the save and must be released by the time it returns.
  EXPECT_TRUE(platform_.locksHeld.empty());
  EXPECT_EQ(furtherProgress(firstRunProgress(), {L, L, F, L, L, L, L, L, L, L, L, O}),
            (StoredLevels{O, L, F, L, L, L, L, L, L, L, L, O}));
}

TEST_F(ProgressFiles, UnreadableOrUnwritablePlacesFallBack) {
  platform_.putDirectory(dir() + "Tilvora.scores");
  StoredLevels states{F, F, F, F, F, F, F, F, F, F, F, F};
  const FileLoad folder = loadProgress(platform_, dir(), states);
  EXPECT_FALSE(folder);
  EXPECT_TRUE(folder.mustBeKept()) << "something of the player's is in the way";
  EXPECT_EQ(states, firstRunProgress());
  EXPECT_FALSE(saveProgress(platform_, dir(), states));
  // Saving does not create a missing directory; it fails.
  EXPECT_FALSE(saveProgress(platform_, dir() + "missing/", states));

  // The folder has to go first so that a file can take the same path.
  platform_.directories.erase(dir() + "Tilvora.scores");
  // Mode 0200 lets the owner write but not read, so the file exists and yet cannot be loaded.
  platform_.putFile(dir() + "Tilvora.scores", lines("222222222222", "\n"), 0200);
  // Filled again, since the first load reset the states and a second reset would otherwise not
  // show.
  states = {F, F, F, F, F, F, F, F, F, F, F, F};
  const FileLoad unreadable = loadProgress(platform_, dir(), states);
  EXPECT_FALSE(unreadable);
  EXPECT_TRUE(unreadable.mustBeKept());
  EXPECT_EQ(states, firstRunProgress());
}

// Only the start of a large file is read, and its whole lines are the file: twelve good lines
// load as written whatever follows them.
TEST_F(ProgressFiles, ALargeFileIsReadFromItsStart) {
  // In the last case the limit falls inside one long line of 2s. No whole line was read, so not
  // even level 1 counts as finished and the first-run levels result.
  const struct {
    const char* name;
    std::string bytes;
    StoredLevels expected;
  } cases[] = {
      {"twelve lines, then more than the limit of junk",
       lines("221000000000", "\n") + std::string(ProgressFileLimit * 2, 'x'),
       {F, F, O, L, L, L, L, L, L, L, L, L}},
      {"CRLF lines, then zero bytes",
       lines("222222222221", "\r\n") + std::string(ProgressFileLimit, '\0'),
       {F, F, F, F, F, F, F, F, F, F, F, O}},
      {"no line end within the limit", std::string(ProgressFileLimit + 1, '2'), firstRunProgress()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_.putFile(dir() + "Tilvora.scores", c.bytes);
    StoredLevels states{};
    // Cutting a file off at the limit still counts as a successful load, unlike a missing or
    // unreadable file.
    ASSERT_TRUE(loadProgress(platform_, dir(), states));
    EXPECT_EQ(states, c.expected);
  }
}

}  // namespace
}  // namespace tilvora
