// Whole-game tests of the settings screen: cycling the rows, the disabled window-size row, what
// OK applies (music, sound effects, language, re-open) and the upper-cased language names.
#include "ui/settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "assets/fonts.h"
#include "assets/sound_loader.h"
#include "base/product.h"
#include "fake/test_game.h"
#include "ui/access_screen.h"
#include "ui/main_menu.h"

namespace tilvora {
namespace {

// Names for the button numbers that the tests click. They come from the same enum conversion the
// screen is addressed with, so reordering the controls does not leave these tests clicking on a
// neighbour.
constexpr int LanguageRow = buttonNumber(SettingsControl::Language);
constexpr int MusicRow = buttonNumber(SettingsControl::Music);
constexpr int SoundsRow = buttonNumber(SettingsControl::Sounds);
constexpr int ModeRow = buttonNumber(SettingsControl::ScreenMode);
constexpr int SizeRow = buttonNumber(SettingsControl::Resolution);
constexpr int AccessRow = buttonNumber(SettingsControl::Access);
constexpr int OkButton = buttonNumber(SettingsControl::Ok);
constexpr int CancelButton = buttonNumber(SettingsControl::Cancel);

// A final newline adds no empty entry: "a\nb\n" gives two lines. The number of lines can therefore
// serve as the index at which the next log line will appear.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    openSettings();
  }
  // Also used in the middle of tests, after a return to the main menu. A failed ASSERT leaves only
  // this function, so the caller goes on; the failure is still recorded.
  void openSettings() {
    clickControl(t.game.menus.of(ScreenState::MainMenu).buttons,
                 buttonNumber(MenuButton::Settings));
    ASSERT_EQ(t.game.screen.state, ScreenState::SettingsScreen);
  }
  // Moves the pointer to the middle of a control and runs one frame without pressing, so that the
  // game updates what is highlighted before the test looks at it.
  void pointAt(const Button& b) {
    t.pointTo((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    t.frame();
  }
  void clickControl(const ButtonScreen& screen, int n) {
    const Button& b = screen[n];
    t.clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  void click(int row) { clickControl(t.game.menus.of(ScreenState::SettingsScreen).buttons, row); }
  const Button& control(int row) {
    return t.game.menus.of(ScreenState::SettingsScreen).buttons[row];
  }
  // The log lines written since `before`.
  std::vector<std::string> logSince(std::size_t before) {
    auto all = lines(t.logText());
    // The start is limited to the number of lines, since an iterator past the end would be
    // undefined. If nothing was written since `before`, the result is empty.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
  }
  TestGame t;
};

TEST_F(SettingsTest, OkWithNothingChangedLogsOnlySoundsAndBuildsNothing) {
  const std::size_t before = lines(t.logText()).size();
  const std::size_t texts = t.fake.texts.size();
  const int opens = t.fake.screenOpens;
  click(OkButton);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  // The whole list is compared, so a stray line about music, language or the screen fails the test
  // as well. The text and screen counts were taken just before the click, which keeps the work
  // done at start out of the comparison.
  EXPECT_EQ(logSince(before), std::vector<std::string>{"Sounds:\t\tON"});
  EXPECT_EQ(t.fake.texts.size(), texts);
  EXPECT_EQ(t.fake.screenOpens, opens);
  EXPECT_FALSE(t.game.screen.skipNextIconify);
}

TEST_F(SettingsTest, NineClicksOfTheWindowSizeRowComeBackToTheSameSize) {
  // The size row ignores clicks outside windowed mode, so the mode has to change first. Without
  // this step the nine clicks below would do nothing.
  click(ModeRow);  // full screen -> windowed
  ASSERT_EQ(t.game.pending.gameScreen, ScreenMode::Windowed);
  const auto start = t.game.pending.resolution.value;
  std::vector<std::int64_t> seen;
  for (int i = 0; i < 9; ++i) {
    click(SizeRow);
    seen.push_back(t.game.pending.resolution.value);
    // The row shows the hover image of the size it now holds.
    EXPECT_EQ(
        control(SizeRow).sprite,
        t.game.menus.facesOf(SettingId::Resolution)[static_cast<std::size_t>(seen.back())].hover);
  }
  EXPECT_EQ(seen.back(), start);
  // std::unique removes only neighbouring duplicates, hence the sort. Ending at the start after
  // nine clicks would also fit a shorter cycle of three; nine distinct values rule that out.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), 9);  // every size once
  EXPECT_EQ(t.game.settings.resolution.value, start);                  // nothing applied yet
}

TEST_F(SettingsTest, TheWindowSizeRowIsDisabledUnlessWindowed) {
  ASSERT_EQ(t.game.pending.gameScreen, ScreenMode::Fullscreen);
  const auto& rows = t.game.menus.facesOf(SettingId::Resolution);
  const auto size = static_cast<std::size_t>(t.game.pending.resolution.value);
  EXPECT_EQ(control(SizeRow).sprite, rows[size].disabled);

  pointAt(control(ModeRow));
  ASSERT_EQ(t.game.menus.of(ScreenState::SettingsScreen).buttons.hovered, ModeRow);
  EXPECT_EQ(control(ModeRow).sprite, 51);  // full screen, highlighted
  pointAt(control(SizeRow));
  // A disabled row does not take the highlight, yet the row that had it must still give it up: the
  // mode row goes from 51 back to 50.
  EXPECT_EQ(t.game.menus.of(ScreenState::SettingsScreen).buttons.hovered, NoButton);
  EXPECT_EQ(control(ModeRow).sprite, 50);
  EXPECT_EQ(control(SizeRow).sprite, rows[size].disabled);

  const auto sounds = t.fake.soundEvents.size();
  click(SizeRow);
  EXPECT_EQ(t.game.pending.resolution.value, static_cast<std::int64_t>(size));
  // The sound count is compared because the pending value alone would not show whether the click
  // had been treated as a hit on a control.
  EXPECT_EQ(t.fake.soundEvents.size(), sounds);  // no control, no click

  click(ModeRow);  // windowed: the row comes alive at once
  EXPECT_EQ(control(SizeRow).sprite, rows[size].idle);
  pointAt(control(SizeRow));
  EXPECT_EQ(t.game.menus.of(ScreenState::SettingsScreen).buttons.hovered, SizeRow);
  EXPECT_EQ(control(SizeRow).sprite, rows[size].hover);
  click(ModeRow);  // borderless: disabled again, whatever is highlighted
  EXPECT_EQ(control(SizeRow).sprite, rows[size].disabled);
  // The pointer still rests on the mode row after the click, so its highlighted image is expected,
  // now the one for borderless.
  EXPECT_EQ(control(ModeRow).sprite, 53);
}

TEST_F(SettingsTest, ModeThereAndBackReopensNothingAndCancelDropsChanges) {
  // Three clicks make a full circle of the modes, so the pending mode equals the stored one again.
  // Before CANCEL this sets the scene for dropping the music change; the second round below shows
  // that OK compares values and does not count clicks.
  click(ModeRow);
  click(ModeRow);
  click(ModeRow);  // full screen -> windowed -> borderless -> full screen
  click(MusicRow);
  click(CancelButton);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  EXPECT_EQ(t.game.settings.music.stored(), 1);
  openSettings();
  // Opening the screen has to fill the working copy from the stored settings again. If the copy
  // left by CANCEL survived, music would still be off here.
  EXPECT_EQ(t.game.pending.music, SwitchedOn);
  EXPECT_TRUE(control(MusicRow).sprite == 40 || control(MusicRow).sprite == 41);  // "on"
  click(ModeRow);
  click(ModeRow);
  click(ModeRow);
  const int opens = t.fake.screenOpens;
  click(OkButton);
  EXPECT_EQ(t.fake.screenOpens, opens);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
}

TEST_F(SettingsTest, MusicOffStopsTheMenuTrackAndOnStartsItAfterTheMKey) {
  ASSERT_TRUE(t.fake.playing(MenuMusic));
  std::size_t before = lines(t.logText()).size();
  click(MusicRow);
  click(OkButton);
  EXPECT_FALSE(t.fake.playing(MenuMusic));
  EXPECT_EQ(t.game.settings.music.stored(), 0);
  EXPECT_EQ(logSince(before), (std::vector<std::string>{"Music:\t\tOFF", "Sounds:\t\tON"}));

  // The key changes the stored setting directly: 0 to 1, then back to 0. The screen opened
  // afterwards must start from that value, so that one click on the music row means on.
  t.tapKey(KeyName::M);  // on again with the key, then off again with the key
  t.tapKey(KeyName::M);
  ASSERT_EQ(t.game.settings.music.stored(), 0);
  openSettings();
  before = lines(t.logText()).size();
  click(MusicRow);
  click(SoundsRow);
  click(OkButton);
  EXPECT_TRUE(t.fake.playing(MenuMusic));
  EXPECT_EQ(t.game.settings.music.stored(), 1);
  EXPECT_EQ(t.game.settings.sounds.stored(), 0);
  // A music line appears only when music changed, while the sounds line is written by each OK.
  // Their order is part of the comparison.
  EXPECT_EQ(logSince(before), (std::vector<std::string>{"Music:\t\tON", "Sounds:\t\tOFF"}));
}

TEST_F(SettingsTest, ALanguageChangeRebuildsEveryScreenAndReturnsToTheMainMenu) {
  const auto& list = t.game.languages.list;
  ASSERT_GT(list.size(), 1u);
  const std::string english = t.game.text("tMenuTITLE");
  // The slot number is kept by value because the rebuild replaces the faces; reading it afterwards
  // would give the new slot and prove nothing about the old image.
  const int oldRow = t.game.menus.facesOf(SettingId::Language).front().idle;
  click(LanguageRow);
  const std::string id = t.game.pending.language;
  ASSERT_NE(id, t.game.settings.language);
  const std::size_t before = lines(t.logText()).size();
  const std::size_t texts = t.fake.texts.size();
  // The press is stepped by hand so that the checks see the game right after the single frame in
  // which OK acts, with the button still down.
  pointAt(control(OkButton));
  t.setLeft(true);
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  EXPECT_EQ(t.game.settings.language, id);
  // The pointer is still where OK was. The main menu must nevertheless come up with each button on
  // its idle face, with no highlight carried over from the settings screen.
  for (int i = 1; i <= t.game.menus.of(ScreenState::MainMenu).buttons.count(); ++i)
    EXPECT_EQ(t.game.menus.of(ScreenState::MainMenu).buttons[i].sprite,
              t.game.menus.of(ScreenState::MainMenu).buttons[i].idleFace);
  const auto log = logSince(before);
  EXPECT_NE(std::find(log.begin(), log.end(), "Load language (" + id + "):\t\tOK"), log.end());
  EXPECT_NE(t.game.text("tMenuTITLE"), english);

  // Every panel got its title again, in the new language and in the rebuild order.
  const std::pair<SpriteId, const char*> order[] = {
      {10, "tMenuTITLE"},        {19, "tInGameTITLE"},    {14, "tCreditsTITLE"},
      {16, "tHelpTITLE"},        {17, "tQuitTITLE"},      {21, "tLevelFinishedTITLE"},
      {22, "tLevelFailedTITLE"}, {23, "tCompletedTITLE"}, {12, "tSettingsTITLE"}};
  // Each search starts where the previous title was found, so a title drawn too early is missed
  // and the test fails. The start need not move past the match, because the next entry asks for
  // another slot and cannot match the same call again.
  std::size_t at = texts;
  for (const auto& entry : order) {
    const SpriteId slot = entry.first;
    const std::string title = t.game.text(entry.second);
    auto it = std::find_if(
        t.fake.texts.begin() + static_cast<std::ptrdiff_t>(at), t.fake.texts.end(),
        [&](const TextCall& c) { return c.sprite == slot && c.font == 1 && c.text == title; });
    ASSERT_NE(it, t.fake.texts.end()) << entry.second;
    at = static_cast<std::size_t>(it - t.fake.texts.begin());
  }
  // The rows are new images; the old ones are gone.
  EXPECT_FALSE(t.fake.spriteExists(oldRow));
  EXPECT_TRUE(t.fake.spriteExists(t.game.menus.facesOf(SettingId::Language).front().idle));
}

TEST_F(SettingsTest, AModeChangeReopensTheScreenAndShowsTheSlide) {
  click(ModeRow);  // windowed at the default size
  ASSERT_EQ(t.game.pending.gameScreen, ScreenMode::Windowed);
  const int opens = t.fake.screenOpens;
  pointAt(control(OkButton));
  t.setLeft(true);
  t.frame();
  t.setLeft(false);
  EXPECT_EQ(t.fake.screenOpens, opens + 1);
  EXPECT_EQ(t.fake.openMode, ScreenMode::Windowed);
  // The size is looked up through the stored settings, not the pending ones, which also shows that
  // OK stored the choice that the window was opened with.
  const auto& size = ResolutionList[static_cast<std::size_t>(t.game.settings.resolution.value)];
  EXPECT_EQ(t.fake.openSize, (Size{size.width, size.height}));
  EXPECT_EQ(t.game.settings.gameScreen, ScreenMode::Windowed);
  // The game must have noted that the next iconify is to be skipped. The test for an unchanged OK
  // expects the opposite, so the note belongs to a re-open and not to each OK.
  EXPECT_TRUE(t.game.screen.skipNextIconify);
  EXPECT_EQ(t.game.screen.state, ScreenState::SplashSlide);
  EXPECT_EQ(t.game.pointer.x, size.width / 2);
  EXPECT_EQ(t.game.pointer.y, size.height / 2);
  // The buttons were laid out again for the window.
  EXPECT_EQ(t.game.menus.menuCentreX, size.width / 4);

  int slideFrames = 0;
  // The limit of 100 frames keeps a slide that does not end from hanging the test run; it then
  // fails on the count of 25 instead.
  while (t.game.screen.state == ScreenState::SplashSlide && slideFrames < 100) {
    t.frame();
    ++slideFrames;
  }
  EXPECT_EQ(slideFrames, 25);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
}

TEST_F(SettingsTest, ALanguageChangeWithAModeChangeIsBuiltOnceByTheReopen) {
  click(LanguageRow);
  click(ModeRow);
  const std::string id = t.game.pending.language;
  const std::size_t texts = t.fake.texts.size();
  const std::size_t before = lines(t.logText()).size();
  pointAt(control(OkButton));
  t.setLeft(true);
  t.frame();
  t.setLeft(false);
  EXPECT_EQ(t.game.settings.language, id);
  EXPECT_EQ(t.game.screen.state, ScreenState::SplashSlide);
  const auto log = logSince(before);
  const auto load = std::find(log.begin(), log.end(), "Load language (" + id + "):\t\tOK");
  const auto opened = std::find(log.begin(), log.end(), "Opening screen (Windowed):\t\tOK");
  ASSERT_NE(load, log.end());
  ASSERT_NE(opened, log.end());
  // The language has to be loaded before the screen opens, since the re-open draws the texts. The
  // other way round, the titles would be drawn in the old language and need a second build.
  EXPECT_LT(load - log.begin(), opened - log.begin());
  const std::string title = t.game.text("tMenuTITLE");
  // Counts the new title in the main panel from the click onwards. A rebuild for the language
  // followed by another for the re-open would give 2.
  EXPECT_EQ(
      std::count_if(t.fake.texts.begin() + static_cast<std::ptrdiff_t>(texts), t.fake.texts.end(),
                    [&](const TextCall& c) { return c.sprite == 10 && c.text == title; }),
      1);
}

// A pointer let go with the right button in a window: full screen has no right button to take
// it back with, so a re-open in full screen captures it again; another window keeps the choice.
TEST(SettingsReopen, FullScreenTakesBackAPointerLetGoInAWindow) {
  struct Case {
    int from;
    int modeClicks;  // windowed -> borderless -> full screen
    bool releasedAfter;
  };
  // Starting at 1, two clicks go through borderless to full screen; starting at 2, one click gets
  // there. Both must capture the pointer again. Starting at 1 with one click ends in borderless,
  // still a window, so the pointer stays released.
  for (const Case c : {Case{1, 2, false}, Case{2, 1, false}, Case{1, 1, true}}) {
    SCOPED_TRACE("GameScreen " + std::to_string(c.from) + ", " + std::to_string(c.modeClicks) +
                 " clicks of the mode row");
    TestGameOptions o;
    o.settingsFile = "[Settings]\nGameScreen = " + std::to_string(c.from) + "\n";
    TestGame t(o);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    auto press = [&t](const Button& b) {
      t.clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    };
    press(t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Settings]);
    for (int i = 0; i < c.modeClicks; ++i)
      press(t.game.menus.of(ScreenState::SettingsScreen).buttons[ModeRow]);
    const Button& ok = t.game.menus.of(ScreenState::SettingsScreen).buttons[OkButton];
    // The pointer is put on OK before it is let go, because the left press that follows has to
    // land there without another move. The right button is down for one frame only, so it is no
    // longer held when OK is pressed.
    t.pointTo((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    t.frame();
    t.fake.input.rightDown = true;  // the player lets the pointer go over OK
    t.frame();
    t.fake.input.rightDown = false;
    ASSERT_TRUE(t.game.pointer.released);
    ASSERT_FALSE(t.fake.pointerCaptured);
    t.setLeft(true);
    t.frame();
    t.setLeft(false);
    ASSERT_EQ(t.game.screen.state, ScreenState::SplashSlide) << "the screen was re-opened";

    EXPECT_EQ(t.game.pointer.released, c.releasedAfter);
    EXPECT_EQ(t.fake.pointerCaptured, !c.releasedAfter);
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    // Only a captured pointer is tried on the menu below. That click shows that the game really
    // follows the mouse again, beyond the flags checked above.
    if (c.releasedAfter) continue;
    press(t.game.menus.of(ScreenState::MainMenu)
              .buttons[MenuButton::Help]);  // the pointer follows the mouse onto HELP
    EXPECT_EQ(t.game.screen.state, ScreenState::Help);
  }
}

TEST(SettingsFile, OddMusicValuesCountAsOnAndCanBeSwitchedOff) {
  TestGameOptions options;
  options.settingsFile = "[Settings]\nMusic = 5\nSounds = 7\n";
  TestGame t(options);
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  ASSERT_TRUE(t.fake.playing(MenuMusic));
  const Button& settings = t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Settings];
  t.clickAt((settings.left + settings.right) / 2, (settings.top + settings.bottom) / 2);
  ASSERT_EQ(t.game.screen.state, ScreenState::SettingsScreen);
  EXPECT_EQ(t.game.pending.music, SwitchedOn);
  const Button& music = t.game.menus.of(ScreenState::SettingsScreen).buttons[MusicRow];
  EXPECT_TRUE(music.sprite == 40 || music.sprite == 41);  // shown as on
  t.clickAt((music.left + music.right) / 2, (music.top + music.bottom) / 2);
  const Button& ok = t.game.menus.of(ScreenState::SettingsScreen).buttons[OkButton];
  t.clickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  // The 5 from the file counts as on, so one click means off and is stored as 0. Had the row
  // needed a first click to turn 5 into 1, music would still be playing.
  EXPECT_EQ(t.game.settings.music.stored(), 0);
  EXPECT_FALSE(t.fake.playing(MenuMusic));
  // The sounds row was not touched, yet its 7 from the file reads as a plain 1 after OK, so other
  // code can rely on the two usual values.
  EXPECT_EQ(t.game.settings.sounds.stored(), 1);
}

TEST_F(SettingsTest, LanguageRowsShowTheUpperCasedNames) {
  const auto& list = t.game.languages.list;
  ASSERT_EQ(t.game.menus.facesOf(SettingId::Language).size(), list.size());
  // Checks the idle and the hover image of one language. Both carry the same name and differ only
  // in colour. The ASSERT leaves just this lambda, so the walk through the other languages
  // continues after a failure.
  auto expectImages = [&](std::size_t i) {
    const std::string name = t.game.textRules.upperCase(list[i].name, list[i].id);
    for (int image : {t.game.menus.facesOf(SettingId::Language)[i].idle,
                      t.game.menus.facesOf(SettingId::Language)[i].hover}) {
      auto it = std::find_if(t.fake.texts.begin(), t.fake.texts.end(), [&](const TextCall& c) {
        return c.sprite == image && c.text == name;
      });
      ASSERT_NE(it, t.fake.texts.end()) << name;
      // The names are aligned to the right edge at 920, so the start depends on the length: a name
      // 100 wide begins at 820.
      EXPECT_EQ(it->x, 920 - t.fake.measureText(3, name).w);
      EXPECT_EQ(it->font, 3);
      EXPECT_EQ(it->mode, TextMode::Blend);
      EXPECT_EQ(it->front,
                image == t.game.menus.facesOf(SettingId::Language)[i].idle ? RowGreen : RowOrange);
    }
  };
  // Opening shows the current language; clicks walk the list and wrap round, and every language
  // the row shows has its two images.
  const auto pos = static_cast<std::size_t>(t.game.menus.pendingLanguagePos);
  EXPECT_EQ(list[pos].id, t.game.settings.language);
  expectImages(pos);
  // Counts up to and including the list's size, so that the last click must return to the start.
  // With three languages and pos 1 the expected positions are 2, 0 and 1.
  for (std::size_t i = 1; i <= list.size(); ++i) {
    click(LanguageRow);
    EXPECT_EQ(t.game.pending.language, list[(pos + i) % list.size()].id);
    expectImages((pos + i) % list.size());
  }
}

// A language's row images are drawn when the row first shows it, not for every language of the
// pack at every build; their slots are numbered at the build as they always were.
TEST(SettingsRows, ALanguagesImagesAreDrawnWhenTheRowFirstShowsIt) {
  TestGame t;
  ASSERT_TRUE(t.start());
  const auto& rows = t.game.menus.facesOf(SettingId::Language);
  const auto& list = t.game.languages.list;
  ASSERT_GT(list.size(), 3u);
  // Counts text calls, not images: a language adds 2 when its idle and hover images are drawn, and
  // drawing it again would add 2 more. That makes the same number reveal both missing and repeated
  // work.
  auto drawn = [&] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
      n += static_cast<std::size_t>(
          std::count_if(t.fake.texts.begin(), t.fake.texts.end(), [&](const TextCall& c) {
            return (c.sprite == rows[i].idle || c.sprite == rows[i].hover) &&
                   c.text == t.game.textRules.upperCase(list[i].name, list[i].id);
          }));
    return n;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // All idle slots come first, then all hover slots. With four languages starting at slot 100,
    // idle images take 100 to 103 and hover images 104 to 107, whether or not they have been drawn
    // yet.
    EXPECT_EQ(rows[i].idle, rows[0].idle + static_cast<int>(i));
    EXPECT_EQ(rows[i].hover, rows[0].idle + static_cast<int>(rows.size() + i));
  }
  EXPECT_EQ(drawn(), 2u) << "only the first language, which the screen's record starts with";

  // Changed after the start, when the first language has already been drawn. Opening the screen
  // then has to add the pair for the third one, which brings the count from 2 to 4.
  t.game.settings.language = list[2].id;
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  const Button& settings = t.game.menus.of(ScreenState::MainMenu).buttons[MenuButton::Settings];
  t.clickAt((settings.left + settings.right) / 2, (settings.top + settings.bottom) / 2);
  ASSERT_EQ(t.game.screen.state, ScreenState::SettingsScreen);
  EXPECT_EQ(drawn(), 4u) << "and the language the row shows";
  const Button& row = t.game.menus.of(ScreenState::SettingsScreen).buttons[LanguageRow];
  t.clickAt((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  EXPECT_EQ(drawn(), 6u);
  // Leaving the row and coming back switches between its idle and hover images. Both were drawn
  // when the language first appeared, so the count must stand still.
  t.pointTo(0, 0);
  t.frame();
  t.pointTo((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  t.frame();
  EXPECT_EQ(drawn(), 6u) << "each once, however often shown";
  t.clickAt((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  EXPECT_EQ(drawn(), 8u);
}

// --- the accessibility page ---

class AccessTest : public SettingsTest {
 protected:
  void openPage() {
    click(AccessRow);
    ASSERT_EQ(t.game.screen.state, ScreenState::AccessibilityScreen);
  }
  void clickPage(int n) {
    clickControl(t.game.menus.of(ScreenState::AccessibilityScreen).buttons, n);
  }
  int rowOf(SettingId id) { return settingDef(id).accessRow; }
  // The value the row's face was drawn with: its last text drawn right of the caption.
  std::string shownValue(SettingId id) {
    const auto sprite = static_cast<SpriteId>(
        t.game.menus.of(ScreenState::AccessibilityScreen).buttons[rowOf(id)].sprite);
    std::string value;
    for (const TextCall& c : t.fake.texts)
      if (c.sprite == sprite && c.x > 0) value = c.text;
    return value;
  }
  static constexpr int Back = buttonNumber(AccessControl::Back);
};

// Each row walks its values; BACK keeps them in the working copy and OK applies them, CANCEL
// drops them.
TEST_F(AccessTest, RowsWalkTheirValuesAndOkAppliesThem) {
  openPage();
  EXPECT_EQ(shownValue(SettingId::TimeLimit), "100%");
  // The order of the rows matters. FollowDesktop is not clicked at all and is expected to be off
  // only because the motion and contrast rows were changed by hand before it. Contrast gets two
  // clicks, on and off again, so its value ends where it began.
  const struct {
    SettingId id;
    int clicks;
    std::int64_t want;
    const char* shown;
  } cases[] = {
      {SettingId::TimeLimit, 3, NoTimeLimit, "NO LIMIT"},
      {SettingId::ReducedMotion, 1, 1, "ON"},
      {SettingId::HighContrast, 2, 0, "OFF"},
      {SettingId::PointerSize, 2, 200, "200%"},
      {SettingId::EffectsVolume, 4, 30, "30%"},
      {SettingId::FollowDesktop, 0, 0, "OFF"},  // a hand-chosen contrast stopped the following
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(settingDef(c.id).key);
    for (int i = 0; i < c.clicks; ++i) clickPage(rowOf(c.id));
    EXPECT_EQ(settingDef(c.id).number(t.game.pending), c.want);
    t.frame();
    EXPECT_EQ(shownValue(c.id), c.shown);
  }
  EXPECT_EQ(t.game.settings.timeLimit, TimeLimitAsDesigned) << "nothing applied yet";
  clickPage(Back);
  ASSERT_EQ(t.game.screen.state, ScreenState::SettingsScreen);
  click(OkButton);
  EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
  for (const auto& c : cases) EXPECT_EQ(settingDef(c.id).number(t.game.settings), c.want);

  openSettings();
  openPage();
  // The limit was stored as none after three clicks from 100, and one more click wraps round to
  // 100. Escape must keep that in the working copy, and CANCEL on the settings screen must then
  // drop it.
  clickPage(rowOf(SettingId::TimeLimit));
  t.tapKey(KeyName::Escape);
  t.frame();
  ASSERT_EQ(t.game.screen.state, ScreenState::SettingsScreen);
  EXPECT_EQ(t.game.pending.timeLimit, 100) << "Escape on the page keeps the working copy";
  click(CancelButton);
  EXPECT_EQ(t.game.settings.timeLimit, NoTimeLimit);
}

// The effects' own volume: effects play at it, the keypad keys change the music's volume only.
TEST_F(AccessTest, EffectsVolumeOfTheirOwnLeavesTheMusicItsVolume) {
  openPage();
  for (int i = 0; i < 3; ++i) clickPage(rowOf(SettingId::EffectsVolume));  // 0, 10, 20
  clickPage(Back);
  t.fake.soundEvents.clear();
  click(OkButton);
  ASSERT_EQ(t.game.settings.effectsVolume, 20);
  bool effects = false, music = false;
  for (const SoundEvent& e : t.fake.soundEvents) {
    if (e.kind == SoundEvent::Play && e.slot == ClickEffect) {
      EXPECT_EQ(e.volume, 60) << "the click of OK, before it applied";
    }
    // The flags are assigned, not accumulated, so the last volume event on each channel decides. A
    // correct volume followed by a wrong one would leave the flag false.
    if (e.kind == SoundEvent::Volume && e.channel == 0) effects = e.volume == 20;
    if (e.kind == SoundEvent::Volume && e.channel == t.game.audio.channel()) music = e.volume == 60;
  }
  EXPECT_TRUE(effects);
  EXPECT_TRUE(music);
  // Cleared again so that back() can only be the effect played next. It must use the new 20, while
  // the click of OK was still heard at 60.
  t.fake.soundEvents.clear();
  t.game.audio.playEffect(ClickEffect);
  ASSERT_FALSE(t.fake.soundEvents.empty());
  EXPECT_EQ(t.fake.soundEvents.back().volume, 20);
}

// The desktop's contrast and motion: followed while FollowDesktop is on (the texts drawn anew in
// the dark colours), left alone once the player chose; the desktop's notes are logged.
TEST_F(AccessTest, TheDesktopsLookIsFollowedUntilThePlayerChooses) {
  ASSERT_TRUE(t.fake.desktopWatched);
  t.fake.desktopNews.look = DesktopLook{true, true};
  t.fake.desktopNews.notes = {"a note"};
  const std::size_t texts = t.fake.texts.size();
  t.frame();
  EXPECT_TRUE(t.game.settings.highContrast.on());
  EXPECT_TRUE(t.game.settings.reducedMotion.on());
  // The working copy has to follow as well; otherwise the settings screen would show the old look
  // and OK would put it back.
  EXPECT_TRUE(t.game.pending.highContrast.on());
  EXPECT_NE(t.logText().find("Desktop settings:\t\ta note"), std::string::npos) << t.logText();
  bool darkHelp = false;
  // Only texts drawn since the news arrived are searched, so help text from the start cannot
  // satisfy the check.
  for (std::size_t i = texts; i < t.fake.texts.size(); ++i)
    if (t.fake.texts[i].sprite == slot::HelpPanel && t.fake.texts[i].front == HighContrastText.text)
      darkHelp = true;
  EXPECT_TRUE(darkHelp) << "the help text drawn anew at high contrast";
  openPage();
  EXPECT_EQ(shownValue(SettingId::HighContrast), "AUTO: ON");

  clickPage(rowOf(SettingId::ReducedMotion));  // by hand: off, and no more following
  clickPage(Back);
  click(OkButton);
  EXPECT_FALSE(t.game.settings.followDesktop.on());
  EXPECT_FALSE(t.game.settings.reducedMotion.on());
  // Both values are the opposite of what the game now holds, contrast on and motion not reduced.
  // If either were still followed, one of the two checks below would fail.
  t.fake.desktopNews.look = DesktopLook{false, true};
  t.frame();
  EXPECT_TRUE(t.game.settings.highContrast.on()) << "no longer following";
  EXPECT_FALSE(t.game.settings.reducedMotion.on());
}

}  // namespace
}  // namespace tilvora
