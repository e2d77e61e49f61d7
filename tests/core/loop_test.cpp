// Whole-game tests of the frame loop, window events, a lost display and the end of the program.
// Start-up is in startup_test.cpp, the fatal reports in fatal_test.cpp.
#include "core/loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "assets/sound_loader.h"
#include "core/screen_setup.h"
#include "fake/test_game.h"
#include "support/text_lines.h"
#include "ui/dialogs.h"
#include "ui/info_screens.h"
#include "ui/main_menu.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {

void PrintTo(SoundStatus s, std::ostream* os) {
  constexpr const char* Names[] = {"stopped", "playing", "paused"};
  *os << Names[static_cast<int>(s)];
}

namespace {

// A file of the game's file system (the fake's memory), or "(no file)".
std::string readFile(const TestGame& t, const std::string& path) {
  return t.fake.fileText(path).value_or("(no file)");
}

TEST(Loop, SplashThenSlideThenMainMenuInFrame126) {
  TestGame t;
  ASSERT_TRUE(t.start());
  const i64 step = t.game.layout.splashStep;
  ASSERT_EQ(step, 43);
  for (int frame = 1; frame <= 126; ++frame) {
    const ScreenState stateBefore = t.game.screen.state;
    ASSERT_TRUE(t.frame());
    const auto splash = t.fake.drawsOf(2);
    const bool pointer = !t.fake.drawsOf(5).empty();
    if (frame <= 101) {
      EXPECT_EQ(stateBefore, ScreenState::Splash) << frame;
      ASSERT_EQ(splash.size(), 1u) << frame;
      EXPECT_EQ(splash[0].y, 0);
    } else if (frame <= 125) {
      EXPECT_EQ(stateBefore, ScreenState::SplashSlide) << frame;
      ASSERT_EQ(splash.size(), 1u) << frame;
      EXPECT_EQ(splash.back().y, (frame - 101) * step) << frame;
    } else {
      EXPECT_EQ(stateBefore, ScreenState::MainMenu);
      EXPECT_TRUE(splash.empty());
    }
    EXPECT_EQ(pointer, frame == 126) << frame;
  }
  EXPECT_FALSE(t.fake.spriteExists(2)) << "the splash picture is freed when the slide ends";
}

TEST(Loop, FramesArePacedToAtLeast17Milliseconds) {
  TestGame t;
  ASSERT_TRUE(t.start());
  t.frame();
  const auto before = t.fake.now;
  t.frames(10);
  EXPECT_GE(t.fake.now - before, 170u);
  EXPECT_LE(t.fake.now - before, 180u);
}

// What the platform hears of the sound device reaches the log in the frame that asks, a line each,
// and once only.
TEST(Loop, TheSoundDeviceLostAndBackIsLoggedOnceEach) {
  TestGame t;
  ASSERT_TRUE(t.start());
  t.frames(3);
  t.fake.soundNews = {"lost"};
  t.frames(2);
  t.fake.soundNews = {"back (pulseaudio)"};
  t.frames(2);
  std::vector<std::string> told;
  for (const std::string& line : lines(t.logText())) {
    if (line.starts_with("Sound device:")) told.push_back(line);
  }
  EXPECT_EQ(told, (std::vector<std::string>{"Sound device:\t\tlost",
                                            "Sound device:\t\tback (pulseaudio)"}));
}

TEST(Loop, InactiveWindowDrawsNothingPausesAndReleasesThePointer) {
  TestGameOptions o;
  o.settingsFile = "[Settings]\nGameScreen = 1\n";
  TestGame t(o);
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  ASSERT_TRUE(t.fake.playing(0));
  ASSERT_TRUE(t.fake.pointerCaptured);
  t.fake.active = false;
  const auto presents = t.fake.presents;
  const auto now = t.fake.now;
  const auto drawn = t.game.clock.framesDrawn;
  t.frame();
  EXPECT_TRUE(t.fake.draws.empty());
  EXPECT_EQ(t.game.clock.framesDrawn, drawn);
  EXPECT_EQ(t.fake.presents, presents + 2);
  EXPECT_GE(t.fake.now - now, 100u);
  EXPECT_FALSE(t.fake.pointerCaptured);
  EXPECT_FALSE(t.game.pointer.released);
  EXPECT_FALSE(t.fake.playing(0));

  t.fake.active = true;
  t.fake.pendingEvents.push_back(WindowEvent::Activated);
  t.frame();
  EXPECT_TRUE(t.fake.playing(0));
  EXPECT_TRUE(t.fake.pointerCaptured) << "back from another window the pointer is captured again";
  EXPECT_FALSE(t.fake.draws.empty());
}

// A window that has never had a picture is not an inactive screen: a compositor shows and focuses
// a window only once it has one. Its first frame is a whole frame, drawn, stepped and served, and
// the splash and the slide keep their frame counts when the focus comes later. One table: how the
// window came to be, how many frames stay without the focus, and the frames the splash and the
// slide are drawn in.
TEST(Loop, TheFirstFrameOfAWindowIsWholeWithOrWithoutTheFocus) {
  struct Case {
    const char* name;
    int gameScreen;
    bool reopened;     // a window of a re-open, whose loop starts at the slide
    int inactive;      // frames after the first that still report no focus
    int splashFrames;  // drawn with the splash picture at the top
    int slideFrames;   // drawn with the splash picture sliding down
  };
  const Case cases[] = {
      {"a window at start", 1, false, 3, 101, 24},
      {"a borderless window at start", 2, false, 3, 101, 24},
      {"a window at start, focused at once after the first frame", 1, false, 0, 101, 24},
      {"a window of a re-open", 1, true, 3, 0, 25},
      {"a borderless window of a re-open", 2, true, 3, 0, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameOptions o;
    o.settingsFile = "[Settings]\nGameScreen = " + std::to_string(c.gameScreen) + "\n";
    TestGame t(o);
    ASSERT_TRUE(t.start());
    if (c.reopened) {
      ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
      t.game.pending = t.game.settings;
      reopenGameScreen(t.game);
      enterLoop(t.game);
    }
    t.fake.active = false;
    // The first frame reads the keys as well: F2 tapped before it takes a screenshot.
    t.fake.input.keysTapped[static_cast<int>(keyOf(GlobalKey::Screenshot))] = true;
    auto screenshots = [&t] {
      const std::string log = t.logText();
      std::size_t n = 0;
      for (auto at = log.find("Saving screenshot:"); at != std::string::npos;
           at = log.find("Saving screenshot:", at + 1)) {
        ++n;
      }
      return n;
    };
    const std::size_t shotsBefore = screenshots();
    const auto drawnBefore = t.game.clock.framesDrawn;
    const ScreenState first = t.game.screen.state;
    ASSERT_TRUE(t.frame());
    EXPECT_FALSE(t.fake.draws.empty()) << "the first frame is drawn without the focus";
    EXPECT_EQ(t.game.clock.framesDrawn, drawnBefore + 1);
    EXPECT_EQ(t.game.screen.frameCounter, 1) << "and stepped";
    EXPECT_EQ(screenshots(), shotsBefore + 1) << "and its keys read";
    EXPECT_FALSE(t.fake.drawsOf(2).empty());
    int splash = first == ScreenState::Splash ? 1 : 0;
    int slide = first == ScreenState::SplashSlide ? 1 : 0;
    for (int frame = 0; frame < c.inactive; ++frame) {
      ASSERT_TRUE(t.frame());
      EXPECT_TRUE(t.fake.draws.empty()) << "a window shown without the focus is inactive";
    }
    t.fake.active = true;
    t.fake.pendingEvents = {WindowEvent::Activated};
    for (int frames = 0; t.game.screen.state != ScreenState::MainMenu && frames < 400; ++frames) {
      const ScreenState before = t.game.screen.state;
      ASSERT_TRUE(t.frame());
      if (before == ScreenState::Splash) ++splash;
      if (before == ScreenState::SplashSlide) ++slide;
    }
    EXPECT_EQ(splash, c.splashFrames);
    EXPECT_EQ(slide, c.slideFrames);
  }
}

// How a slot sounds now, over all its channels: playing, paused, or stopped (or never started).
SoundStatus slotStatus(const TestGame& t, int slot) {
  SoundStatus status = SoundStatus::Stopped;
  for (const auto& [id, channel] : t.fake.channels) {
    if (channel.slot != slot) continue;
    if (channel.status == SoundStatus::Playing) return SoundStatus::Playing;
    if (channel.status == SoundStatus::Paused) status = SoundStatus::Paused;
  }
  return status;
}

// A window that goes away pauses the menu music and the level track, whichever plays, and never
// the result or completion music; coming back brings back exactly what was paused. One table:
// where the game stands, times the way the window goes away, gives the status of every music slot.
TEST(Loop, AWindowAwayPausesTheMenuMusicAndTheLevelTrackButNeverTheResultMusic) {
  using Status = SoundStatus;
  constexpr Status P = Status::Playing, Z = Status::Paused, S = Status::Stopped;
  using Slots = std::array<Status, 6>;  // music slots 0 to 5
  struct Scene {
    const char* name;
    void (*reach)(TestGame&);
    Slots before;  // what plays there
    Slots away;    // and after the window went away
  };
  // Level 4 plays its track in slot 1, as the level select starts it.
  static constexpr auto play = [](TestGame& t) {
    t.game.audio.stopTrack(MenuMusic);
    setUpLevel(t.game, 4, true);
    ASSERT_TRUE(t.runUntil(ScreenState::Playing));
  };
  static constexpr auto paused = [](TestGame& t) {
    play(t);
    pauseGame(t.game, false);
  };
  const Scene scenes[] = {
      {"main menu", [](TestGame&) {}, {P, S, S, S, S, S}, {Z, S, S, S, S, S}},
      {"playing", [](TestGame& t) { play(t); }, {S, P, S, S, S, S}, {S, Z, S, S, S, S}},
      {"in-game menu", [](TestGame& t) { paused(t); }, {S, P, S, S, S, S}, {S, Z, S, S, S, S}},
      {"in-game quit",
       [](TestGame& t) {
         paused(t);
         inGameMenuAction(t.game, buttonNumber(InGameButton::Quit));
       },
       {S, P, S, S, S, S},
       {S, Z, S, S, S, S}},
      {"main menu after a level",
       [](TestGame& t) {
         paused(t);
         inGameMenuAction(t.game, buttonNumber(InGameButton::Quit));
         inGameQuitAction(t.game, buttonNumber(QuitButton::Yes));
       },
       {P, S, S, S, S, S},
       {Z, S, S, S, S, S}},
      {"level finished: slot 4 keeps playing",
       [](TestGame& t) {
         play(t);
         t.game.audio.stopTrack(1);
         t.game.audio.startTrack(ResultMusic);
         enterScreen(t.game, ScreenState::LevelFinished);
       },
       {S, S, S, S, P, S},
       {S, S, S, S, P, S}},
      {"level failed: slot 4 keeps playing",
       [](TestGame& t) {
         play(t);
         t.game.clock.lastPresentMs = 0;
         t.fake.now = static_cast<std::uint64_t>(t.game.play.levelStartMs) + 200000;
         t.frame();
         ASSERT_EQ(t.game.screen.state, ScreenState::LevelFailed);
       },
       {S, S, S, S, P, S},
       {S, S, S, S, P, S}},
      {"all completed: slot 5 keeps playing",
       [](TestGame& t) {
         play(t);
         t.game.audio.stopTrack(1);
         t.game.audio.startTrack(CompletedMusic);
         enterScreen(t.game, ScreenState::AllCompleted);
       },
       {S, S, S, S, S, P},
       {S, S, S, S, S, P}},
  };
  struct Away {
    const char* name;
    int gameScreen;
    void (*leave)(TestGame&);
  };
  const Away ways[] = {
      {"minimised in a window", 1,
       [](TestGame& t) { t.fake.pendingEvents = {WindowEvent::Minimised}; }},
      {"focus lost when borderless", 2,
       [](TestGame& t) { t.fake.pendingEvents = {WindowEvent::Deactivated}; }},
      {"inactive frames in a window", 1, [](TestGame& t) { t.fake.active = false; }},
      {"inactive frames when borderless", 2, [](TestGame& t) { t.fake.active = false; }},
  };
  auto statuses = [](const TestGame& t) {
    Slots now{};
    for (int slot = 0; slot < 6; ++slot) now[static_cast<std::size_t>(slot)] = slotStatus(t, slot);
    return now;
  };
  for (const Scene& scene : scenes) {
    for (const Away& away : ways) {
      SCOPED_TRACE(std::string(scene.name) + ", " + away.name);
      TestGameOptions o;
      o.settingsFile = "[Settings]\nGameScreen = " + std::to_string(away.gameScreen) + "\n";
      TestGame t(o);
      ASSERT_TRUE(t.start());
      ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
      scene.reach(t);
      if (HasFatalFailure()) return;
      t.frame();
      ASSERT_EQ(statuses(t), scene.before);

      away.leave(t);
      t.frames(3);
      EXPECT_EQ(statuses(t), scene.away);

      t.fake.active = true;
      t.fake.pendingEvents = {WindowEvent::Activated};
      t.frame();
      EXPECT_EQ(statuses(t), scene.before) << "back: exactly what was paused plays again";
    }
  }
}

TEST(Loop, WindowEventsFollowTheScreenMode) {
  TestGameOptions o;
  o.settingsFile = "[Settings]\nGameScreen = 2\n";
  TestGame t(o);
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  t.game.screen.skipNextIconify = true;
  t.fake.pendingEvents = {WindowEvent::Deactivated};
  t.frame();
  EXPECT_EQ(t.fake.iconified, 0) << "the focus loss of a re-open does not iconify";
  EXPECT_FALSE(t.fake.playing(0));
  t.fake.pendingEvents = {WindowEvent::Restored, WindowEvent::Deactivated};
  t.frame();
  EXPECT_EQ(t.fake.iconified, 1);
  t.fake.pendingEvents = {WindowEvent::Close};
  EXPECT_FALSE(t.frame());
  EXPECT_TRUE(t.fake.exists(t.userDir() / "Tilvora.prefs"));
}

TEST(Loop, FullScreenIgnoresWindowEventsButNotTheQuitRequest) {
  TestGame t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  t.fake.pendingEvents = {WindowEvent::Minimised, WindowEvent::Close};
  EXPECT_TRUE(t.frame());
  EXPECT_TRUE(t.fake.playing(0));
  t.fake.quitEvent = true;  // SIGTERM, SIGINT or a logout
  EXPECT_FALSE(t.frame());
  EXPECT_TRUE(t.fake.exists(t.userDir() / "Tilvora.prefs"));
  EXPECT_TRUE(t.fake.exists(t.userDir() / "Tilvora.scores"));
}

// The window manager's full screen (or maximising) is taken as F11 takes it, from any screen: the
// screen opens again full screen at the monitor's size, and the settings file says so.
TEST(Loop, AWindowTheWindowManagerFillsBecomesFullScreen) {
  const struct {
    const char* name;
    const char* settings;
    void (*reach)(TestGame&);
    bool becomesFullScreen;
  } cases[] = {
      {"main menu", "[Settings]\nGameScreen = 1\nResolution = 2\n", [](TestGame&) {}, true},
      {"settings screen, its changes dropped", "[Settings]\nGameScreen = 1\nResolution = 2\n",
       [](TestGame& t) {
         openSettings(t.game);
         t.game.pending.resolution = WindowSizeIndex{5};
       },
       true},
      {"playing", "[Settings]\nGameScreen = 1\nResolution = 2\n",
       [](TestGame& t) {
         setUpLevel(t.game, 1, true);
         ASSERT_TRUE(t.runUntil(ScreenState::Playing));
       },
       true},
      {"already full screen", "[Settings]\nGameScreen = 0\nResolution = 2\n", [](TestGame&) {},
       false},
      {"borderless covers the monitor already", "[Settings]\nGameScreen = 2\nResolution = 2\n",
       [](TestGame&) {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameOptions o;
    o.settingsFile = c.settings;
    TestGame t(o);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    c.reach(t);
    const int opens = t.fake.screenOpens;
    const ScreenMode mode = t.game.settings.gameScreen;
    const auto drawn = t.game.clock.framesDrawn;
    t.fake.pendingEvents = {WindowEvent::Filled, WindowEvent::Activated};
    ASSERT_TRUE(t.frame());
    if (!c.becomesFullScreen) {
      EXPECT_EQ(t.fake.screenOpens, opens);
      EXPECT_EQ(t.game.settings.gameScreen, mode);
      continue;
    }
    EXPECT_EQ(t.fake.screenOpens, opens + 1);
    EXPECT_EQ(t.fake.openMode, ScreenMode::Fullscreen);
    EXPECT_EQ(t.fake.openSize, (Size{1920, 1080}));
    EXPECT_EQ(t.game.clock.framesDrawn, drawn) << "nothing of the closed window is drawn";
    EXPECT_EQ(t.game.screen.state, ScreenState::SplashSlide);
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    t.tapKey(KeyName::Escape);
    ASSERT_TRUE(t.ended);
    EXPECT_EQ(readFile(t, t.userDir() / "Tilvora.prefs"),
              "\xEF\xBB\xBF\n; Tilvora Preferences\n[Settings]\nLanguage = en_GB\nMusic = 1\n"
              "GameScreen = 0\nResolution = 2\nSounds = 1\nMusicVolume = 60\nCompleted = 0\n"
              "TimeLimit = 100\nReducedMotion = 0\nHighContrast = 0\nPointerSize = "
              "100\nFollowDesktop = 1\n");
  }
}

// An absolute move (a tablet, a touch screen, a remote desktop) puts the game's pointer where the
// system pointer went, in a window and full screen, and a click lands there; a pointer the player
// let go with the right button stays where it was.
TEST(Loop, AnAbsoluteMovePlacesThePointerAndTheClickLandsThere) {
  const struct {
    const char* name;
    const char* settings;
    bool letGo;
    ScreenState after;
  } cases[] = {
      {"full screen", "", false, ScreenState::QuitDialog},
      {"window", "[Settings]\nGameScreen = 1\n", false, ScreenState::QuitDialog},
      {"window, pointer let go", "[Settings]\nGameScreen = 1\n", true, ScreenState::MainMenu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameOptions o;
    o.settingsFile = c.settings;
    TestGame t(o);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    if (c.letGo) {
      t.fake.input.rightDown = true;
      t.frame();
      t.fake.input.rightDown = false;
      t.frame();
      ASSERT_TRUE(t.game.pointer.released);
    }
    const Button& quit = t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Quit];
    const i64 x = (quit.left + quit.right) / 2, y = (quit.top + quit.bottom) / 2;
    const i64 startX = t.game.pointer.x, startY = t.game.pointer.y;
    t.fake.input.pointerPlaced = true;
    t.fake.input.placedX = x;
    t.fake.input.placedY = y;
    t.setLeft(true);
    t.frame();
    t.setLeft(false);
    t.frame();
    EXPECT_EQ(t.game.screen.state, c.after);
    if (c.letGo) {
      EXPECT_EQ(t.game.pointer.x, startX);
      EXPECT_EQ(t.game.pointer.y, startY);
    } else {
      EXPECT_EQ(t.game.pointer.x, x);
      EXPECT_EQ(t.game.pointer.y, y);
    }
  }
}

TEST(Loop, NormalEndSavesSettingsThenProgressAndShutsDown) {
  TestGame t;
  t.fake.environmentValues["LANG"] = "de_DE.UTF-8";
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  t.tapKey(KeyName::N);
  t.tapKey(KeyName::Escape);
  EXPECT_TRUE(t.ended);
  EXPECT_FALSE(t.fatal);
  EXPECT_TRUE(t.fake.shutDown);
  EXPECT_EQ(readFile(t, t.userDir() / "Tilvora.prefs"),
            "\xEF\xBB\xBF\n; Tilvora Preferences\n[Settings]\nLanguage = de_DE\nMusic = 1\n"
            "GameScreen = 0\nResolution = 1\nSounds = 0\nMusicVolume = 60\nCompleted = 0\n"
            "TimeLimit = 100\nReducedMotion = 0\nHighContrast = 0\nPointerSize = "
            "100\nFollowDesktop = 1\n");
  EXPECT_EQ(readFile(t, t.userDir() / "Tilvora.scores"), "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST(Loop, KeysActOnReleaseAndTheVolumeWhileHeld) {
  TestGame t;
  ASSERT_TRUE(t.start());
  t.frames(3);  // during the splash the keys that act everywhere already act
  t.fake.input.keys[static_cast<int>(KeyName::M)] = true;
  t.frames(3);
  EXPECT_EQ(t.game.settings.music.stored(), 1) << "nothing happens while M is held";
  t.fake.input.keys[static_cast<int>(KeyName::M)] = false;
  t.frame();
  EXPECT_EQ(t.game.settings.music.stored(), 0);
  EXPECT_FALSE(t.fake.playing(0));

  t.game.settings.musicVolume = 95;
  t.fake.input.keys[static_cast<int>(KeyName::KeypadPlus)] = true;
  t.frames(10);
  EXPECT_EQ(t.game.settings.musicVolume, 100);
  t.fake.input.keys[static_cast<int>(KeyName::KeypadPlus)] = false;
  t.fake.input.keys[static_cast<int>(KeyName::KeypadMinus)] = true;
  t.frames(3);
  EXPECT_EQ(t.game.settings.musicVolume, 97);
  EXPECT_EQ(t.fake.volume, 97);
}

// A key that goes down and up between two frames, as a fast typist or `xdotool key` sends it,
// counts as released in the next frame; a key that acts while held does not act on a tap.
TEST(Loop, AQuickTapOfAKeyThatActsOnReleaseIsNotLost) {
  struct Case {
    const char* name;
    KeyName key;
    void (*before)(TestGame&);
    bool (*acted)(const TestGame&);
  };
  const Case cases[] = {
      {"Escape on the settings screen", KeyName::Escape,
       [](TestGame& t) {
         openSettings(t.game);
         t.frame();
       },
       [](const TestGame& t) { return t.game.screen.state == ScreenState::MainMenu; }},
      {"Escape in the in-game menu", KeyName::Escape,
       [](TestGame& t) {
         setUpLevel(t.game, 1, true);
         ASSERT_TRUE(t.runUntil(ScreenState::Playing));
         pauseGame(t.game, false);
         t.frame();
       },
       [](const TestGame& t) { return t.game.screen.state == ScreenState::Playing; }},
      {"F2", KeyName::F2, [](TestGame&) {},
       [](const TestGame& t) {
         const auto names = t.fake.namesIn(t.userDir());
         return std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.ends_with(".bmp"); });
       }},
      {"M", KeyName::M, [](TestGame&) {},
       [](const TestGame& t) { return !t.game.settings.music.on() && !t.fake.playing(0); }},
      {"N", KeyName::N, [](TestGame&) {},
       [](const TestGame& t) { return !t.game.settings.sounds.on(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    c.before(t);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(c.acted(t));
    t.quickKey(c.key);
    EXPECT_TRUE(c.acted(t));
  }

  TestGame t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  t.quickKey(KeyName::M);
  t.frames(2);
  EXPECT_EQ(t.game.settings.music.stored(), 0) << "one tap, one action";
  t.quickKey(KeyName::KeypadPlus);
  t.quickKey(KeyName::KeypadMinus);
  EXPECT_EQ(t.game.settings.musicVolume, 60) << "keypad + and - act only while held";
}

// A press and release of the left button between two frames (a touchpad's tap, `xdotool click`)
// clicks in the next frame, which sees the button down; the frame after sees it up, so a second
// quick click right after acts too.
TEST(Loop, AQuickClickIsNotLost) {
  TestGame t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  auto middle = [](const Button& b) {
    return Point{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  };
  const std::size_t sounds = t.fake.soundEvents.size();
  const Point settings =
      middle(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Settings]);
  t.quickClickAt(settings.x, settings.y);
  ASSERT_EQ(t.game.screen.state, ScreenState::SettingsScreen);
  ASSERT_EQ(t.fake.soundEvents.size(), sounds + 1);
  EXPECT_EQ(t.fake.soundEvents.back().slot, ClickEffect);
  EXPECT_TRUE(t.game.pointer.clickArmed) << "the next frame sees the button up";
  const Point cancel =
      middle(t.game.menus.of(ScreenState::SettingsScreen).buttons[SettingsControl::Cancel]);
  t.quickClickAt(cancel.x, cancel.y);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
}

// The frame reads the mouse and keys twice. A press that the first reading sees and the second no
// longer does acts all the same; a button or key held from an earlier frame and let go between the
// readings is a release, not another press.
TEST(Loop, APressSeenOnlyByTheFramesFirstReadingActs) {
  TestGame t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  const Button& settings = t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Settings];
  t.pointTo((settings.left + settings.right) / 2, (settings.top + settings.bottom) / 2);
  t.frame();
  InputSnapshot down, up;
  down.leftDown = true;
  t.fake.readings = {down, up};
  t.frame();
  ASSERT_EQ(t.game.screen.state, ScreenState::SettingsScreen);

  InputSnapshot escape;
  escape.keys[static_cast<int>(KeyName::Escape)] = true;
  t.fake.readings = {escape, up};
  t.frame();
  ASSERT_EQ(t.game.screen.state, ScreenState::MainMenu);

  // Held over SETTINGS since an earlier frame (pressed beside it), let go between the readings.
  t.fake.readings = {};
  t.pointTo(1, 1);
  t.setLeft(true);
  t.frame();
  t.pointTo((settings.left + settings.right) / 2, (settings.top + settings.bottom) / 2);
  t.frame();
  t.setLeft(false);
  t.fake.readings = {down, up};
  t.frame();
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
}

TEST(Loop, F2WritesAScreenshotIntoSaveTo) {
  TestGame t;
  ASSERT_TRUE(t.start());
  t.fake.date = {2026, 12, 14, 9, 5, 3};
  t.tapKey(KeyName::F2);
  int pictures = 0;
  for (const std::string& name : t.fake.namesIn(t.userDir()))
    if (name.ends_with(".bmp")) {
      ++pictures;
      EXPECT_EQ(name, "Tilvora 14-12-2026 09-05-03.bmp");
      EXPECT_EQ(t.fake.pathInfo(t.userDir() / name).size, 54 + 1920 * 1080 * 4);
    }
  EXPECT_EQ(pictures, 1);
  EXPECT_NE(t.logText().find("Saving screenshot:\t\tOK\n"), std::string::npos);
}

// Pictures taken in one second never replace each other: each takes the next free name.
TEST(Loop, ScreenshotsInOneSecondTakeNumberedNames) {
  TestGame t;
  ASSERT_TRUE(t.start());
  t.fake.date = {2026, 12, 31, 17, 6, 52};
  const std::string base = (t.userDir() / "Tilvora 31-12-2026 17-06-52").string();
  t.fake.putFile(base + " (3).bmp", "the player's own");
  for (int i = 0; i < 4; ++i) t.quickKey(KeyName::F2);
  for (const char* name : {".bmp", " (2).bmp", " (4).bmp", " (5).bmp"})
    EXPECT_EQ(t.fake.pathInfo(base + name).size, 54 + 1920 * 1080 * 4) << name;
  EXPECT_EQ(t.fake.fileText(base + " (3).bmp"), "the player's own");
  const std::string log = t.logText();
  std::size_t oks = 0;
  for (std::size_t at = 0; (at = log.find("Saving screenshot:\t\tOK\n", at)) != std::string::npos;
       ++at)
    ++oks;
  EXPECT_EQ(oks, 4u);
}

// A display that goes away (X server killed, remote session dropped) ends the run as a quit
// request would: the settings, then the progress, are saved by the handler the platform runs just
// before it exits. After the normal end, or once a fatal report has begun, nothing more is saved.
TEST(DisplayLost, SavesAsAQuitRequestDoesButNeverAfterTheEnd) {
  enum class When { LevelSelectAfterM, AfterNormalEnd, FatalReportAtReopen, DuringFatalBox };
  struct Case {
    const char* name;
    When when;
    bool saves;
  };
  const Case cases[] = {
      {"on the level select, after M", When::LevelSelectAfterM, true},
      {"after the normal end has saved", When::AfterNormalEnd, false},
      {"after a fatal report at a re-open", When::FatalReportAtReopen, false},
      {"while the fatal report's box shows", When::DuringFatalBox, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    auto press = [&t](const Button& b) {
      t.clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    };
    const std::string prefs = t.userDir() / "Tilvora.prefs";
    const std::string scores = t.userDir() / "Tilvora.scores";
    switch (c.when) {
      case When::LevelSelectAfterM:
        press(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Start]);
        ASSERT_EQ(t.game.screen.state, ScreenState::LevelSelect);
        t.tapKey(KeyName::M);
        ASSERT_EQ(t.game.settings.music.stored(), 0);
        break;
      case When::AfterNormalEnd:
        t.tapKey(KeyName::Escape);
        ASSERT_TRUE(t.ended);
        ASSERT_TRUE(t.fake.removeFile(prefs));
        ASSERT_TRUE(t.fake.removeFile(scores));
        break;
      case When::FatalReportAtReopen:
      case When::DuringFatalBox:
        t.tapKey(KeyName::M);
        t.fake.loseDisplayInMessageBox = c.when == When::DuringFatalBox;
        press(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Settings]);
        press(t.game.menus.of(ScreenState::SettingsScreen)
                  .buttons[SettingsControl::ScreenMode]);  // windowed, 1280 x 720: the screen is
                                                           // opened again
        t.fake.failScreen = true;
        press(t.game.menus.of(ScreenState::SettingsScreen).buttons[SettingsControl::Ok]);
        ASSERT_TRUE(t.fatal);
        ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
        break;
    }
    ASSERT_FALSE(t.fake.exists(prefs));
    t.fake.loseDisplay();
    if (!c.saves) {
      EXPECT_FALSE(t.fake.exists(prefs));
      EXPECT_FALSE(t.fake.exists(scores));
      continue;
    }
    EXPECT_EQ(readFile(t, prefs),
              "\xEF\xBB\xBF\n; Tilvora Preferences\n[Settings]\nLanguage = en_GB\nMusic = 0\n"
              "GameScreen = 0\nResolution = 1\nSounds = 1\nMusicVolume = 60\nCompleted = 0\n"
              "TimeLimit = 100\nReducedMotion = 0\nHighContrast = 0\nPointerSize = "
              "100\nFollowDesktop = 1\n");
    EXPECT_EQ(readFile(t, scores), "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
  }
}

}  // namespace
}  // namespace tilvora
