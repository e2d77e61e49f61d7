// Whole-game tests of the fatal reports: a missing data pack, a subsystem or the screen failing.
#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace tilvora
