// Whole-game tests of the level-select screen, the unlocking of levels, the result dialogs'
// choices with their music, and the progress file through a start and a normal end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/sound_loader.h"
#include "fake/test_game.h"
#include "ui/dialogs.h"
#include "ui/level_select_screen.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {
namespace {

namespace fs = std::filesystem;

// The level spots' pictures: locked, open, finished.
constexpr int Locked = 83;
constexpr int Open = 84;
constexpr int Finished = 85;

// Takes the game from its start to the main menu and fixes the dealer's generator. Setting seeded
// keeps the first deal from seeding the generator itself, so seed 3 holds and the boards are the
// same in each run. A failed ASSERT in here returns from this helper and not from the calling
// test, which would then carry on with a game that has not reached the menu.
void toMainMenu(TestGame& t) {
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  t.game.dealer.seeded = true;
  t.game.dealer.random.seed(3);
}

// Index 0 is the back button and 1 to 12 are the level spots, so k is the level's own number. The
// reference points into the running game; call this again after the screen has been re-opened
// rather than keeping old coordinates.
LevelButton& record(TestGame& t, int k) {
  return t.game.levelSelect.records[static_cast<std::size_t>(k)];
}

// Level states as the progress file's digits, level 1 first.
void setStates(TestGame& t, const std::string& digits) {
  // The text must hold twelve characters, as level k reads index k - 1 without a length check. '0'
  // is locked, '1' open and '2' finished, so "221000000000" makes levels 1 and 2 finished and
  // level 3 open.
  for (int k = 1; k <= 12; ++k)
    t.game.progress.setLevelState(
        k, static_cast<LevelState>(digits[static_cast<std::size_t>(k - 1)] - '0'));
}

// The reverse of setStates: one string for all twelve levels, so a failed comparison shows the
// whole state at once.
std::string states(TestGame& t) {
  std::string out;
  for (int k = 1; k <= 12; ++k)
    out += static_cast<char>('0' + static_cast<int>(t.game.progress.levelState(k)));
  return out;
}

// The result dialogs' buttons, and what the dialogs' action is given for the Escape key.
constexpr int Next = buttonNumber(LevelFinishedButton::Next);
constexpr int FinishedMenu = buttonNumber(LevelFinishedButton::Menu);
constexpr int Retry = buttonNumber(LevelFailedButton::Retry);
constexpr int FailedMenu = buttonNumber(LevelFailedButton::Menu);
constexpr int CompletedMenu = buttonNumber(CompletedButton::Menu);
constexpr int Escape = NoButton;

// A button of the current result dialog, or Escape.
void choose(TestGame& t, int button) { currentRow(t.game).action(t.game, button); }

// Counts both single plays and loops since the game began, including sounds that have ended. A
// test interested in one action takes the count before it and compares afterwards.
int playsOf(const FakePlatform& f, int slot) {
  return static_cast<int>(std::count_if(f.soundEvents.begin(), f.soundEvents.end(), [&](auto& e) {
    return e.slot == slot && (e.kind == SoundEvent::Play || e.kind == SoundEvent::Loop);
  }));
}

// Asks only the music slots, so an effect that is still sounding does not upset the comparison. In
// these tests slot 0 is the menu's track, 1 to 3 are level tracks, 4 belongs to the result dialogs
// and 5 to the completion dialog.
std::set<int> tracksPlaying(const FakePlatform& f) {
  std::set<int> out;
  for (int slot : {0, 1, 2, 3, 4, 5})
    if (f.playing(slot)) out.insert(slot);
  return out;
}

// A file of the game's file system (the fake's memory), or "(no file)".
std::string readFile(const TestGame& t, const std::string& path) {
  // A missing file yields a text that no expected progress file equals, so the comparison fails
  // with a readable reason.
  return t.fake.fileText(path).value_or("(no file)");
}

TEST(LevelSelect, RecordsSitOnTheBackgroundPictureAt1920x1080) {
  TestGame t;
  toMainMenu(t);
  const Layout& l = t.game.layout;
  // On this screen a level button is 1920 * 160 / 3840 = 80 pixels wide and 80 * 136 / 160 = 68
  // high, both in whole-number division.
  ASSERT_EQ(l.levelButtonWidth, 1920 * 160 / 3840);
  ASSERT_EQ(l.levelButtonHeight, l.levelButtonWidth * 136 / 160);
  struct Case {
    int k;
    i64 x, y;
  };
  // Record 0, the back button, is a square of one guiUnit; the others have the level button's
  // size. Level 1 therefore covers x from 15 to 95 and y from 930 to 998.
  for (Case c : {Case{0, 1843, 32}, {1, 15, 930}, {2, 148, 874}, {4, 433, 286}, {12, 1717, 277}}) {
    const LevelButton& b = record(t, c.k);
    EXPECT_EQ(b.x, c.x) << "record " << c.k;
    EXPECT_EQ(b.y, c.y) << "record " << c.k;
    EXPECT_EQ(b.left, b.x);
    EXPECT_EQ(b.top, b.y);
    const i64 w = c.k == 0 ? l.guiUnit : l.levelButtonWidth;
    const i64 h = c.k == 0 ? l.guiUnit : l.levelButtonHeight;
    EXPECT_EQ(b.right, b.x + w) << "record " << c.k;
    EXPECT_EQ(b.bottom, b.y + h) << "record " << c.k;
  }
  enterLevelSelect(t.game);
  t.frame();
  // The background has to be the first draw and opaque, since anything drawn before it would be
  // covered.
  ASSERT_EQ(t.fake.draws.front().sprite, 6);
  EXPECT_EQ(t.fake.draws.front().mode, DrawMode::Opaque);
  // First run: level 1 open, the others locked, each drawn with its alpha where it sits.
  const auto open = t.fake.drawsOf(Open);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].x, 15);
  EXPECT_EQ(open[0].y, 930);
  EXPECT_EQ(open[0].mode, DrawMode::Alpha);
  EXPECT_EQ(t.fake.drawsOf(Locked).size(), 11u);
  // The idle back button, shown once because the pointer has not been put on it.
  EXPECT_EQ(t.fake.drawsOf(77).size(), 1u);
}

TEST(LevelSelect, TheArrowBouncesAboveTheFirstOpenLevelIn38Frames) {
  TestGame t;
  toMainMenu(t);
  setStates(t, "221000000000");
  enterLevelSelect(t.game);
  const LevelSelect& ls = t.game.levelSelect;
  const i64 height = t.game.layout.levelButtonHeight;
  ASSERT_TRUE(ls.arrowVisible);
  // Levels 1 and 2 are finished, so level 3 is the first open one and carries the arrow.
  EXPECT_EQ(ls.arrowX, record(t, 3).left);
  EXPECT_EQ(ls.arrowTop, record(t, 3).top - height);
  // Whole-number division: 68 / 18 is 3 pixels a frame, so the arrow travels 18 * 3 = 54 pixels
  // and not the button's full 68.
  EXPECT_EQ(ls.arrowStep, height / 18);

  std::vector<i64> ys;
  // Eighty frames hold two full rounds of 38, which lets the loop below compare 42 frames with the
  // one a round later.
  for (int i = 0; i < 80; ++i) {
    t.frame();
    const auto arrow = t.fake.drawsOf(79);
    ASSERT_EQ(arrow.size(), 1u);
    ys.push_back(arrow[0].y);
  }
  for (std::size_t i = 0; i + 38 < ys.size(); ++i) ASSERT_EQ(ys[i], ys[i + 38]) << i;
  const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
  EXPECT_EQ(*lo, ls.arrowTop);  // its bottom edge on the button's top edge
  EXPECT_EQ(*hi, ls.arrowTop + 18 * (height / 18));
  // 18 steps down, a turning frame, 18 steps up, a turning frame.
  EXPECT_EQ(ys[0], *lo);
  EXPECT_EQ(ys[18], *hi);
  EXPECT_EQ(ys[19], *hi);
  EXPECT_EQ(ys[37], *lo);
  EXPECT_EQ(ys[38], *lo);
}

TEST(LevelSelect, WithEveryLevelFinishedNoArrowShows) {
  TestGameOptions o;
  // Builds "2\n" twelve times: 24 line ends first, then a '2' over each even position. The states
  // thus come in through the game's own loading and not through setStates.
  o.progressFile = std::string(12 * 2, '\n');
  for (std::size_t i = 0; i < o.progressFile.size(); i += 2) o.progressFile[i] = '2';
  TestGame t(o);
  toMainMenu(t);
  enterLevelSelect(t.game);
  t.frames(3);
  EXPECT_FALSE(t.game.levelSelect.arrowVisible);
  EXPECT_TRUE(t.fake.drawsOf(79).empty());
  EXPECT_EQ(t.fake.drawsOf(Finished).size(), 12u);
}

// Entering the level select places the arrow from the level spots as they are now, or hides it
// when no level is open: after the last open level was finished with Completed already 1 (no
// completion dialog), and after a re-open of the screen in another size.
TEST(LevelSelect, TheArrowIsPlacedAnewOrHiddenOnEveryEntry) {
  struct Case {
    const char* states;
    bool finishLastOpen;
    bool reopen;
    int arrowOver;  // 0: no arrow
  };
  // Finishing level 12 leaves nothing open, so no arrow may remain. Finishing level 3 in
  // "221000000000" opens level 4 and moves the arrow there, while a mere re-open keeps it over
  // level 3 at the new screen's coordinates.
  const Case cases[] = {
      {"222222222221", true, false, 0},
      {"222222222221", true, true, 0},
      {"221000000000", false, true, 3},
      {"221000000000", true, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.states) + (c.finishLastOpen ? ", finished" : "") +
                 (c.reopen ? ", re-opened" : ""));
    TestGame t;
    toMainMenu(t);
    setStates(t, c.states);
    // With the flag already on, finishing level 12 leads straight to the main menu. Otherwise the
    // completion dialog would come first and hide the arrow itself, and the entry would not be
    // what is tested.
    t.game.settings.completed = SwitchedOn;
    // A generic lambda, because menu buttons and level records are different types that share the
    // four edges. It clicks the middle, well inside edges that do not count as part of a button.
    auto press = [&t](const auto& b) { t.clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2); };
    press(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Start]);
    ASSERT_EQ(t.game.screen.state, ScreenState::LevelSelect);
    t.frame();
    // An arrow must be on show before the change; without it the test could not tell a removed
    // arrow from one that was never placed.
    ASSERT_EQ(t.fake.drawsOf(79).size(), 1u) << "an arrow over the first open level";
    if (c.finishLastOpen) {
      // Read before finishLevel, which changes what the first open level is.
      const int level = t.game.progress.firstOpenLevel();
      press(record(t, level));
      ASSERT_EQ(t.game.screen.state, ScreenState::Dealing);
      // Skips the play itself: the win is recorded and the result dialog put up by hand, then left
      // with Escape as a player could.
      t.game.progress.finishLevel(level);
      t.game.screen.state = ScreenState::LevelFinished;
      choose(t, Escape);
    } else {
      t.tapKey(KeyName::Escape);
    }
    ASSERT_EQ(t.game.screen.state, ScreenState::MainMenu);
    if (c.reopen) {
      press(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Settings]);
      press(t.game.menus.of(ScreenState::SettingsScreen)
                .buttons[SettingsControl::ScreenMode]);  // windowed, 1280 x 720
      press(t.game.menus.of(ScreenState::SettingsScreen).buttons[SettingsControl::Ok]);
      ASSERT_EQ(t.fake.openSize, (Size{1280, 720}));
      ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    }
    press(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Start]);
    ASSERT_EQ(t.game.screen.state, ScreenState::LevelSelect);
    t.frame();
    const auto arrows = t.fake.drawsOf(79);
    if (c.arrowOver == 0) {
      EXPECT_TRUE(arrows.empty());
      EXPECT_FALSE(t.game.levelSelect.arrowVisible);
      continue;
    }
    ASSERT_EQ(arrows.size(), 1u);
    const LevelButton& spot = record(t, c.arrowOver);
    // Compared with the record as it is now, so after a re-open these are the coordinates for 1280
    // x 720. The y check uses arrowTop, the fixed upper end of the bounce, and so does not depend
    // on how many frames have run.
    EXPECT_EQ(arrows[0].x, spot.left);
    EXPECT_EQ(t.game.levelSelect.arrowTop, spot.top - t.game.layout.levelButtonHeight);
  }
}

TEST(LevelSelect, TheBackButtonLightsInsideItsEdgesAndLeadsToTheMainMenu) {
  TestGame t;
  toMainMenu(t);
  enterLevelSelect(t.game);
  const LevelButton back = record(t, 0);
  // The left edge itself is outside and the next pixel is inside.
  t.pointTo(back.left, back.top + 5);
  t.frame();
  EXPECT_EQ(t.game.levelSelect.backPicture, 77);
  t.pointTo(back.left + 1, back.top + 5);
  t.frame();
  EXPECT_EQ(t.game.levelSelect.backPicture, 78);
  EXPECT_EQ(t.fake.drawsOf(78).size(), 0u);  // drawn from the next frame on
  // A frame draws before it looks at the pointer, so the lit picture chosen in one frame first
  // appears in the following one.
  t.frame();
  EXPECT_EQ(t.fake.drawsOf(78).size(), 1u);
  const int clicks = playsOf(t.fake, ClickEffect);
  t.clickAt(back.left + 1, back.top + 5);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  EXPECT_EQ(playsOf(t.fake, ClickEffect), clicks + 1);
  enterLevelSelect(t.game);
  // The pointer still rests on the button and no frame has run since, so it is the entry itself
  // that puts the idle picture back.
  EXPECT_EQ(t.game.levelSelect.backPicture, 77);
}

TEST(LevelSelect, ALockedLevelIgnoresTheClick) {
  TestGame t;
  toMainMenu(t);
  enterLevelSelect(t.game);
  // Counts sound events of every kind, so that not even a click effect may go unnoticed.
  const auto events = t.fake.soundEvents.size();
  const LevelButton& b = record(t, 2);
  t.clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelSelect);
  EXPECT_EQ(t.fake.soundEvents.size(), events);
  t.clickAt(b.right, (b.top + b.bottom) / 2);  // beside every button
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelSelect);
  EXPECT_EQ(t.fake.soundEvents.size(), events);
}

TEST(LevelSelect, ChoosingALevelStopsTheMenuMusicWhateverMusicIs) {
  for (int music : {1, 0}) {
    TestGame t;
    toMainMenu(t);
    ASSERT_TRUE(t.fake.playing(MenuMusic));
    t.game.settings.music =
        Switch::fromStored(music);  // switched off without stopping, as a settings test might
    setStates(t, "221000000000");
    enterLevelSelect(t.game);
    const LevelButton& b = record(t, 2);  // a finished level can be played again
    t.clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    EXPECT_EQ(t.game.screen.state, ScreenState::Dealing);
    EXPECT_EQ(t.game.play.currentLevel, 2);
    EXPECT_FALSE(t.fake.playing(MenuMusic));
    // Level 2 has its track in slot 2, which starts only with music switched on. The click effect
    // below is heard either way.
    EXPECT_EQ(t.fake.playing(2), music == 1);
    EXPECT_EQ(playsOf(t.fake, ClickEffect), 1);
  }
}

TEST(Levels, FinishingALevelOpensOnlyALockedNextLevel) {
  struct Case {
    const char* before;
    int level;
    const char* after;
  };
  // The last row finishes a level that was still locked: finishLevel does not ask for it to be
  // open, so level 5 becomes finished and level 6 open, with levels 2 to 4 left locked.
  for (Case c : {Case{"100000000000", 1, "210000000000"},
                 {"222200000000", 3, "222200000000"},  // 4 already finished: nothing opens
                 {"221000000000", 3, "222100000000"},
                 {"222222222221", 12, "222222222222"},  // nothing after the last level
                 {"221000000000", 1, "221000000000"},   // replaying changes nothing
                 {"100000000000", 5, "100021000000"}}) {
    TestGame t;
    ASSERT_TRUE(t.start());
    setStates(t, c.before);
    t.game.progress.finishLevel(c.level);
    EXPECT_EQ(states(t), c.after) << c.before << " finishing " << c.level;
  }
}

// The result dialogs' choices, each from the dialog's own music: slot 4 after a level, slot 5 in
// the completion dialog.
TEST(Levels, ResultActionsLeadToTheirScreenWithTheirMusic) {
  struct Case {
    ScreenState state;
    int level;
    int completed;
    int button;  // or Escape
    int music;
    ScreenState nextState;
    int nextLevel;
    std::set<int> tracks;
  };
  // Level 12 has no next level, so its three choices share one target: the completion dialog while
  // completed is 0, the main menu once it is 1. With music 0 the screens are the same and no track
  // plays.
  const std::vector<Case> cases = {
      {ScreenState::LevelFinished, 5, 0, Next, 1, ScreenState::Dealing, 6, {3}},
      {ScreenState::LevelFinished, 5, 0, FinishedMenu, 1, ScreenState::MainMenu, 5, {0}},
      {ScreenState::LevelFinished, 5, 0, Escape, 1, ScreenState::MainMenu, 5, {0}},
      {ScreenState::LevelFinished, 12, 0, Next, 1, ScreenState::AllCompleted, 12, {5}},
      {ScreenState::LevelFinished, 12, 0, FinishedMenu, 1, ScreenState::AllCompleted, 12, {5}},
      {ScreenState::LevelFinished, 12, 0, Escape, 1, ScreenState::AllCompleted, 12, {5}},
      {ScreenState::LevelFinished, 12, 1, Next, 1, ScreenState::MainMenu, 12, {0}},
      {ScreenState::LevelFinished, 12, 1, FinishedMenu, 1, ScreenState::MainMenu, 12, {0}},
      {ScreenState::LevelFinished, 12, 1, Escape, 1, ScreenState::MainMenu, 12, {0}},
      {ScreenState::LevelFailed, 5, 0, Retry, 1, ScreenState::Dealing, 5, {2}},
      {ScreenState::LevelFailed, 5, 0, FailedMenu, 1, ScreenState::MainMenu, 5, {0}},
      {ScreenState::LevelFailed, 5, 0, Escape, 1, ScreenState::MainMenu, 5, {0}},
      {ScreenState::AllCompleted, 12, 1, CompletedMenu, 1, ScreenState::MainMenu, 12, {0}},
      {ScreenState::AllCompleted, 12, 1, Escape, 1, ScreenState::MainMenu, 12, {0}},
      {ScreenState::LevelFinished, 5, 0, Next, 0, ScreenState::Dealing, 6, {}},
      {ScreenState::LevelFinished, 12, 0, Escape, 0, ScreenState::AllCompleted, 12, {}},
      {ScreenState::LevelFailed, 5, 0, FailedMenu, 0, ScreenState::MainMenu, 5, {}},
      {ScreenState::AllCompleted, 12, 1, CompletedMenu, 0, ScreenState::MainMenu, 12, {}},
  };
  for (const Case& c : cases) {
    TestGame t;
    toMainMenu(t);
    setStates(t, "222222222222");
    t.game.settings.music = Switch::fromStored(c.music);
    t.game.settings.completed = Switch::fromStored(c.completed);
    t.game.play.currentLevel = c.level;
    setUpLevel(t.game, c.level, false);
    // The game did not get to the dialog by playing, so its music is put in place by hand: the
    // menu track off, and the dialog's own track on unless the case has music off.
    t.game.audio.stopTrack(MenuMusic);
    if (c.music)
      t.game.audio.startTrack(c.state == ScreenState::AllCompleted ? CompletedMusic : ResultMusic);
    t.game.screen.state = c.state;
    choose(t, c.button);
    const std::string what = "state " + std::to_string(static_cast<int>(c.state)) + " level " +
                             std::to_string(c.level) + " button " + std::to_string(c.button) +
                             " music " + std::to_string(c.music);
    EXPECT_EQ(t.game.screen.state, c.nextState) << what;
    EXPECT_EQ(t.game.play.currentLevel, c.nextLevel) << what;
    EXPECT_EQ(tracksPlaying(t.fake), c.tracks) << what;
    // Showing the completion dialog must also set the flag; the cases that reach it begin with 0.
    if (c.nextState == ScreenState::AllCompleted) {
      EXPECT_EQ(t.game.settings.completed.stored(), 1) << what;
    }
    t.frame();  // the new screen draws and runs without trouble
  }
}

TEST(Levels, LeavingTheCompletionDialogStopsALevelTrackEvenWithMusicOff) {
  TestGame t;
  toMainMenu(t);
  setUpLevel(t.game, 12, false);
  // The setting is changed directly, which stops nothing, and track 3 is then started in spite of
  // it. Leaving the dialog must stop the track without consulting the setting, and must not start
  // the menu's.
  t.game.settings.music = SwitchedOff;
  t.game.audio.stopTrack(MenuMusic);
  t.game.audio.startTrack(3);
  t.game.screen.state = ScreenState::AllCompleted;
  choose(t, Escape);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  EXPECT_TRUE(tracksPlaying(t.fake).empty());
}

TEST(Levels, TheCompletionDialogIsShownOnceAndHidesTheArrow) {
  TestGame t;
  toMainMenu(t);
  setStates(t, "222222222221");
  enterLevelSelect(t.game);
  ASSERT_TRUE(t.game.levelSelect.arrowVisible);
  t.game.play.currentLevel = 12;
  setUpLevel(t.game, 12, true);
  t.game.progress.finishLevel(12);
  t.game.screen.state = ScreenState::LevelFinished;
  choose(t, FinishedMenu);
  EXPECT_EQ(t.game.screen.state, ScreenState::AllCompleted);
  // Hidden as soon as the dialog comes up, before the level select is entered again.
  EXPECT_FALSE(t.game.levelSelect.arrowVisible);
  choose(t, CompletedMenu);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);

  // The same win a second time: currentLevel is still 12, but the flag is now set, so Next goes to
  // the main menu.
  t.game.screen.state = ScreenState::LevelFinished;
  choose(t, Next);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  enterLevelSelect(t.game);
  t.frame();
  EXPECT_TRUE(t.fake.drawsOf(79).empty());

  // The flag survives the run in the settings file.
  t.game.screen.quitRequested = true;
  // The end of the game is handled within a frame, and that is when the settings are written.
  t.frame();
  EXPECT_NE(readFile(t, t.userDir() / "Tilvora.prefs").find("Completed"), std::string::npos);
}

TEST(Progress, FilesLoadThroughAStartAndAreWrittenBackAtTheEnd) {
  struct Case {
    const char* name;
    std::string file;
    const char* loaded;
  };
  // In the garbage case none of the lines counts as a state: not the letter, a digit with a space
  // before or after it, a digit behind a byte order mark, or a 9. The literal is split because a
  // hex escape would otherwise take in the '1' after it. Levels that a short file does not mention
  // stay locked.
  const std::vector<Case> cases = {
      {"LF", "2\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", "221000000000"},
      {"CRLF", "2\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n", "210000000000"},
      {"lone CR", "2\r2\r2\r1\r0\r0\r0\r0\r0\r0\r0\r0\r", "222100000000"},
      {"all finished", "2\n2\n2\n2\n2\n2\n2\n2\n2\n2\n2\n2\n", "222222222222"},
      {"short", "2\n1\n", "210000000000"},
      {"empty", "", "100000000000"},
      // No file can lock the player out: level 1 is always there to be played.
      {"twelve locked", "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", "100000000000"},
      {"garbage",
       "x\n 2\n2 \n\xef\xbb\xbf"
       "1\n9\n",
       "100000000000"},
  };
  for (const Case& c : cases) {
    TestGameOptions o;
    o.progressFile = c.file;
    TestGame t(o);
    if (c.file.empty()) {  // the option puts no file for an empty text
      t.fake.putFile(t.userDir() / "Tilvora.scores", "");
    }
    toMainMenu(t);
    EXPECT_EQ(states(t), c.loaded) << c.name;
    t.game.screen.quitRequested = true;
    t.frame();
    ASSERT_TRUE(t.ended);
    std::string expected;
    // Whatever line ends or length the file had, it is written back as twelve lines of one digit
    // and a line feed, with level 1 opened where nothing was.
    for (const char* d = c.loaded; *d; ++d) expected += std::string(1, *d) + "\n";
    EXPECT_EQ(readFile(t, t.userDir() / "Tilvora.scores"), expected) << c.name;
  }
}

TEST(Progress, AWonLevelIsSavedHoweverTheDialogWasLeft) {
  // Next quits from the dealing of level 2, the other two from the main menu; the saved text must
  // be the same.
  for (int button : {Next, FinishedMenu, Escape}) {
    TestGame t;
    toMainMenu(t);
    t.game.play.currentLevel = 1;
    setUpLevel(t.game, 1, true);
    t.game.progress.finishLevel(1);
    t.game.screen.state = ScreenState::LevelFinished;
    choose(t, button);
    t.game.screen.quitRequested = true;
    t.frame();
    EXPECT_EQ(readFile(t, t.userDir() / "Tilvora.scores"), "2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n")
        << "button " << button;
  }
}

}  // namespace
}  // namespace tilvora
