// Whole-game tests of the fatal reports: a missing data pack, a subsystem or the screen failing,
// an address-space limit too small to start in.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "fake/test_game.h"
#include "support/text_lines.h"

namespace tilvora {
namespace {

TEST(Fatal, MissingDataPackEndsWithTheAssetReportAndSavesNothing) {
  TestGameOptions o;
  o.withDataPack = false;
  TestGame t(o);
  EXPECT_FALSE(t.start());
  EXPECT_TRUE(t.fatal);
  // An ASSERT, because the lines below index the first box.
  ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
  EXPECT_EQ(t.fake.messageBoxes[0].first, "Tilvora::" + t.game.text("tErrorERROR"));
  EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorASSET"));
  // Without this check the comparison above would also pass if the text were missing and both
  // sides were empty.
  EXPECT_FALSE(t.game.text("tErrorASSET").empty());
  const auto log = lines(t.logText());
  // The font's failure is the last log line, so nothing was logged after it; sound had already
  // started by then.
  EXPECT_EQ(log.back(), "Load asset (font):\t\tFAILED");
  EXPECT_NE(std::find(log.begin(), log.end(), "InitSound:\t\tOK"), log.end());
  EXPECT_FALSE(t.fake.exists(t.userDir() / "Tilvora.prefs"));
  EXPECT_TRUE(t.fake.shutDown);
}

// Each block makes its own game, so the failure set in one cannot reach the other.
TEST(Fatal, SubsystemAndScreenFailures) {
  {
    TestGame t;
    t.fake.failMouse = true;
    EXPECT_FALSE(t.start());
    ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
    // This report adds the name of the failed subsystem to the text; the screen report below is
    // the bare text.
    EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorSUBSYSTEM") + "  : Mouse");
    const auto log = lines(t.logText());
    EXPECT_EQ(log.back(), "InitMouse:\t\tFAILED");
  }
  {
    TestGame t;
    t.fake.failScreen = true;
    EXPECT_FALSE(t.start());
    ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
    EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorSCREEN"));
    EXPECT_EQ(lines(t.logText()).back(), "Opening screen (Fullscreen):\t\tFAILED");
  }
}

// A machine without sound ends with the designed report, but stderr and the log say why and how to
// play anyway, once; the other subsystems' failures say nothing more.
TEST(Fatal, NoSoundSaysWhyAndTheWaysOnBeforeTheReport) {
  const struct {
    const char* reason;
    const char* said;
  } cases[] = {
      {"ALSA: Couldn't open audio device: No such file or directory",
       "ALSA: Couldn't open audio device: No such file or directory"},
      {"", "no reason given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    TestGame t;
    t.fake.failSound = true;
    t.fake.soundFailure = c.reason;
    EXPECT_FALSE(t.start());
    ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
    EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorSUBSYSTEM") + "  : Sound");
    const std::string ways =
        "start a sound server, or start Tilvora with --no-sound to play without sound";
    ASSERT_EQ(t.fake.stderrLines.size(), 1u);
    EXPECT_EQ(t.fake.stderrLines[0], "Tilvora: the sound could not be started (" +
                                         std::string(c.said) + "): " + ways + ".");
    const auto log = lines(t.logText());
    ASSERT_GE(log.size(), 2u);
    // The failure stays the log's last line.
    EXPECT_EQ(log[log.size() - 2], "Sound:\t\t" + std::string(c.said) + "; " + ways);
    EXPECT_EQ(log.back(), "InitSound:\t\tFAILED");
  }
  TestGame t;
  t.fake.failKeyboard = true;
  EXPECT_FALSE(t.start());
  EXPECT_TRUE(t.fake.stderrLines.empty());
  EXPECT_EQ(lines(t.logText()).back(), "InitKeyboard:\t\tFAILED");
}

// Under an address-space limit that leaves too little for the sounds and for a screen of that
// size, the game ends with the memory report before it loads the font or a sound (whose decoder
// would crash where an allocation fails) and saves nothing; with enough, or no limit, it runs.
TEST(Fatal, AddressSpaceTooSmallToStartEndsWithTheMemoryReport) {
  constexpr i64 MiB = i64{1} << 20;
  const struct {
    const char* name;
    i64 width, height;
    std::optional<i64> left;
    bool starts;
  } cases[] = {
      {"no limit", 1920, 1080, std::nullopt, true},
      {"1920 x 1080, 80 MiB left", 1920, 1080, 80 * MiB, true},
      {"1920 x 1080, 40 MiB left", 1920, 1080, 40 * MiB, false},
      {"1920 x 1080, nothing left", 1920, 1080, 0, false},
      {"3840 x 2160, 120 MiB left", 3840, 2160, 120 * MiB, true},
      {"3840 x 2160, 80 MiB left", 3840, 2160, 80 * MiB, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameOptions o;
    o.monitorWidth = c.width;
    o.monitorHeight = c.height;
    TestGame t(o);
    t.fake.addressSpace = c.left;
    EXPECT_EQ(t.start(), c.starts);
    EXPECT_EQ(t.fatal, !c.starts);
    const auto log = lines(t.logText());
    if (c.starts) {
      EXPECT_TRUE(t.fake.messageBoxes.empty());
      EXPECT_EQ(t.fake.soundsLoaded.size(), 9u);
      continue;
    }
    ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
    EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorSUBSYSTEM") + "  : Memory");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "Memory:\t\tFAILED");
    EXPECT_EQ(log[log.size() - 2], "ScreenHeight:\t\t" + std::to_string(c.height));
    EXPECT_TRUE(t.fake.soundsLoaded.empty());
    EXPECT_EQ(t.fake.screenOpens, 0);
    EXPECT_FALSE(t.fake.exists(t.userDir() / "Tilvora.prefs"));
    EXPECT_TRUE(t.fake.shutDown);
  }
}

}  // namespace
}  // namespace tilvora
