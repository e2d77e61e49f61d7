// progress_test.cpp -- the Tilvora.scores file: line ends, damaged files, saving.
#include "store/progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tilvora {
namespace {

namespace fs = std::filesystem;

constexpr LevelState L = LevelState::Locked;
constexpr LevelState O = LevelState::Open;
constexpr LevelState F = LevelState::Finished;

// The last digit gets its line end too, so lines("221", "\r\n") gives "2\r\n2\r\n1\r\n". A file
// without a final line end therefore has to be spelled out by hand.
std::string lines(const std::string& digits, const std::string& end) {
  std::string out;
  for (char d : digits) out += std::string(1, d) + end;
  return out;
}

// A digit 2 loads as Finished, 1 as Open and 0 as Locked, one line for each of the twelve levels.
// Lines past the twelfth must not change the result.
TEST(ProgressParse, FilesLoadAsWritten) {
  const LevelStates twoFinished{F, F, O, L, L, L, L, L, L, L, L, L};
  const LevelStates allFinished{F, F, F, F, F, F, F, F, F, F, F, F};
  const struct {
    const char* name;
    std::string bytes;
    LevelStates expected;
  } cases[] = {
      {"LF", lines("221000000000", "\n"), twoFinished},
      {"CRLF", lines("221000000000", "\r\n"), twoFinished},
      {"lone CR", lines("221000000000", "\r"), twoFinished},
      {"no final line end", "2\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0", twoFinished},
      {"all finished", lines("222222222222", "\n"), allFinished},
      {"extra lines ignored", lines("221000000000", "\n") + "2\n2\n", twoFinished},
      // Well-formed, so taken exactly: nothing is playable.
      {"level 1 locked on purpose", lines("000000000000", "\n"),
       LevelStates{L, L, L, L, L, L, L, L, L, L, L, L}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseProgress(c.bytes), c.expected);
  }
}

// A line that is not exactly one known digit still uses up its level, which loads as Locked. In
// "2\n\n2\n" the empty line locks level 2 and the second digit lands on level 3. When level 1
// itself is damaged or missing it becomes Open, but a good 2 on its line stays Finished. A
// byte-order mark spoils the first line alone, so eleven of the twelve finished levels survive.
TEST(ProgressParse, DamagedLinesAreLockedAndLevelOneStaysPlayable) {
  const LevelStates first = firstRunProgress();
  const struct {
    const char* name;
    std::string bytes;
    LevelStates expected;
  } cases[] = {
      {"empty file", "", first},
      {"short file", "2\n1\n", LevelStates{F, O, L, L, L, L, L, L, L, L, L, L}},
      {"garbage", "hello\nworld\n\x01\xff\n", first},
      {"spaces around a digit", " 2\n2 \n1\n", LevelStates{O, L, O, L, L, L, L, L, L, L, L, L}},
      {"byte-order mark", "\xEF\xBB\xBF" + lines("222222222222", "\n"),
       LevelStates{O, F, F, F, F, F, F, F, F, F, F, F}},
      {"empty line in the middle", "2\n\n2\n", LevelStates{F, L, F, L, L, L, L, L, L, L, L, L}},
      {"bad line, level 1 finished", "2\n9\n", LevelStates{F, L, L, L, L, L, L, L, L, L, L, L}},
      {"CR LF CR counts two line ends", "1\r\n\r2\n",
       LevelStates{O, L, F, L, L, L, L, L, L, L, L, L}},
  };
  for (const auto& c : cases) {
    // The cases share one check, so this name is what tells a failing row apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseProgress(c.bytes), c.expected);
  }
}

TEST(ProgressFormat, WritesTwelveDigitLines) {
  EXPECT_EQ(formatProgress(firstRunProgress()), lines("100000000000", "\n"));
  // The last level is Finished behind locked ones: the states are written as they are, with no
  // rule about their order.
  EXPECT_EQ(formatProgress({F, F, O, L, L, L, L, L, L, L, L, F}), lines("221000000002", "\n"));
  LevelStates odd = firstRunProgress();
  odd[5] = static_cast<LevelState>(7);  // never a state; still one valid digit
  // Twelve digits and twelve line ends make 24 bytes; a state written with two digits or none
  // would change that. Index 5 is level 6, and its unknown digit reads back as Locked.
  EXPECT_EQ(formatProgress(odd).size(), 24u);
  EXPECT_EQ(parseProgress(formatProgress(odd))[5], L);
}

class ProgressFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "tilvora_progress_XXXXXX";
    // mkdtemp puts the real name into the pattern's own buffer, so the path is copied to root_
    // only afterwards. A failed assertion here keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string dir() const { return root_.string() + "/"; }
  // The bytes come back untranslated, so line ends can be compared exactly. A file that cannot be
  // opened gives an empty string.
  std::string slurp() const {
    std::ifstream in(dir() + "Tilvora.scores", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root_;
};

TEST_F(ProgressFiles, MissingFileGivesTheFirstRunAndSavingWritesIt) {
  // Starting from all Finished shows that a failed load overwrites the caller's states instead of
  // leaving them alone.
  LevelStates states{F, F, F, F, F, F, F, F, F, F, F, F};
  EXPECT_FALSE(loadProgress(dir(), states));
  EXPECT_EQ(states, firstRunProgress());
  ASSERT_TRUE(saveProgress(dir(), states));
  EXPECT_EQ(slurp(), "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST_F(ProgressFiles, SaveAndLoadRoundTrip) {
  const LevelStates states{F, F, F, O, L, L, L, L, L, L, L, L};
  ASSERT_TRUE(saveProgress(dir(), states));
  ASSERT_TRUE(saveProgress(dir(), states));  // rewriting an existing file
  LevelStates back{};
  ASSERT_TRUE(loadProgress(dir(), back));
  EXPECT_EQ(back, states);
  // One entry in the directory means that neither save left a second file beside the scores.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), {}), 1);
}

TEST_F(ProgressFiles, UnreadableOrUnwritablePlacesFallBack) {
  // A directory under the file's name can be neither read nor written as a file, whoever runs the
  // test.
  fs::create_directory(dir() + "Tilvora.scores");
  LevelStates states{F, F, F, F, F, F, F, F, F, F, F, F};
  EXPECT_FALSE(loadProgress(dir(), states));
  EXPECT_EQ(states, firstRunProgress());
  EXPECT_FALSE(saveProgress(dir(), states));
  EXPECT_FALSE(saveProgress(dir() + "missing/", states));

  fs::remove(dir() + "Tilvora.scores");
  // One byte over the limit is enough for a refusal. The unnamed stream closes at the end of the
  // statement, so the whole file is there before it is loaded.
  std::ofstream(dir() + "Tilvora.scores", std::ios::binary)
      << std::string(ProgressFileLimit + 1, '2');
  EXPECT_FALSE(loadProgress(dir(), states));
  EXPECT_EQ(states, firstRunProgress());
}

}  // namespace
}  // namespace tilvora
