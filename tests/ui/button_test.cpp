// Whole-game tests of the menu buttons: hit edges, press edges, hover, the click effect, the
// hover reset on entry and the Escape key of every state.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "assets/sound_loader.h"
#include "fake/test_game.h"
#include "ui/dialogs.h"
#include "ui/info_screens.h"
#include "ui/level_select_screen.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/settings_screen.h"

namespace tilvora {
namespace {

// Plays whole games on a fake platform, moving the pointer, pressing the mouse button and tapping
// keys, then looks at the screen state, the hovered button, the button faces and the recorded
// sounds. The tests read button rectangles from the running game and aim at their centres, so they
// do not depend on fixed positions. Input takes effect when a frame runs, so the order of pointer
// moves, presses, releases and frames is part of what each test says. MenuTest starts every test
// on the main menu; EscapeTest brings a new game to the state its table row names and taps Escape
// there.
struct Centre {
  i64 x;
  i64 y;
};

// The halves are whole numbers. As the edges themselves do not hit, the result lies inside the hit
// area only for a button at least two pixels wide and high.
Centre centreOf(const Button& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

// Counts over the whole recording, not since the last frame, so callers take the count before an
// action and compare the difference. Music and other effects do not disturb it.
int clickSounds(const FakePlatform& fake) {
  return static_cast<int>(std::count_if(
      fake.soundEvents.begin(), fake.soundEvents.end(),
      [](const SoundEvent& e) { return e.kind == SoundEvent::Play && e.slot == ClickEffect; }));
}

void expectAllIdle(const ButtonScreen& screen) {
  EXPECT_EQ(screen.hovered, NoButton);
  // Button numbers run from 1 to count() inclusive; NoButton stands for none of them.
  for (int i = 1; i <= screen.count(); ++i)
    EXPECT_EQ(screen[i].sprite, screen[i].idleFace) << "button " << i;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can take the main
    // menu for granted.
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  }
  // Puts the pointer somewhere no menu button is and lets a frame see it.
  void pointAway() {
    t.pointTo(t.game.layout.screenWidth - 2, 1);
    t.frame();
  }
  void clickButton(const ButtonScreen& screen, ButtonName auto button) {
    const Centre c = centreOf(screen[button]);
    t.clickAt(c.x, c.y);
  }
  TestGame t;
};

TEST_F(MenuTest, HitAreasAreOpenRectangles) {
  const Button b = t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Help];
  const i64 midX = (b.left + b.right) / 2;
  const i64 midY = (b.top + b.bottom) / 2;
  struct Case {
    i64 x, y;
    bool hits;
  };
  // Each edge is tried on the line itself and one pixel inside: a button from 100 to 300 would hit
  // from 101 to 299. The last case is the innermost corner pixel, where two edges meet.
  const Case cases[] = {
      {b.left, midY, false},   {b.left + 1, midY, true},
      {midX, b.top, false},    {midX, b.top + 1, true},
      {b.right, midY, false},  {b.right - 1, midY, true},
      {midX, b.bottom, false}, {b.right - 1, b.bottom - 1, true},
  };
  for (const Case& c : cases) {
    // Clears the highlight left by the case before, so a hit has to come from this case's own
    // point.
    pointAway();
    t.pointTo(c.x, c.y);
    t.frame();
    const ButtonScreen& menu = t.game.menus.of(ScreenState::MainMenu).buttons;
    EXPECT_EQ(menu.hovered, c.hits ? buttonNumber(MenuButton::Help) : NoButton)
        << c.x << "," << c.y;
    // 28 is the idle face of HELP and 29 its hover face.
    EXPECT_EQ(menu[MenuButton::Help].sprite, c.hits ? 29 : 28) << c.x << "," << c.y;
  }
}

TEST_F(MenuTest, AHeldPressActsOnceAndAPressThatSlidesOntoAButtonDoesNothing) {
  const int sounds = clickSounds(t.fake);
  // Pressed beside every button, then dragged onto HELP: the press is used up.
  t.pointTo(5, 5);
  // The press begins in this frame, over no button. In the frames that follow, the highlight may
  // move to HELP, but the button is already down and so nothing may act.
  t.setLeft(true);
  t.frame();
  const Centre help = centreOf(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Help]);
  t.pointTo(help.x, help.y);
  t.frames(3);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  EXPECT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons.hovered, buttonNumber(MenuButton::Help));
  EXPECT_EQ(clickSounds(t.fake), sounds);

  // Released and pressed again on HELP: acts once, however long it is held, even with the
  // pointer now resting on the help screen's BACK button.
  t.setLeft(false);
  // The release needs a frame of its own. Without it the game would see the button down in two
  // frames running and take the second press for the first one still held.
  t.frame();
  t.setLeft(true);
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::Help);
  const Centre back = centreOf(t.game.menus.of(ScreenState::Help).buttons[HelpButton::Back]);
  t.pointTo(back.x, back.y);
  // BACK is highlighted while the button is still down from the press on HELP. If a held button
  // counted as a new press, the game would drop straight back to the main menu.
  t.frames(5);
  EXPECT_EQ(t.game.screen.state, ScreenState::Help);
  EXPECT_EQ(t.game.menus.of(ScreenState::Help).buttons.hovered, buttonNumber(HelpButton::Back));
  EXPECT_EQ(clickSounds(t.fake), sounds + 1);

  t.setLeft(false);
  t.frame();
  t.setLeft(true);
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  EXPECT_EQ(clickSounds(t.fake), sounds + 2);
}

TEST_F(MenuTest, HoverAndPressInTheSameFrameActOnTheNewButton) {
  pointAway();
  const Centre credits =
      centreOf(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Credits]);
  t.pointTo(credits.x, credits.y);
  t.setLeft(true);
  // No frame runs between the move and the press, so this one frame has to find the new button
  // before it handles the press. With the order turned round, the press would go to the old
  // pointer position, where there is no button.
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::Credits);
}

TEST_F(MenuTest, AClickBesideTheButtonsOfADialogDoesNothing) {
  clickButton(t.game.menus.of(ScreenState::MainMenu).buttons, MenuButton::Quit);
  ASSERT_EQ(t.game.screen.state, ScreenState::QuitDialog);
  // Counted after the click on QUIT, so that the effect of opening the dialog is not mistaken for
  // one made by the click on the panel.
  const int sounds = clickSounds(t.fake);
  t.clickAt(t.game.menus.of(ScreenState::QuitDialog).panel.x + 3,
            t.game.menus.of(ScreenState::QuitDialog).panel.y + 3);
  EXPECT_EQ(t.game.screen.state, ScreenState::QuitDialog);
  EXPECT_EQ(clickSounds(t.fake), sounds);
  EXPECT_FALSE(t.ended);
}

TEST_F(MenuTest, WithSoundEffectsOffAClickActsSilently) {
  // The key N switches the effects off; the next line makes sure of it, since otherwise the test
  // would say nothing about silence.
  t.tapKey(KeyName::N);
  ASSERT_EQ(t.game.settings.sounds.stored(), 0);
  const auto before = t.fake.soundEvents.size();
  clickButton(t.game.menus.of(ScreenState::MainMenu).buttons, MenuButton::Help);
  EXPECT_EQ(t.game.screen.state, ScreenState::Help);
  // Compares all recorded sound events, not only the click effect, so no other sound may take its
  // place either.
  EXPECT_EQ(t.fake.soundEvents.size(), before);
}

TEST_F(MenuTest, EveryScreenOpensWithAllButtonsIdle) {
  // Leave the main menu with HELP highlighted, leave help with BACK highlighted by Escape.
  clickButton(t.game.menus.of(ScreenState::MainMenu).buttons, MenuButton::Help);
  ASSERT_EQ(t.game.screen.state, ScreenState::Help);
  const Centre back = centreOf(t.game.menus.of(ScreenState::Help).buttons[HelpButton::Back]);
  t.pointTo(back.x, back.y);
  t.frame();
  ASSERT_EQ(t.game.menus.of(ScreenState::Help).buttons[HelpButton::Back].sprite, 59);
  // Escape leaves the screen without a click, so BACK is still highlighted at that moment. Only a
  // reset on a later entry can make it idle again.
  t.tapKey(KeyName::Escape);
  ASSERT_EQ(t.game.screen.state, ScreenState::MainMenu);
  expectAllIdle(t.game.menus.of(ScreenState::MainMenu).buttons);

  pointAway();
  // Among sprites 25 to 33 the odd numbers count as hover faces: 28 passes and 29 fails. Sprites
  // outside that range are not looked at.
  for (const DrawCall& d : t.fake.draws)
    EXPECT_TRUE(d.sprite < 25 || d.sprite > 33 || d.sprite % 2 == 0) << "hover face " << d.sprite;

  // Back into help: its BACK button shows idle although it was highlighted when we left.
  clickButton(t.game.menus.of(ScreenState::MainMenu).buttons, MenuButton::Help);
  ASSERT_EQ(t.game.screen.state, ScreenState::Help);
  EXPECT_EQ(t.game.menus.of(ScreenState::Help).buttons[HelpButton::Back].sprite, 58);

  // The quit dialog and its NO, then the main menu's QUIT again.
  t.tapKey(KeyName::Escape);
  clickButton(t.game.menus.of(ScreenState::MainMenu).buttons, MenuButton::Quit);
  ASSERT_EQ(t.game.screen.state, ScreenState::QuitDialog);
  expectAllIdle(t.game.menus.of(ScreenState::QuitDialog).buttons);
  const Centre no = centreOf(t.game.menus.of(ScreenState::QuitDialog).buttons[QuitButton::No]);
  t.pointTo(no.x, no.y);
  t.frame();
  ASSERT_EQ(t.game.menus.of(ScreenState::QuitDialog).buttons[QuitButton::No].sprite, 65);
  // The button stays down on the way back to the main menu, whose QUIT was highlighted when the
  // dialog opened; it must show idle all the same.
  t.setLeft(true);
  t.frame();
  ASSERT_EQ(t.game.screen.state, ScreenState::MainMenu);
  expectAllIdle(t.game.menus.of(ScreenState::MainMenu).buttons);
}

TEST_F(MenuTest, QuitYesEndsTheGameAndSavesTheSettings) {
  // Changes a setting first, so that the saved file has something to prove: music off is written
  // as 0.
  t.tapKey(KeyName::M);
  clickButton(t.game.menus.of(ScreenState::MainMenu).buttons, MenuButton::Quit);
  ASSERT_EQ(t.game.screen.state, ScreenState::QuitDialog);
  const Centre yes = centreOf(t.game.menus.of(ScreenState::QuitDialog).buttons[QuitButton::Yes]);
  t.pointTo(yes.x, yes.y);
  t.setLeft(true);
  // frame() returns false once the game is over, here in the same frame as the press.
  EXPECT_FALSE(t.frame());
  EXPECT_TRUE(t.ended);
  EXPECT_FALSE(t.fatal);
  // A file that was never written becomes empty text, so the search below fails with a message
  // instead of reading a missing value.
  const std::string text = t.fake.fileText(t.userDir() / "Tilvora.prefs").value_or("");
  EXPECT_NE(text.find("Music = 0"), std::string::npos) << text;
}

TEST_F(MenuTest, DialogButtonsLeadToTheirChoices) {
  // A fixed seed gives the same deal on every run.
  t.game.dealer.seeded = true;
  t.game.dealer.random.seed(3);
  setUpLevel(t.game, 1, true);
  ASSERT_TRUE(t.runUntil(ScreenState::Playing, 600));
  Menus& m = t.game.menus;
  struct Step {
    ScreenState state;  // where the click happens
    int button;         // the number of one of its buttons
    ScreenState after;
  };
  // The steps run in order on one game, and some start where the one before ended: QUIT opens the
  // dialog, NO goes back to the in-game menu, and RESUME is clicked there directly. When the
  // states differ, the loop first plays on to Playing and opens the wanted screen from there, as
  // after RESTART, which leaves the game dealing.
  const Step steps[] = {
      {ScreenState::InGameMenu, buttonNumber(InGameButton::Quit), ScreenState::InGameQuit},
      {ScreenState::InGameQuit, buttonNumber(QuitButton::No), ScreenState::InGameMenu},
      {ScreenState::InGameMenu, buttonNumber(InGameButton::Resume), ScreenState::Playing},
      {ScreenState::InGameMenu, buttonNumber(InGameButton::Restart), ScreenState::Dealing},
      {ScreenState::InGameMenu, buttonNumber(InGameButton::Quit), ScreenState::InGameQuit},
      {ScreenState::InGameQuit, buttonNumber(QuitButton::Yes), ScreenState::MainMenu},
      {ScreenState::LevelFailed, buttonNumber(LevelFailedButton::Retry), ScreenState::Dealing},
      {ScreenState::LevelFailed, buttonNumber(LevelFailedButton::Menu), ScreenState::MainMenu},
  };
  for (const Step& step : steps) {
    if (t.game.screen.state != step.state) {
      ASSERT_TRUE(t.runUntil(ScreenState::Playing, 600));
      if (step.state == ScreenState::InGameMenu) {
        t.tapKey(KeyName::Escape);
      } else {
        // Entered as the play screen enters it: hover reset, then the state.
        t.game.play.timerRunning = false;
        enterScreen(t.game, step.state);
      }
    }
    ASSERT_EQ(t.game.screen.state, step.state);
    // Every state but the two named here falls through to the level-failed buttons, so a step on
    // another screen needs a branch of its own.
    ButtonScreen& screen =
        step.state == ScreenState::InGameMenu   ? m.of(ScreenState::InGameMenu).buttons
        : step.state == ScreenState::InGameQuit ? m.of(ScreenState::InGameQuit).buttons
                                                : m.of(ScreenState::LevelFailed).buttons;
    expectAllIdle(screen);
    const int sounds = clickSounds(t.fake);
    const Centre c = centreOf(screen[step.button]);
    t.pointTo(c.x, c.y);
    t.setLeft(true);
    t.frame();
    t.setLeft(false);
    EXPECT_EQ(t.game.screen.state, step.after)
        << static_cast<int>(step.state) << " button " << step.button;
    EXPECT_EQ(clickSounds(t.fake), sounds + 1);
    // Lets the game see the button up. Without this frame the press of the next step would look
    // like the old one still held, and do nothing.
    t.frame();
    if (step.after == ScreenState::MainMenu) {
      // No level is running on the main menu, so the next step could not reach Playing unless one
      // is dealt again.
      setUpLevel(t.game, 1, true);
    }
  }
}

// ---- Escape ----

enum class Arrange {
  Splash,
  Slide,
  Dealing,
  MainMenu,
  LevelSelect,
  Help,
  Credits,
  Settings,
  Quit,
  Playing,
  InGameMenu,
  InGameQuit,
  LevelFinished,
  LevelFailed,
  AllCompleted
};

// One row of the Escape table. The name also becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct EscapeCase {
  const char* name;
  Arrange setup;
  ScreenState before;
  std::optional<ScreenState> after;  // nothing: the game ends
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {
 protected:
  void clickButton(const ButtonScreen& screen, ButtonName auto button) {
    const Centre c = centreOf(screen[button]);
    t.clickAt(c.x, c.y);
  }
  // Deals level 1 with a fixed seed and waits out the deal, for at most 600 frames. Expects the
  // main menu to have been reached.
  void reachPlaying() {
    t.game.dealer.seeded = true;
    t.game.dealer.random.seed(7);
    setUpLevel(t.game, 1, true);
    ASSERT_TRUE(t.runUntil(ScreenState::Playing, 600));
  }
  // Brings the game to the wanted state by the way a player would take, where there is one. The
  // two splash states return early because they come before the main menu; everything else starts
  // from there, and MainMenu itself needs no further step.
  void arrange(Arrange s) {
    ASSERT_TRUE(t.start());
    if (s == Arrange::Splash) {
      t.frame();
      return;
    }
    if (s == Arrange::Slide) {
      ASSERT_TRUE(t.runUntil(ScreenState::SplashSlide));
      return;
    }
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    Menus& m = t.game.menus;
    switch (s) {
      case Arrange::LevelSelect:
        clickButton(m.of(ScreenState::MainMenu).buttons, MenuButton::Start);
        break;
      case Arrange::Settings:
        clickButton(m.of(ScreenState::MainMenu).buttons, MenuButton::Settings);
        break;
      case Arrange::Help:
        clickButton(m.of(ScreenState::MainMenu).buttons, MenuButton::Help);
        break;
      case Arrange::Credits:
        clickButton(m.of(ScreenState::MainMenu).buttons, MenuButton::Credits);
        break;
      case Arrange::Quit:
        clickButton(m.of(ScreenState::MainMenu).buttons, MenuButton::Quit);
        break;
      case Arrange::Dealing:
        setUpLevel(t.game, 1, true);
        t.frame();
        break;
      case Arrange::Playing:
        reachPlaying();
        break;
      case Arrange::InGameMenu:
        reachPlaying();
        t.tapKey(KeyName::Escape);
        break;
      case Arrange::InGameQuit:
        reachPlaying();
        t.tapKey(KeyName::Escape);
        clickButton(m.of(ScreenState::InGameMenu).buttons, InGameButton::Quit);
        break;
      case Arrange::LevelFinished:
      case Arrange::LevelFailed:
      case Arrange::AllCompleted:
        // The dialogs' Escape is routed by state; how the level ended does not matter here.
        reachPlaying();
        t.game.play.timerRunning = false;
        // The state is set directly, so no level has to be won or lost. The clock is stopped
        // first, and one frame then runs on the new screen before Escape is tapped.
        t.game.screen.state = s == Arrange::LevelFinished ? ScreenState::LevelFinished
                              : s == Arrange::LevelFailed ? ScreenState::LevelFailed
                                                          : ScreenState::AllCompleted;
        t.frame();
        break;
      default:
        break;
    }
  }
  TestGame t;
};

TEST_P(EscapeTest, ActsPerStateWithoutTheClickEffect) {
  const EscapeCase& c = GetParam();
  arrange(c.setup);
  // A failed ASSERT inside arrange() ends only that helper, not this test. This check stops the
  // test if the game is not where the row says.
  ASSERT_EQ(t.game.screen.state, c.before);
  if (c.setup == Arrange::Settings) {
    // A change made before Escape is dropped like CANCEL drops it.
    const Centre music =
        centreOf(t.game.menus.of(ScreenState::SettingsScreen).buttons[SettingsControl::Music]);
    t.clickAt(music.x, music.y);
    // Makes sure a change is really pending. If the two were equal, the comparison of the music
    // setting after Escape would pass without proving anything.
    ASSERT_NE(t.game.pending.music.on(), t.game.settings.music.on());
  }
  const auto music = t.game.settings.music;
  // Taken after the click on the music row, so that only the Escape key itself can add to the
  // count.
  const int soundsBeforeKey = clickSounds(t.fake);
  t.tapKey(KeyName::Escape);
  EXPECT_EQ(clickSounds(t.fake), soundsBeforeKey);
  // The game has ended, so there is no next state to compare; returning here also keeps the empty
  // optional from being read below.
  if (!c.after) {
    EXPECT_TRUE(t.ended);
    EXPECT_FALSE(t.fatal);
    return;
  }
  EXPECT_FALSE(t.ended);
  EXPECT_EQ(t.game.screen.state, *c.after);
  EXPECT_EQ(t.game.settings.music, music);
  if (c.after == ScreenState::MainMenu)
    expectAllIdle(t.game.menus.of(ScreenState::MainMenu).buttons);
  if (c.after == ScreenState::InGameMenu)
    expectAllIdle(t.game.menus.of(ScreenState::InGameMenu).buttons);
}

// One row for each value of Arrange. A row with the same state before and after, such as Dealing,
// says that Escape is ignored there; the row without a state after it is the main menu, where
// Escape ends the game.
INSTANTIATE_TEST_SUITE_P(
    EveryState, EscapeTest,
    ::testing::Values(
        EscapeCase{"Splash", Arrange::Splash, ScreenState::Splash, ScreenState::Splash},
        EscapeCase{"Slide", Arrange::Slide, ScreenState::SplashSlide, ScreenState::SplashSlide},
        EscapeCase{"Dealing", Arrange::Dealing, ScreenState::Dealing, ScreenState::Dealing},
        EscapeCase{"MainMenu", Arrange::MainMenu, ScreenState::MainMenu, std::nullopt},
        EscapeCase{"LevelSelect", Arrange::LevelSelect, ScreenState::LevelSelect,
                   ScreenState::MainMenu},
        EscapeCase{"Help", Arrange::Help, ScreenState::Help, ScreenState::MainMenu},
        EscapeCase{"Credits", Arrange::Credits, ScreenState::Credits, ScreenState::MainMenu},
        EscapeCase{"Settings", Arrange::Settings, ScreenState::SettingsScreen,
                   ScreenState::MainMenu},
        EscapeCase{"Quit", Arrange::Quit, ScreenState::QuitDialog, ScreenState::MainMenu},
        EscapeCase{"Playing", Arrange::Playing, ScreenState::Playing, ScreenState::InGameMenu},
        EscapeCase{"InGameMenu", Arrange::InGameMenu, ScreenState::InGameMenu,
                   ScreenState::Playing},
        EscapeCase{"InGameQuit", Arrange::InGameQuit, ScreenState::InGameQuit,
                   ScreenState::InGameMenu},
        EscapeCase{"LevelFinished", Arrange::LevelFinished, ScreenState::LevelFinished,
                   ScreenState::MainMenu},
        EscapeCase{"LevelFailed", Arrange::LevelFailed, ScreenState::LevelFailed,
                   ScreenState::MainMenu},
        EscapeCase{"AllCompleted", Arrange::AllCompleted, ScreenState::AllCompleted,
                   ScreenState::MainMenu}),
    [](const ::testing::TestParamInfo<EscapeCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace tilvora
