// window_fit_test.cpp -- the size a windowed window opens at on desktops of every size, with and
// without a window manager's frame; then the whole game opening such a window.
#include "display/window_fit.h"

#include <gtest/gtest.h>

#include "display/layout.h"
#include "fake/test_game.h"

namespace tilvora {
namespace {

// Checks the size a window opens at in two ways. The first test hands fitWindow a table of
// desktops, frames and chosen list sizes and compares the whole result; the second starts a game
// on the fake platform, whose desktopRoom carries the same kind of room. That game is then
// followed to its end, because the size opened, the log text and the settings file each show a
// different part of the outcome. Openbox, a frame 2 wide and 21 high in all, and the empty NoFrame
// serve as the frames.
constexpr WindowFrame Openbox{1, 20, 1, 1};  // left, top, right, bottom
constexpr WindowFrame NoFrame{};

TEST(WindowFit, TheChoiceWhenItsFrameFitsElseTheLargestSizeThatFits) {
  const struct {
    // Names the row in a failure message through SCOPED_TRACE.
    const char* desktop;
    Monitor usable;
    WindowFrame frame;
    // An index into the size list, not a width. The rows show 1 giving 1280x720, 3 giving
    // 1920x1080 and 8 giving 3840x2160; 42 lies outside the list and still has to yield a usable
    // window.
    std::int64_t chosen;
    // Where no list size fits, the expected size is the largest whole multiple of 16x9. For
    // 1024x768 with Openbox, 1022x747 is left; 1022 / 16 gives 63 steps, hence 1008x567.
    WindowFit expected;
  } cases[] = {
      {"1920x1080 with a panel", {0, 0, 1920, 1050}, Openbox, 1, {1280, 720, false}},
      {"1920x1080, the largest that fits", {0, 0, 1920, 1080}, Openbox, 3, {1366, 768, true}},
      {"1920x1080 without a frame", {0, 0, 1920, 1080}, NoFrame, 3, {1920, 1080, false}},
      {"1366x768", {0, 0, 1366, 768}, Openbox, 3, {1280, 720, true}},
      {"1024x768 without a frame", {0, 0, 1024, 768}, NoFrame, 1, {1024, 576, true}},
      {"1024x768: no list size fits", {0, 0, 1024, 768}, Openbox, 1, {1008, 567, true}},
      {"800x600", {0, 0, 800, 600}, Openbox, 1, {784, 441, true}},
      {"800x600 without a frame", {0, 0, 800, 600}, NoFrame, 8, {800, 450, true}},
      {"a second monitor's origin", {1920, 0, 800, 600}, Openbox, 1, {784, 441, true}},
      {"3840x2160 with a panel", {0, 0, 3840, 2124}, Openbox, 8, {3200, 1800, true}},
      {"an unknown desktop", {0, 0, 0, 0}, Openbox, 8, {3840, 2160, false}},
      {"too small for any window", {0, 0, 16, 25}, Openbox, 1, {1280, 720, false}},
      {"a size outside the list", {0, 0, 800, 600}, NoFrame, 42, {800, 450, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    const WindowFit fit = fitWindow(WindowSizeIndex{c.chosen}, WindowRoom{c.usable, c.frame});
    EXPECT_EQ(fit.width, c.expected.width);
    EXPECT_EQ(fit.height, c.expected.height);
    EXPECT_EQ(fit.shrunk, c.expected.shrunk);
    // The room is checked just for shrunk results: an unknown or tiny desktop hands back the
    // choice unshrunk, and that choice does not fit the room given.
    if (c.expected.shrunk) {
      EXPECT_LE(fit.width + c.frame.left + c.frame.right, c.usable.w);
      EXPECT_LE(fit.height + c.frame.top + c.frame.bottom, c.usable.h);
      EXPECT_EQ(computeLayout(fit.width, fit.height).aspectRatio, Ratio16x9)
          << "a window keeps the windowed layout";
    }
  }
}

// The whole game: the window opens at the fitted size on the first monitor, the log tells what
// opened, and the settings keep the player's size for a larger desktop.
TEST(WindowFit, TheGameOpensTheFittedWindowAndKeepsTheChoice) {
  const struct {
    Monitor usable;
    Size opened;
    WindowPlacement placement;
  } cases[] = {
      {{0, 0, 1920, 1050}, {1280, 720}, WindowPlacement::DesktopCentre},
      {{0, 0, 1024, 768}, {1008, 567}, WindowPlacement::FirstMonitorCentre},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usable.w);
    TestGameOptions o;
    o.settingsFile = "[Settings]\nGameScreen = 1\nResolution = 1\n";
    TestGame t(o);
    // Must be set before start(), which opens the window.
    t.fake.desktopRoom = {c.usable, Openbox};
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.fake.openSize.w, c.opened.w);
    EXPECT_EQ(t.fake.openSize.h, c.opened.h);
    EXPECT_EQ(t.fake.openPlacement, c.placement);
    const std::string log = t.logText();
    EXPECT_NE(log.find("Screenwidth:\t\t" + std::to_string(c.opened.w) + "\n"), std::string::npos);
    EXPECT_NE(log.find("Screenheight:\t\t" + std::to_string(c.opened.h) + "\n"), std::string::npos);
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    // Leaving from the main menu ends the game, and the settings are read after that.
    t.tapKey(KeyName::Escape);
    ASSERT_TRUE(t.ended);
    const auto prefs = t.fake.fileText(t.userDir() / "Tilvora.prefs");
    ASSERT_TRUE(prefs);
    // The newlines on both sides pin the whole line, so a value such as 10 or a longer key ending
    // in the same word does not match.
    EXPECT_NE(prefs->find("\nResolution = 1\n"), std::string::npos) << *prefs;
  }
}

}  // namespace
}  // namespace tilvora
