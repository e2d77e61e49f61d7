// sdl_screens_redraw_test.cpp -- the whole game on the SDL platform (SDL's dummy video, the
// software renderer, the built packs) through every screen and every dialog, with each frame drawn
// in part checked against the same frame drawn whole. Full screen only: a window of the dummy
// video never has the focus, so the game would only pause in it. The real-window walk
// (tests/xvfb/test_redraw.sh) takes other sizes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/loop.h"
#include "core/startup.h"
#include "platform/sdl_platform.h"
#include "support/sdl_dummy.h"
#include "ui/dialogs.h"
#include "ui/game_context.h"
#include "ui/info_screens.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {
namespace {

// Gives the walk a throwaway home and the software-rendered dummy video. Both must be in place
// before the test body runs, because SdlPlatform is constructed there and startUp looks for the
// player's files under HOME. The body then drives one Game through a fixed list of steps, running
// frames after each, while the redraw check started in SetUp counts its comparisons. Those counts
// are judged at the end, and TearDown stops the check, puts HOME back and deletes the directory.
class ScreensRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useSdlDummy();
    test::useSoftwareRenderer();
    test::startRedrawCheck();
    // mkdtemp writes the final name over the six X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/tilvora-screens.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    home_ = dir;
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("HOME")) oldHome_ = old;
    setenv("HOME", dir, 1);
    const std::filesystem::path user = home_ / ".brackwyn game studio" / "Tilvora";
    std::filesystem::create_directories(user);
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // startUp reads them.
    std::ofstream(user / "Tilvora.prefs") << "[Settings]\nGameScreen = 0\n";
  }
  void TearDown() override {
    test::stopRedrawCheck();
    if (!oldHome_.empty()) setenv("HOME", oldHome_.c_str(), 1);
    std::filesystem::remove_all(home_);
  }

  std::filesystem::path home_;
  std::string oldHome_;
};

TEST_F(ScreensRedraw, EveryScreenAndDialogDrawnInPartLooksAsDrawnWhole) {
  // Declared outside the inner block so that it outlives the Game using its roles and can still be
  // asked for its counts afterwards.
  SdlPlatform platform;
  {
    Game game(platform.roles());
    game.paths.gameDir = game.paths.dataDir = std::string(TILVORA_BUILD_DIR) + "/";
    startUp(game);
    enterLoop(game);
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this lambda.
    auto frames = [&game](int n) {
      for (int i = 0; i < n; ++i) ASSERT_TRUE(runFrame(game));
    };
    // The cap of 400 frames turns a state that never arrives into a failure instead of a hang. If
    // the state is already there, no frame runs.
    auto until = [&game](ScreenState state) {
      for (int i = 0; i < 400 && game.screen.state != state; ++i) ASSERT_TRUE(runFrame(game));
      ASSERT_EQ(game.screen.state, state);
    };
    until(ScreenState::MainMenu);
    frames(5);
    // The order matters: each step starts from the screen the one before it left, so the pause
    // needs a level in play and the quit dialog needs the main menu.
    const std::vector<std::pair<const char*, std::function<void()>>> walk = {
        {"level select", [&] { mainMenuAction(game, buttonNumber(MenuButton::Start)); }},
        {"level 1 dealt", [&] { setUpLevel(game, 1, true); }},
        {"level 1 played", [&] { until(ScreenState::Playing); }},
        {"pause", [&] { pauseGame(game, false); }},
        {"in-game quit", [&] { inGameMenuAction(game, buttonNumber(InGameButton::Quit)); }},
        {"back to the pause", [&] { inGameQuitAction(game, buttonNumber(QuitButton::No)); }},
        {"play on", [&] { inGameMenuAction(game, buttonNumber(InGameButton::Resume)); }},
        {"level finished", [&] { enterScreen(game, ScreenState::LevelFinished); }},
        {"level failed", [&] { enterScreen(game, ScreenState::LevelFailed); }},
        {"all completed", [&] { enterScreen(game, ScreenState::AllCompleted); }},
        {"main menu", [&] { abandonLevel(game); }},
        {"settings", [&] { mainMenuAction(game, buttonNumber(MenuButton::Settings)); }},
        {"settings cancelled", [&] { cancelSettings(game); }},
        {"help", [&] { mainMenuAction(game, buttonNumber(MenuButton::Help)); }},
        {"help left", [&] { infoBackAction(game, buttonNumber(HelpButton::Back)); }},
        {"credits", [&] { mainMenuAction(game, buttonNumber(MenuButton::Credits)); }},
        {"credits left", [&] { infoBackAction(game, buttonNumber(CreditsButton::Back)); }},
        {"quit dialog", [&] { mainMenuAction(game, buttonNumber(MenuButton::Quit)); }},
        {"quit dialog NO", [&] { quitDialogAction(game, buttonNumber(QuitButton::No)); }},
    };
    for (const auto& [name, step] : walk) {
      SCOPED_TRACE(name);
      step();
      // Twelve frames for each of the nineteen steps make 228, besides those that until runs.
      frames(12);
    }
    EXPECT_EQ(game.screen.state, ScreenState::MainMenu);
  }
  EXPECT_EQ(platform.video().redrawMismatches(), 0u);
  // Zero mismatches would also be the result if nothing had been compared, so a minimum number of
  // checks is required too.
  EXPECT_GE(platform.video().redrawChecks(), 300u);
}

}  // namespace
}  // namespace tilvora
