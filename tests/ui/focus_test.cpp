// Keys and controllers: what each focus key and controller button asks for, the stick's dead zone
// and repeat, how the focus moves, and whole games on the fake played by keyboard alone and by
// controller alone, with a click and an activation of the same element doing the same.
#include "ui/focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "fake/test_game.h"
#include "ui/controls.h"
#include "ui/level_select_screen.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {

void PrintTo(const NavRequest& r, std::ostream* os) {
  *os << "command " << static_cast<int>(r.command) << " direction " << static_cast<int>(r.direction)
      << (r.fromPad ? " from the pad" : "");
}

namespace {

using D = Direction;
using S = ScreenState;

// --- what keys and buttons ask for ---

TEST(Controls, EveryFocusKeyAsksForItsRequest) {
  using C = NavCommand;
  struct Case {
    KeyPress press;
    std::optional<NavRequest> expected;
  };
  const Case cases[] = {
      {{KeyName::Up}, NavRequest{C::Move, D::Up}},
      {{KeyName::Down}, NavRequest{C::Move, D::Down}},
      {{KeyName::Left}, NavRequest{C::Move, D::Left}},
      {{KeyName::Right, false, false, true}, NavRequest{C::Move, D::Right}},  // arrows repeat
      {{KeyName::Tab}, NavRequest{C::Next}},
      {{KeyName::Tab, true}, NavRequest{C::Previous}},
      {{KeyName::Tab, false, false, true}, NavRequest{C::Next}},
      {{KeyName::Tab, false, true}, std::nullopt},
      {{KeyName::Enter}, NavRequest{C::Activate}},
      {{KeyName::KeypadEnter}, NavRequest{C::Activate}},
      {{KeyName::Space}, NavRequest{C::Activate}},
      {{KeyName::Enter, false, true}, NavRequest{C::ScreenMode}},
      {{KeyName::KeypadEnter, false, true}, NavRequest{C::ScreenMode}},
      {{KeyName::F11}, NavRequest{C::ScreenMode}},
      // A held key that acts acts once, as a held mouse button does.
      {{KeyName::Enter, false, false, true}, std::nullopt},
      {{KeyName::Space, false, false, true}, std::nullopt},
      {{KeyName::Enter, false, true, true}, std::nullopt},
      {{KeyName::F11, false, false, true}, std::nullopt},
      // The keys that act on every screen, and any other, move no focus.
      {{KeyName::F2}, std::nullopt},
      {{KeyName::M}, std::nullopt},
      {{KeyName::Escape}, std::nullopt},
      {{KeyName::A, true}, std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requestOfKey(cases[i].press), cases[i].expected);
  }
}

TEST(Controls, TheStickCountsOutsideItsDeadZoneAlongItsFurtherAxis) {
  struct Case {
    int x, y;
    std::optional<PadButton> dpad;
    std::optional<Direction> expected;
  };
  const Case cases[] = {
      {0, 0, {}, std::nullopt},
      {StickDeadZone - 1, -(StickDeadZone - 1), {}, std::nullopt},
      {StickDeadZone, 0, {}, D::Right},
      {-20000, 0, {}, D::Left},
      {0, 20000, {}, D::Down},
      {0, -32768, {}, D::Up},
      {20000, -25000, {}, D::Up},
      {30000, 20000, {}, D::Right},
      {30000, 0, PadButton::Left, D::Left},  // the D-pad before the stick
      {0, 0, PadButton::Down, D::Down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    PadSnapshot pad;
    pad.stickX = c.x;
    pad.stickY = c.y;
    if (c.dpad) pad.buttons[static_cast<int>(*c.dpad)] = true;
    EXPECT_EQ(padDirection(pad), c.expected);
  }
}

std::vector<int> framesThatMove(PadLatch& latch, const PadSnapshot& pad, int frames) {
  std::vector<int> moved;
  for (int frame = 1; frame <= frames; ++frame) {
    std::vector<NavRequest> out;
    padRequests(latch, pad, out);
    if (!out.empty()) moved.push_back(frame);
  }
  return moved;
}

TEST(Controls, AHeldDirectionMovesOnceAndRepeatsOnlyAfterTheDelay) {
  PadLatch latch;
  PadSnapshot right;
  right.buttons[static_cast<int>(PadButton::Right)] = true;
  EXPECT_EQ(framesThatMove(latch, right, 60), (std::vector<int>{1, 24, 30, 36, 42, 48, 54, 60}));
  // Turning the stick the other way starts over at once; letting go stops it.
  PadSnapshot left;
  left.stickX = -30000;
  EXPECT_EQ(framesThatMove(latch, left, 10), (std::vector<int>{1}));
  EXPECT_TRUE(framesThatMove(latch, PadSnapshot{}, 30).empty());
}

// A and Start ask when pressed; B and Back, like Escape, when let go. Once a press either way.
TEST(Controls, ButtonsAskOnceAPress) {
  struct Case {
    PadButton button;
    NavCommand command;
    bool onRelease;
  };
  const Case cases[] = {{PadButton::A, NavCommand::Activate, false},
                        {PadButton::B, NavCommand::Back, true},
                        {PadButton::Start, NavCommand::Pause, false},
                        {PadButton::Back, NavCommand::Back, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    PadLatch latch;
    PadSnapshot pad;
    pad.buttons[static_cast<int>(c.button)] = true;
    // Held in frames 0 to 9, let go in 10, pressed again in 11, let go in 12.
    std::vector<int> asked;
    for (int frame = 0; frame <= 12; ++frame) {
      const bool held = frame < 10 || frame == 11;
      std::vector<NavRequest> out;
      padRequests(latch, held ? pad : PadSnapshot{}, out);
      for (const NavRequest& r : out) {
        EXPECT_EQ(r, (NavRequest{c.command, D::Up, true}));
        asked.push_back(frame);
      }
    }
    EXPECT_EQ(asked, (c.onRelease ? std::vector<int>{10, 12} : std::vector<int>{0, 11}));
  }
  // B and Back let go together ask once.
  PadLatch latch;
  PadSnapshot both;
  both.buttons[static_cast<int>(PadButton::B)] = both.buttons[static_cast<int>(PadButton::Back)] =
      true;
  std::vector<NavRequest> out;
  padRequests(latch, both, out);
  padRequests(latch, PadSnapshot{}, out);
  EXPECT_EQ(out, (std::vector<NavRequest>{{NavCommand::Back, D::Up, true}}));
}

// --- how the focus moves ---

// A 3 x 3 grid of 100-pixel squares 20 apart, numbered in reading order.
FocusTargets grid3x3() {
  FocusTargets t;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) t.push_back({c * 120, r * 120, c * 120 + 100, r * 120 + 100});
  return t;
}

TEST(FocusMoves, ArrowsTakeTheNearestAvailableElementAheadAndStopAtTheEdge) {
  FakePlatform fake;
  const Game game(fake.roles());  // the general rule looks at the targets only
  struct Case {
    int from;
    Direction d;
    std::vector<int> unavailable;
    int expected;
  };
  const Case cases[] =
      {
          {4, D::Right, {}, 5},     {4, D::Left, {}, 3},     {4, D::Up, {}, 1},
          {4, D::Down, {}, 7},      {2, D::Right, {}, 2},    {0, D::Up, {}, 0},
          {4, D::Right, {5}, 2},  // the next best ahead, up or down a row
          {3, D::Right, {4, 5}, 1}, {0, D::Down, {3, 6}, 4},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " dir " << static_cast<int>(c.d));
    FocusTargets t = grid3x3();
    for (int u : c.unavailable) t[static_cast<std::size_t>(u)].available = false;
    EXPECT_EQ(nearestInDirection(game, t, c.from, c.d), c.expected);
  }
}

TEST(FocusMoves, TabGoesRoundInReadingOrderOverWhatCannotTakeTheFocus) {
  FocusTargets t = grid3x3();
  t[0].available = t[8].available = t[4].available = false;
  EXPECT_EQ(nextInOrder(t, 7, 1), 1);
  EXPECT_EQ(nextInOrder(t, 1, -1), 7);
  EXPECT_EQ(nextInOrder(t, 3, 1), 5);
  EXPECT_EQ(nextInOrder(t, 5, -1), 3);
}

// --- one device alone ---

// A way of playing without a mouse: the keyboard's focus keys, or a controller.
struct Device {
  const char* name;
  void (*move)(TestGame&, Direction);
  void (*act)(TestGame&);
  void (*back)(TestGame&);
  void (*pause)(TestGame&);  // during play
};

void keyMove(TestGame& t, Direction d) {
  constexpr KeyName keys[] = {KeyName::Up, KeyName::Down, KeyName::Left, KeyName::Right};
  t.pressKey(keys[static_cast<int>(d)]);
}
void keyAct(TestGame& t) { t.pressKey(KeyName::Enter); }
void keyBack(TestGame& t) { t.tapKey(KeyName::Escape); }
// Tab round the board to the pause button, then Enter on it.
void keyPause(TestGame& t) {
  for (int i = 0; i < 50 && t.game.play.pausePicture != slot::PauseHover; ++i)
    t.pressKey(KeyName::Tab);
  keyAct(t);
}

void padMove(TestGame& t, Direction d) {
  constexpr PadButton dpad[] = {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};
  t.tapPad(dpad[static_cast<int>(d)]);
}
void padAct(TestGame& t) { t.tapPad(PadButton::A); }
void padBack(TestGame& t) { t.tapPad(PadButton::B); }
void padPause(TestGame& t) { t.tapPad(PadButton::Start); }

const Device Keyboard{"Keyboard", keyMove, keyAct, keyBack, keyPause};
const Device Controller{"Controller", padMove, padAct, padBack, padPause};

int focusOf(const TestGame& t) {
  return t.game.focus.index[static_cast<std::size_t>(t.game.screen.state)];
}

const ButtonScreen& buttonsOf(const TestGame& t) {
  return menuOf(t.game, currentRow(t.game)).buttons;
}

// The buttons the focus reaches going down, then right, then up as far as it goes, from the
// first button the screen shows highlighted; the focus ends on the first button again. Each button
// shows its hover face while it has the focus (the settings rows choose theirs by their value).
std::set<int> reachButtons(TestGame& t, const Device& d) {
  std::set<int> seen;
  auto note = [&] {
    const ButtonScreen& screen = buttonsOf(t);
    seen.insert(screen.hovered);
    const Button& b = screen[screen.hovered];
    if (b.hoverFace != 0) {
      EXPECT_EQ(b.sprite, b.hoverFace) << "button " << screen.hovered;
    }
  };
  t.frame();
  note();
  for (Direction dir : {D::Down, D::Right, D::Up}) {
    for (int i = 0; i < 8; ++i) {
      d.move(t, dir);
      note();
    }
  }
  return seen;
}

std::set<int> allButtons(const TestGame& t) {
  std::set<int> all;
  for (int i = 1; i <= buttonsOf(t).count(); ++i) all.insert(i);
  return all;
}

// Moves the focus with the device to the element `target` of the board, along the moves the board
// itself allows (removed tiles are skipped, so the way is searched rather than counted).
void focusBoardElement(TestGame& t, const Device& d, int target) {
  FocusTargets targets;
  boardFocusTargets(t.game, currentRow(t.game), targets);
  std::map<int, Direction> firstStep;
  std::deque<int> open{focusOf(t)};
  std::map<int, int> cameFrom{{focusOf(t), -1}};
  while (!open.empty() && !cameFrom.contains(target)) {
    const int at = open.front();
    open.pop_front();
    for (Direction dir : {D::Up, D::Down, D::Left, D::Right}) {
      const int next = boardFocusMove(t.game, targets, at, dir);
      if (cameFrom.contains(next)) continue;
      cameFrom[next] = at;
      firstStep[next] = dir;
      open.push_back(next);
    }
  }
  ASSERT_TRUE(cameFrom.contains(target)) << "tile " << target << " cannot be reached";
  std::vector<Direction> way;
  for (int at = target; cameFrom[at] != -1; at = cameFrom[at])
    way.insert(way.begin(), firstStep[at]);
  for (Direction dir : way) d.move(t, dir);
  ASSERT_EQ(focusOf(t), target);
}

// The focus element of the tile at board index `i` (column-major): the pause button comes first,
// then the tiles row by row.
int elementOfTile(const Board& b, std::size_t i) {
  const int c = static_cast<int>(i) / b.rows;
  const int r = static_cast<int>(i) % b.rows;
  return 1 + r * b.columns + c;
}

// Clears the board pair by pair with the device alone.
void solveBoard(TestGame& t, const Device& d) {
  std::map<int, std::vector<std::size_t>> pairs;
  for (std::size_t i = 0; i < t.game.board.tiles.size(); ++i)
    pairs[t.game.board.tiles[i].face].push_back(i);
  for (const auto& [face, tiles] : pairs) {
    for (std::size_t tile : tiles) {
      focusBoardElement(t, d, elementOfTile(t.game.board, tile));
      if (testing::Test::HasFatalFailure()) return;
      d.act(t);
      ASSERT_NE(t.game.board.tiles[tile].state, TileState::Hidden) << "tile " << tile;
    }
    for (int i = 0; i < 40 && t.game.board.tiles[tiles[1]].state != TileState::Gone; ++i) t.frame();
    ASSERT_EQ(t.game.board.tiles[tiles[1]].state, TileState::Gone);
  }
}

// Goes from the main menu to one of its screens by the device: down to the button, then act; the
// screen is then shown for a frame.
void openFromMainMenu(TestGame& t, const Device& d, MenuButton button) {
  ASSERT_EQ(t.game.screen.state, S::MainMenu);
  t.frame();
  ASSERT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons.hovered, buttonNumber(MenuButton::Start))
      << "the focus starts on the first button";
  for (int i = 1; i < buttonNumber(button); ++i) d.move(t, D::Down);
  d.act(t);
  t.frame();
}

class OneDevice : public testing::TestWithParam<const Device*> {};

TEST_P(OneDevice, PlaysTheWholeGameAlone) {
  const Device& d = *GetParam();
  TestGame t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(S::MainMenu));
  t.game.dealer.seeded = true;
  t.game.dealer.random.seed(11);

  // The first move only shows where the focus is.
  d.move(t, D::Up);
  ASSERT_EQ(t.game.screen.state, S::MainMenu);
  EXPECT_TRUE(t.game.focus.shown);
  t.frame();
  EXPECT_TRUE(t.fake.drawsOf(slot::Pointer).empty()) << "the pointer hides while keys are used";
  EXPECT_EQ(reachButtons(t, d), allButtons(t));

  // Help and credits and back; the quit dialog and NO.
  for (const auto& [button, state] :
       {std::pair{MenuButton::Help, S::Help}, {MenuButton::Credits, S::Credits}}) {
    openFromMainMenu(t, d, button);
    ASSERT_EQ(t.game.screen.state, state);
    EXPECT_EQ(reachButtons(t, d), allButtons(t));
    d.act(t);
    ASSERT_EQ(t.game.screen.state, S::MainMenu);
  }
  openFromMainMenu(t, d, MenuButton::Quit);
  ASSERT_EQ(t.game.screen.state, S::QuitDialog);
  EXPECT_EQ(reachButtons(t, d), allButtons(t));
  d.move(t, D::Down);
  d.act(t);
  ASSERT_EQ(t.game.screen.state, S::MainMenu);

  // Settings: every control but the window size (not windowed), a row changed forwards and
  // backwards, then CANCEL drops it.
  openFromMainMenu(t, d, MenuButton::Settings);
  ASSERT_EQ(t.game.screen.state, S::SettingsScreen);
  using C = SettingsControl;
  EXPECT_EQ(reachButtons(t, d),
            (std::set<int>{buttonNumber(C::Language), buttonNumber(C::Music),
                           buttonNumber(C::Sounds), buttonNumber(C::ScreenMode),
                           buttonNumber(C::Access), buttonNumber(C::Ok), buttonNumber(C::Cancel)}));
  d.move(t, D::Down);  // music
  d.act(t);
  EXPECT_EQ(t.game.pending.music, SwitchedOff);
  d.move(t, D::Right);
  EXPECT_EQ(t.game.pending.music, SwitchedOn);
  d.move(t, D::Left);
  EXPECT_EQ(t.game.pending.music, SwitchedOff);
  for (int i = 0; i < 3; ++i) d.move(t, D::Down);  // OK
  d.move(t, D::Right);                             // CANCEL
  d.act(t);
  ASSERT_EQ(t.game.screen.state, S::MainMenu);
  EXPECT_EQ(t.game.settings.music.stored(), 1);

  // Level 1 from the level select, played to the win.
  openFromMainMenu(t, d, MenuButton::Start);
  ASSERT_EQ(t.game.screen.state, S::LevelSelect);
  EXPECT_EQ(focusOf(t), 0) << "the first open level";
  d.act(t);
  ASSERT_TRUE(t.runUntil(S::Playing, 200));
  t.frame();
  solveBoard(t, d);
  if (HasFatalFailure()) return;
  ASSERT_EQ(t.game.screen.state, S::LevelFinished);
  EXPECT_EQ(reachButtons(t, d), allButtons(t));
  d.move(t, D::Down);  // MENU
  d.act(t);
  ASSERT_EQ(t.game.screen.state, S::MainMenu);
  EXPECT_EQ(t.game.progress.levelState(1), LevelState::Finished);
  EXPECT_EQ(t.game.progress.levelState(2), LevelState::Open);

  // Level 2: pause, resume (the board keeps its focus), restart, and quit through NO and YES.
  openFromMainMenu(t, d, MenuButton::Start);
  EXPECT_EQ(focusOf(t), 1) << "the first open level is now level 2";
  d.act(t);
  ASSERT_TRUE(t.runUntil(S::Playing, 200));
  t.frame();
  d.move(t, D::Right);
  d.move(t, D::Down);
  const int tile = focusOf(t);
  EXPECT_EQ(tile, 1 + 4 + 1);
  d.pause(t);
  ASSERT_EQ(t.game.screen.state, S::InGameMenu);
  EXPECT_EQ(reachButtons(t, d), allButtons(t));
  d.act(t);  // RESUME
  ASSERT_EQ(t.game.screen.state, S::Playing);
  if (&d == &Controller) {
    EXPECT_EQ(focusOf(t), tile) << "back on the tile it left";
  }
  d.pause(t);
  d.move(t, D::Down);
  d.act(t);  // RESTART
  ASSERT_EQ(t.game.screen.state, S::Dealing);
  ASSERT_TRUE(t.runUntil(S::Playing, 200));
  EXPECT_EQ(focusOf(t), 1) << "a new board starts on its top-left tile";
  d.pause(t);
  d.move(t, D::Down);
  d.move(t, D::Down);
  d.act(t);  // QUIT
  ASSERT_EQ(t.game.screen.state, S::InGameQuit);
  EXPECT_EQ(reachButtons(t, d), allButtons(t));
  d.move(t, D::Down);
  d.act(t);  // NO
  ASSERT_EQ(t.game.screen.state, S::InGameMenu);
  d.back(t);  // as RESUME
  ASSERT_EQ(t.game.screen.state, S::Playing);
  d.pause(t);
  d.move(t, D::Down);
  d.move(t, D::Down);
  d.act(t);
  d.act(t);  // YES
  ASSERT_EQ(t.game.screen.state, S::MainMenu);
  EXPECT_TRUE(t.fake.playing(MenuMusic));

  // The quit dialog's YES ends the game and saves.
  openFromMainMenu(t, d, MenuButton::Quit);
  d.act(t);
  EXPECT_TRUE(t.ended);
  EXPECT_FALSE(t.fatal);
  EXPECT_EQ(t.fake.fileText(t.userDir() / "Tilvora.scores"),
            "2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST_P(OneDevice, ReachesAndChoosesTheButtonsOfTheDialogsThatEndALevel) {
  const Device& d = *GetParam();
  struct Case {
    ScreenState state;
    Direction to;  // the way from the first button to the one chosen
    int moves;
    ScreenState after;
  };
  const Case cases[] = {{S::LevelFailed, D::Down, 0, S::Dealing},
                        {S::LevelFailed, D::Down, 1, S::MainMenu},
                        {S::LevelFinished, D::Down, 0, S::Dealing},
                        {S::AllCompleted, D::Down, 0, S::MainMenu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << " moves " << c.moves);
    TestGame t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(S::MainMenu));
    setUpLevel(t.game, 1, true);
    ASSERT_TRUE(t.runUntil(S::Playing, 200));
    enterScreen(t.game, c.state);
    t.game.focus.shown = true;
    t.frame();
    EXPECT_EQ(reachButtons(t, d), allButtons(t));
    for (int i = 0; i < c.moves; ++i) d.move(t, c.to);
    d.act(t);
    EXPECT_EQ(t.game.screen.state, c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(ByItself, OneDevice, testing::Values(&Keyboard, &Controller),
                         [](const auto& tested) { return std::string(tested.param->name); });

// --- a click and an activation do the same ---

Point middleOf(const FocusTarget& t) { return centreOf(t); }

void toMenu(TestGame& t) {
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(S::MainMenu));
  t.game.dealer.seeded = true;
  t.game.dealer.random.seed(5);
}
void toLevelSelect(TestGame& t) {
  toMenu(t);
  enterLevelSelect(t.game);
  t.frame();
}
void toSettings(TestGame& t) {
  toMenu(t);
  openSettings(t.game);
  t.frame();
}
void toWindowedSettings(TestGame& t) {
  toSettings(t);
  t.game.pending.gameScreen = ScreenMode::Windowed;
  setSettingsFaces(t.game, 0);
}
void toPlay(TestGame& t) {
  toMenu(t);
  setUpLevel(t.game, 1, true);
  ASSERT_TRUE(t.runUntil(S::Playing, 200));
  t.frame();
}
void toPlayWithATileUp(TestGame& t) {
  toPlay(t);
  t.game.board.tiles[3].state = TileState::Shown;
  t.game.play.picked = 1;
  t.game.play.firstPick = {1, 1};
}
template <ScreenState state>
void toDialog(TestGame& t) {
  toPlay(t);
  if (state == S::InGameQuit || state == S::InGameMenu) pauseGame(t.game, false);
  enterScreen(t.game, state);
  t.frame();
}

struct SameCase {
  const char* name;
  void (*setUp)(TestGame&);
  int element;
};

const SameCase SameCases[] = {
    {"MainMenuStart", toMenu, 0},
    {"MainMenuSettings", toMenu, 1},
    {"MainMenuQuit", toMenu, 4},
    {"Level1", toLevelSelect, 0},
    {"LockedLevel2", toLevelSelect, 1},
    {"LevelSelectBack", toLevelSelect, 12},
    {"LanguageRow", toSettings, 0},
    {"ScreenModeRow", toSettings, 3},
    {"WindowSizeRowWhileFullScreen", toSettings, 4},
    {"OkWithAReopen", toWindowedSettings, 5},
    {"Cancel", toSettings, 6},
    {"PauseButton", toPlay, 0},
    {"TopLeftTile", toPlay, 1},
    {"SecondTileOfAPair", toPlayWithATileUp, 2},
    {"Restart", toDialog<S::InGameMenu>, 1},
    {"InGameQuitYes", toDialog<S::InGameQuit>, 0},
    {"LevelFinishedNext", toDialog<S::LevelFinished>, 0},
    {"LevelFailedMenu", toDialog<S::LevelFailed>, 1},
    {"CompletedMenu", toDialog<S::AllCompleted>, 0},
};

void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }

struct Outcome {
  ScreenState state;
  std::vector<std::tuple<int, int, int, int>> sounds;
  std::string log;
  Settings settings;
  Settings pending;
  Progress::States levels;
  std::vector<TileState> tiles;
  int picked;
  int screenOpens;
};

Outcome outcomeOf(const TestGame& t, std::size_t soundsBefore) {
  Outcome o{t.game.screen.state,      {}, t.logText(),        t.game.settings,   t.game.pending,
            t.game.progress.states(), {}, t.game.play.picked, t.fake.screenOpens};
  for (std::size_t i = soundsBefore; i < t.fake.soundEvents.size(); ++i) {
    const SoundEvent& e = t.fake.soundEvents[i];
    o.sounds.emplace_back(e.kind, e.slot, e.channel, e.volume);
  }
  for (const Tile& tile : t.game.board.tiles) o.tiles.push_back(tile.state);
  return o;
}

class SameAsAClick : public testing::TestWithParam<SameCase> {};

TEST_P(SameAsAClick, GivesTheSameStateSoundsAndLogLines) {
  const SameCase& c = GetParam();
  TestGame clicked, entered;
  c.setUp(clicked);
  c.setUp(entered);
  if (HasFatalFailure()) return;
  const ScreenRow& row = currentRow(clicked.game);
  ASSERT_NE(row.focus, nullptr);
  FocusTargets targets;
  row.focus->targets(clicked.game, row, targets);
  ASSERT_LT(static_cast<std::size_t>(c.element), targets.size());
  const Point at = middleOf(targets[static_cast<std::size_t>(c.element)]);
  const std::size_t soundsBefore = clicked.fake.soundEvents.size();
  ASSERT_EQ(entered.fake.soundEvents.size(), soundsBefore);

  clicked.clickAt(at.x, at.y);
  entered.game.focus.index[static_cast<std::size_t>(entered.game.screen.state)] = c.element;
  entered.game.focus.shown = true;
  entered.pressKey(KeyName::Enter);
  entered.frame();

  const Outcome a = outcomeOf(clicked, soundsBefore);
  const Outcome b = outcomeOf(entered, soundsBefore);
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.sounds, b.sounds);
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.settings.language, b.settings.language);
  EXPECT_EQ(a.settings.gameScreen, b.settings.gameScreen);
  EXPECT_EQ(a.settings.music, b.settings.music);
  EXPECT_EQ(a.pending.language, b.pending.language);
  EXPECT_EQ(a.pending.gameScreen, b.pending.gameScreen);
  EXPECT_EQ(a.pending.resolution, b.pending.resolution);
  EXPECT_EQ(a.levels, b.levels);
  EXPECT_EQ(a.tiles, b.tiles);
  EXPECT_EQ(a.picked, b.picked);
  EXPECT_EQ(a.screenOpens, b.screenOpens);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfElement, SameAsAClick, testing::ValuesIn(SameCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- screen by screen ---

// The focus starts on the first button: the first Enter, keypad Enter, Space or A acts on it at
// once, as a click there would; a first arrow, Tab or move of the stick only shows it.
TEST(FocusKeys, TheFirstActivationActsAtOnceAndTheFirstMoveOnlyShowsTheFocus) {
  struct Case {
    const char* name;
    void (*first)(TestGame&);
    ScreenState after;
  };
  const Case cases[] = {
      {"Enter", [](TestGame& t) { t.pressKey(KeyName::Enter); }, S::LevelSelect},
      {"keypad Enter", [](TestGame& t) { t.pressKey(KeyName::KeypadEnter); }, S::LevelSelect},
      {"Space", [](TestGame& t) { t.pressKey(KeyName::Space); }, S::LevelSelect},
      {"A", [](TestGame& t) { t.tapPad(PadButton::A); }, S::LevelSelect},
      {"Down", [](TestGame& t) { t.pressKey(KeyName::Down); }, S::MainMenu},
      {"Tab", [](TestGame& t) { t.pressKey(KeyName::Tab); }, S::MainMenu},
      {"Shift+Tab", [](TestGame& t) { t.pressKey(KeyName::Tab, true); }, S::MainMenu},
      {"the stick",
       [](TestGame& t) {
         t.fake.input.pad.stickY = 30000;
         t.frame();
         t.fake.input.pad = {};
         t.frame();
       },
       S::MainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    toMenu(t);
    const std::size_t sounds = t.fake.soundEvents.size();
    c.first(t);
    EXPECT_EQ(t.game.screen.state, c.after);
    EXPECT_TRUE(t.game.focus.shown);
    if (c.after == S::MainMenu) {
      EXPECT_EQ(t.fake.soundEvents.size(), sounds);
      EXPECT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons.hovered,
                buttonNumber(MenuButton::Start))
          << "shown where it starts, not moved";
    } else {
      ASSERT_GT(t.fake.soundEvents.size(), sounds);
      EXPECT_EQ(t.fake.soundEvents[sounds].slot, ClickEffect) << "as a click on START";
    }
  }
}

TEST(FocusKeys, TheMouseTakesTheScreenBackAndAKeyShowsTheFocusWhereItStood) {
  TestGame t;
  toMenu(t);
  t.pressKey(KeyName::Down);
  EXPECT_TRUE(t.game.focus.shown);
  t.frame();
  EXPECT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons.hovered,
            buttonNumber(MenuButton::Start));
  EXPECT_TRUE(t.fake.drawsOf(slot::Pointer).empty());

  // The mouse moves: its pointer shows and the highlight follows it as ever.
  const Button& help = t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Help];
  t.pointTo((help.left + help.right) / 2, (help.top + help.bottom) / 2);
  t.frame();
  EXPECT_FALSE(t.game.focus.shown);
  EXPECT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons.hovered, buttonNumber(MenuButton::Help));
  EXPECT_EQ(t.fake.drawsOf(slot::Pointer).size(), 1u);

  // A key again: the focus shows where it stood, on START, and the pointer hides.
  t.pressKey(KeyName::Down);
  EXPECT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons.hovered,
            buttonNumber(MenuButton::Start));
  t.pressKey(KeyName::Down);
  EXPECT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons.hovered,
            buttonNumber(MenuButton::Settings));
  // A press of the mouse button without moving acts where the pointer is, not at the focus.
  t.setLeft(true);
  t.frame();
  t.setLeft(false);
  EXPECT_EQ(t.game.screen.state, S::Help);
  EXPECT_FALSE(t.game.focus.shown);
}

// The frame that ends the slide or the deal serves the next screen's input already, for keys as
// for clicks: the keys stop a frame before.
TEST(FocusKeys, DoNothingDuringTheSplashAndTheDeal) {
  TestGame t;
  ASSERT_TRUE(t.start());
  for (int frame = 1; frame <= 124; ++frame) {
    t.fake.keyPresses.push_back({KeyName::Enter});
    t.fake.keyPresses.push_back({KeyName::Down});
    t.fake.input.pad.buttons[static_cast<int>(PadButton::A)] = frame % 2 == 1;
    t.frame();
    ASSERT_NE(t.game.screen.state, S::MainMenu) << "frame " << frame;
    EXPECT_FALSE(t.game.focus.shown);
  }
  t.fake.input.pad = {};
  t.frame();
  EXPECT_EQ(t.game.screen.state, S::MainMenu) << "the main menu comes in frame 126 as ever";
  EXPECT_TRUE(t.game.focus.waiting.empty());

  setUpLevel(t.game, 1, true);
  for (int frame = 1; frame < 65; ++frame) {
    t.fake.keyPresses.push_back({KeyName::Space});
    t.fake.keyPresses.push_back({KeyName::F11});
    t.frame();
    ASSERT_EQ(t.game.screen.state, S::Dealing) << "frame " << frame;
    EXPECT_FALSE(t.game.focus.shown);
  }
  EXPECT_TRUE(t.runUntil(S::Playing, 5));
  EXPECT_EQ(t.game.play.picked, 0);
  EXPECT_EQ(t.fake.screenOpens, 1);
}

TEST(FocusKeys, OnTheBoardArrowsStayInTheGridOverRemovedTiles) {
  const std::vector<std::pair<int, int>> allButTwoCorners = {{0, 0}, {1, 0}, {2, 0},
                                                             {1, 1}, {2, 1}, {3, 1}};
  // Level 1: 4 columns, 2 rows; elements 1..4 the top row, 5..8 the bottom row; the top-right
  // and the bottom-left corner left over.
  struct Case {
    std::vector<std::pair<int, int>> gone;  // (column, row)
    int from;
    Direction d;
    int expected;
  };
  const Case cases[] = {
      {{}, 1, D::Right, 2},
      {{}, 4, D::Right, 4},
      {{}, 1, D::Left, 1},
      {{}, 1, D::Up, 1},  // the pause button is not on the board
      {{}, 1, D::Down, 5},
      {{}, 5, D::Down, 5},
      {{{1, 0}}, 1, D::Right, 3},
      {{{1, 0}, {2, 0}}, 1, D::Right, 4},
      // Nothing left in the line: the nearest tile ahead in the next row or column.
      {{{3, 0}}, 3, D::Right, 8},
      {{{0, 1}}, 1, D::Down, 6},
      {allButTwoCorners, 4, D::Left, 5},
      {allButTwoCorners, 5, D::Up, 4},
      {allButTwoCorners, 4, D::Down, 5},
      {{}, 0, D::Down, 4},  // from the pause button onto the board
  };
  TestGame t;
  toPlay(t);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " dir " << static_cast<int>(c.d));
    for (Tile& tile : t.game.board.tiles) tile.state = TileState::Hidden;
    for (const auto& [col, row] : c.gone) t.game.board.at(col, row).state = TileState::Gone;
    t.game.focus.index[static_cast<std::size_t>(S::Playing)] = c.from;
    t.game.focus.shown = true;
    keyMove(t, c.d);
    EXPECT_EQ(focusOf(t), c.expected);
  }
  // Tab skips removed tiles too, and the pause button takes its turn first.
  t.game.board.at(1, 0).state = TileState::Gone;
  t.game.focus.index[static_cast<std::size_t>(S::Playing)] = 1;
  t.pressKey(KeyName::Tab);
  EXPECT_EQ(focusOf(t), 3);
  t.game.focus.index[static_cast<std::size_t>(S::Playing)] = 1;
  t.pressKey(KeyName::Tab, true);
  EXPECT_EQ(focusOf(t), 0);
  t.frame();
  EXPECT_EQ(t.game.play.pausePicture, slot::PauseHover);
}

TEST(FocusKeys, TheFocusFrameMarksTilesAndLevelSpotsOnly) {
  TestGame t;
  toLevelSelect(t);
  t.frame();
  EXPECT_TRUE(t.fake.drawsOf(slot::FocusFrame).empty()) << "not while the mouse is in use";
  t.pressKey(KeyName::Down);
  t.frame();
  const LevelButton& spot = t.game.levelSelect.records[1];
  auto frames = t.fake.drawsOf(slot::FocusFrame);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].x, spot.x);
  EXPECT_EQ(frames[0].y, spot.y);
  EXPECT_EQ(frames[0].zoom,
            (Size{t.game.layout.levelButtonWidth, t.game.layout.levelButtonHeight}));
  EXPECT_EQ(frames[0].mode, DrawMode::Alpha);

  // The back button shows its hover face instead.
  t.game.focus.index[static_cast<std::size_t>(S::LevelSelect)] = 12;
  t.frame();
  t.frame();
  EXPECT_TRUE(t.fake.drawsOf(slot::FocusFrame).empty());
  EXPECT_EQ(t.game.levelSelect.backPicture, slot::LevelSelectBackHover);

  t.pressKey(KeyName::Tab);  // level 1
  t.pressKey(KeyName::Space);
  ASSERT_TRUE(t.runUntil(S::Playing, 200));
  t.frame();
  const Tile& topLeft = t.game.board.at(0, 0);
  frames = t.fake.drawsOf(slot::FocusFrame);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].x, topLeft.x);
  EXPECT_EQ(frames[0].y, topLeft.y);
  EXPECT_EQ(frames[0].zoom, (Size{t.game.layout.tileSize, t.game.layout.tileSize}));
}

TEST(FocusKeys, TabOnTheLevelSelectFollowsTheLevelsAndSkipsLockedOnes) {
  TestGameOptions o;
  o.progressFile = "2\n2\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0";
  TestGame t(o);
  toLevelSelect(t);
  t.pressKey(KeyName::Tab);  // shows the focus
  EXPECT_EQ(focusOf(t), 3) << "level 4, the first open one";
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) {
    t.pressKey(KeyName::Tab);
    order.push_back(focusOf(t));
  }
  EXPECT_EQ(order, (std::vector<int>{12, 0, 1, 2, 3, 12}));
  t.pressKey(KeyName::Tab, true);
  EXPECT_EQ(focusOf(t), 3);
}

TEST(FocusKeys, LeftAndRightGoThroughTheValuesOfASettingsRow) {
  struct Case {
    SettingsControl row;
    Direction d;
    int presses;
    int (*value)(const Game&);
    std::vector<int> values;  // after each press
  };
  auto music = [](const Game& g) { return static_cast<int>(g.pending.music.stored()); };
  auto mode = [](const Game& g) { return static_cast<int>(g.pending.gameScreen); };
  auto size = [](const Game& g) { return static_cast<int>(g.pending.resolution.value); };
  auto language = [](const Game& g) { return g.menus.pendingLanguagePos; };
  const Case cases[] = {
      {SettingsControl::Music, D::Right, 2, music, {0, 1}},
      {SettingsControl::Music, D::Left, 2, music, {0, 1}},
      {SettingsControl::ScreenMode, D::Right, 3, mode, {1, 2, 0}},
      {SettingsControl::ScreenMode, D::Left, 3, mode, {2, 1, 0}},
      // -1: the one before the current, round the end
      {SettingsControl::Language, D::Left, 1, language, {-1}},
  };
  for (const Case& c : cases) {
    const int row = buttonNumber(c.row);
    SCOPED_TRACE(testing::Message() << "row " << row << " dir " << static_cast<int>(c.d));
    TestGame t;
    toSettings(t);
    const int startLanguage = t.game.menus.pendingLanguagePos;
    const int languages = static_cast<int>(t.game.languages.list.size());
    t.game.focus.index[static_cast<std::size_t>(S::SettingsScreen)] = row - 1;
    t.game.focus.shown = true;
    for (int i = 0; i < c.presses; ++i) {
      const std::size_t sounds = t.fake.soundEvents.size();
      keyMove(t, c.d);
      int expected = c.values[static_cast<std::size_t>(i)];
      if (expected == -1) expected = (startLanguage + languages - 1) % languages;
      EXPECT_EQ(c.value(t.game), expected) << "press " << i + 1;
      ASSERT_EQ(t.fake.soundEvents.size(), sounds + 1) << "the click effect";
      EXPECT_EQ(focusOf(t), row - 1) << "the focus stays on the row";
      EXPECT_EQ(t.game.menus.of(ScreenState::SettingsScreen).buttons.hovered, row);
    }
  }
  // The window size changes only in windowed mode; there Left goes round from the first size.
  TestGameOptions windowed;
  windowed.settingsFile = "[Settings]\nGameScreen = 1\nResolution = 0\n";
  TestGame t(windowed);
  toSettings(t);
  t.game.focus.index[static_cast<std::size_t>(S::SettingsScreen)] = 4;
  t.game.focus.shown = true;
  keyMove(t, D::Left);
  EXPECT_EQ(size(t.game), 8);
  keyMove(t, D::Right);
  EXPECT_EQ(size(t.game), 0);
}

TEST(FocusKeys, ARowThatCannotChangeStaysAsItIs) {
  TestGame t;
  for (const auto& [name, bytes] : shippedLanguageFiles())
    if (name != "en_GB.language")
      t.fake.files.erase(t.fake.normalise("/game/Tilvora.languages/" + name));
  toSettings(t);
  ASSERT_EQ(t.game.languages.list.size(), 1u);
  t.game.focus.shown = true;
  const std::size_t sounds = t.fake.soundEvents.size();
  const std::string language = t.game.pending.language;
  keyMove(t, D::Right);
  keyMove(t, D::Left);
  EXPECT_EQ(t.game.pending.language, language);
  EXPECT_EQ(t.fake.soundEvents.size(), sounds);
  EXPECT_EQ(focusOf(t), 0);
}

// --- full screen and window ---

struct ModeCase {
  const char* name;
  std::string settingsFile;
  std::vector<KeyPress> keys;
  int expectedMode;
};

class ScreenModeKeys : public testing::TestWithParam<ModeCase> {};

TEST_P(ScreenModeKeys, SwitchAsOkOnTheSettingsScreenDoes) {
  const ModeCase& c = GetParam();
  TestGameOptions o;
  o.settingsFile = c.settingsFile;
  TestGame byKey(o), bySettings(o);
  toMenu(byKey);
  toMenu(bySettings);
  for (const KeyPress& k : c.keys) byKey.fake.keyPresses.push_back(k);
  byKey.frame();

  // The same choice on the settings screen, without its click effects: row 4 to the mode, OK.
  openSettings(bySettings.game);
  bySettings.game.pending.gameScreen = static_cast<ScreenMode>(c.expectedMode);
  settingsAction(bySettings.game, buttonNumber(SettingsControl::Ok));

  for (TestGame* t : {&byKey, &bySettings}) {
    EXPECT_EQ(t->game.settings.gameScreen, static_cast<ScreenMode>(c.expectedMode));
    EXPECT_EQ(t->fake.screenOpens, 2);
    EXPECT_EQ(t->fake.openMode, static_cast<ScreenMode>(c.expectedMode));
    EXPECT_TRUE(t->runUntil(S::MainMenu, 40));
    t->tapKey(KeyName::Escape);
    EXPECT_TRUE(t->ended);
  }
  EXPECT_EQ(byKey.logText(), bySettings.logText());
  EXPECT_EQ(byKey.fake.fileText(byKey.userDir() / "Tilvora.prefs"),
            bySettings.fake.fileText(bySettings.userDir() / "Tilvora.prefs"));
}

const ModeCase ModeCases[] = {
    {"F11ToAWindow", "", {{KeyName::F11}}, 1},
    {"AltEnterToAWindow", "", {{KeyName::Enter, false, true}}, 1},
    {"AltKeypadEnterToAWindow", "", {{KeyName::KeypadEnter, false, true}}, 1},
    {"F11ToFullScreen", "[Settings]\nGameScreen = 1\n", {{KeyName::F11}}, 0},
    {"BorderlessToFullScreen", "[Settings]\nGameScreen = 2\n", {{KeyName::F11}}, 0},
    {"AHeldKeySwitchesOnce", "", {{KeyName::F11}, {KeyName::F11, false, false, true}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, ScreenModeKeys, testing::ValuesIn(ModeCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ScreenModeKeysElsewhere, LeaveThePlayAloneAndApplyTheSettingsScreensWorkingCopy) {
  TestGame t;
  toPlay(t);
  t.pressKey(KeyName::F11);
  t.pressKey(KeyName::Enter, false, true);
  EXPECT_EQ(t.fake.screenOpens, 1);
  EXPECT_EQ(t.game.screen.state, S::Playing);

  TestGame s;
  toSettings(s);
  s.game.pending.music = SwitchedOff;
  s.pressKey(KeyName::F11);
  EXPECT_EQ(s.game.settings.gameScreen, ScreenMode::Windowed);
  EXPECT_EQ(s.game.settings.music.stored(), 0) << "the working copy is applied with the mode";
  EXPECT_EQ(s.fake.screenOpens, 2);
}

// B and Back act when let go, as Escape does; B and Escape let go in the same frame are one
// Escape. In the in-game menu a second one would pause the game again at once.
TEST(Controllers, BActsOnReleaseAndWithEscapeOnlyOnce) {
  struct Case {
    const char* name;
    bool b, back, escape;
  };
  const Case cases[] = {{"B", true, false, false},
                        {"Back", false, true, false},
                        {"B and Escape", true, false, true},
                        {"Back and Escape", false, true, true},
                        {"B, Back and Escape", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    toPlay(t);
    pauseGame(t.game, false);
    t.frame();
    t.fake.input.pad.buttons[static_cast<int>(PadButton::B)] = c.b;
    t.fake.input.pad.buttons[static_cast<int>(PadButton::Back)] = c.back;
    t.fake.input.keys[static_cast<int>(KeyName::Escape)] = c.escape;
    t.frames(3);
    EXPECT_EQ(t.game.screen.state, S::InGameMenu) << "nothing while held";
    t.fake.input.pad = {};
    t.fake.input.keys[static_cast<int>(KeyName::Escape)] = false;
    t.frame();
    EXPECT_EQ(t.game.screen.state, S::Playing) << "RESUME, once";
    t.frames(3);
    EXPECT_EQ(t.game.screen.state, S::Playing);
  }
}

// --- controllers come and go ---

TEST(Controllers, PullingOneOutMidLevelLeavesTheGameToTheKeyboard) {
  TestGame t;
  toPlay(t);
  t.fake.input.pad.buttons[static_cast<int>(PadButton::Right)] = true;
  t.frames(30);  // held: shows the focus in frame 1, moves in frames 24 and 30
  EXPECT_EQ(focusOf(t), 3);
  t.fake.input.pad = {};  // pulled out while held
  t.frames(60);
  EXPECT_EQ(focusOf(t), 3);
  EXPECT_FALSE(t.ended);
  EXPECT_EQ(t.game.screen.state, S::Playing);
  t.pressKey(KeyName::Enter);
  EXPECT_EQ(t.game.board.at(2, 0).state, TileState::Shown);
}

// --- the focus frame is a picture of its own ---

TEST(FocusFrame, LoadsWithoutALogLineAndIsNotMissedWhenThePackLacksIt) {
  TestGameOptions without;
  without.missingEntries = {"focus_frame.png"};
  TestGame full, lacking(without);
  ASSERT_TRUE(full.start());
  ASSERT_TRUE(lacking.start());
  EXPECT_TRUE(full.fake.spriteExists(slot::FocusFrame));
  EXPECT_FALSE(lacking.fake.spriteExists(slot::FocusFrame));
  EXPECT_EQ(full.logText(), lacking.logText());
  EXPECT_EQ(full.logText().find("focus"), std::string::npos);
  EXPECT_TRUE(lacking.runUntil(S::MainMenu));
  lacking.pressKey(KeyName::Tab);  // shows the focus
  lacking.pressKey(KeyName::Enter);
  EXPECT_EQ(lacking.game.screen.state, S::LevelSelect);
}

}  // namespace
}  // namespace tilvora

namespace tilvora {
namespace {

// The pointer covers the same share of any screen as at 1080 lines, times the player's choice.
TEST(PointerSize, ThePictureGrowsAbove1080LinesAndWithTheChoice) {
  const struct {
    std::int64_t lines, percent;
    Size want;
  } cases[] = {
      {720, 100, {48, 48}},  {1080, 100, {48, 48}},   {1440, 100, {64, 64}},
      {2160, 100, {96, 96}}, {2160, 150, {144, 144}}, {2160, 200, {192, 192}},
      {1080, 150, {72, 72}}, {720, 200, {96, 96}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " " << c.percent);
    EXPECT_EQ(pointerDrawnSize({48, 48}, c.lines, c.percent), c.want);
  }
}

}  // namespace
}  // namespace tilvora
