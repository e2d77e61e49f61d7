// Whole-game tests of where the menu screens and dialogs stand at 1920 x 1080, recomputed here
// from the pictures' native sizes and the layout rules, and of the texts drawn into them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "assets/fonts.h"
#include "base/product.h"
#include "fake/test_game.h"
#include "ui/screen_table.h"

namespace tilvora {
namespace {

// std::nearbyint follows the current rounding mode, which by default sends ties to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4. std::round would give 3 for the first, so swapping it in
// could move an expected edge by one pixel.
i64 roundEven(double v) { return static_cast<i64>(std::nearbyint(v)); }

// What one screen should look like: the panel's rectangle and its buttons in order. The vector
// counts from 0 while the game's button screens count from 1, so buttons[0] is compared with
// button 1.
struct Rects {
  Rect panel;
  std::vector<Rect> buttons;
};

// The expected layout, from the picture sizes alone.
class Expected {
 public:
  // Derives the sizes the screens share. The mix of whole-number and floating arithmetic matters:
  // at W = 1920 the logo's width is 1920 / 100 * 25 = 475, because 19.2 is cut to 19, while its
  // height is worked out from the uncut 480. Tidying either formula would shift the expected
  // pixels.
  Expected(i64 w, i64 h) : W(w), H(h) {
    const Size main = pic("mainmenu.png");
    const Size button = pic("button.png");
    const Size logo = pic("logo.png");
    mainPanelWidth = static_cast<float>(static_cast<double>(H) / 2.0 * static_cast<double>(main.w) /
                                        static_cast<double>(main.h));
    // The scale stays unrounded because the button height is taken from it too. Working the height
    // out from the rounded bw instead could end one pixel off.
    const float scale = mainPanelWidth / 1.8f;
    bw = roundEven(scale);
    bh = roundEven(static_cast<double>(scale) * static_cast<double>(button.h) /
                   static_cast<double>(button.w));
    logoW = W / 100 * 25;
    logoH = roundEven(static_cast<double>(W) / 100.0 * 25 * static_cast<double>(logo.h) /
                      static_cast<double>(logo.w));
    logoX = W / 4 - logoW / 2;
    logoY = roundEven(static_cast<double>(logoH) / 1.5 - static_cast<double>(logoH) / 2.0);
    centreX = W / 4;
    // The middle of the space left beneath the logo, not of the whole screen. With a logo 200 high
    // on a 1080 screen it would be (1080 - 200) / 2 + 200 = 640.
    centreY = (H - logoH) / 2 + logoH;
  }

  static Size pic(const char* name) { return pictureSizes().at(name); }

  // Scales a picture by the factor that makes mainmenu.png half the screen high, so panels keep
  // their relative sizes. Multiplying comes before dividing to lose only the last fraction, and
  // the width follows from the already cut height, which keeps the picture's proportions.
  Size zoomed(const char* name) const {
    const Size s = pic(name);
    const i64 hp = s.h * (H / 2) / pic("mainmenu.png").h;
    return {hp * s.w / s.h, hp};
  }
  // Both placements halve with whole numbers, so an odd size leans right or down by the lost half
  // pixel: a panel 325 wide on the column at 480 starts at 480 - 162 = 318.
  Rect onColumn(Size s) const { return {centreX - s.w / 2, centreY - s.h / 2, s.w, s.h}; }
  Rect centred(Size s) const { return {W / 2 - s.w / 2, H / 2 - s.h / 2, s.w, s.h}; }
  Rect button(i64 x, i64 y) const { return {x, y, bw, bh}; }

  // The main panel does not go through zoomed(): its width is the rounded floating value, where
  // zoomed() would cut the fraction off. The button tops are heights on a scale of 1162, so the
  // first lies 540 * 200 / 1162 = 92 pixels below the panel's top.
  Rects mainMenu() const {
    const i64 pw = roundEven(mainPanelWidth);
    Rects r{{centreX - pw / 2, centreY - (H / 2) / 2, pw, H / 2}, {}};
    for (i64 top : {200, 380, 560, 740, 920})
      r.buttons.push_back(button(W / 4 - bw / 2, r.panel.y + (H / 2) * top / 1162));
    return r;
  }
  Rects helpOrCredits() const {
    Rects r{onColumn(zoomed("credits.png")), {}};
    r.buttons.push_back(button(W / 4 - bw / 2, r.panel.y + r.panel.h * 860 / 1030));
    return r;
  }
  // Takes the panel from the caller because the same dialog stands in two places, on the menu
  // column and in the middle of the screen during play. The buttons are placed from the panel's
  // own centre and so follow it to either.
  Rects quit(Rect panel) const {
    Rects r{panel, {}};
    const i64 x = panel.x + panel.w / 2 - bw / 2;
    r.buttons = {button(x, panel.y + panel.h * 200 / 585),
                 button(x, panel.y + panel.h * 380 / 585)};
    return r;
  }
  Rects inGameMenu() const {
    Rects r{centred(zoomed("ingame_menu.png")), {}};
    for (i64 top : {200, 380, 560})
      r.buttons.push_back(button(W / 2 - bw / 2, r.panel.y + r.panel.h * top / 737));
    return r;
  }
  // The result dialogs differ only in which buttons they have, so the caller passes the tops on a
  // scale of 868. A single top gives a single button, as the dialog for the completed game needs.
  Rects result(std::vector<i64> tops) const {
    Rects r{centred(zoomed("settings.png")), {}};
    for (i64 top : tops)
      r.buttons.push_back(button(W / 2 - bw / 2, r.panel.y + r.panel.h * top / 868));
    return r;
  }

  i64 W, H;
  float mainPanelWidth = 0;
  i64 bw = 0, bh = 0, logoW = 0, logoH = 0, logoX = 0, logoY = 0, centreX = 0, centreY = 0;
};

// Starts the game and runs it to the main menu before each test, so the pictures are loaded and
// the layout is built. The expectations in `e` are fixed at 1920 x 1080 and hold only while the
// test game opens at that size.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  }
  // Gives the newest recorded draw of a sprite, or nothing if it has not been drawn, so a test can
  // assert on the result before it reads a position from it.
  std::optional<DrawCall> drawOf(SpriteId id) const {
    auto d = t.fake.drawsOf(id);
    if (d.empty()) return std::nullopt;
    return d.back();
  }
  // The last text drawn into a sprite that starts with `prefix`.
  std::optional<TextCall> textIn(SpriteId id, const std::string& text) const {
    // Searching from the newest call backwards means that a text drawn again is judged by its
    // later position and colours. The whole text has to be equal, so a longer line with the same
    // beginning does not match.
    for (auto it = t.fake.texts.rbegin(); it != t.fake.texts.rend(); ++it)
      if (it->sprite == id && it->text == text) return *it;
    return std::nullopt;
  }
  TestGame t;
  Expected e{1920, 1080};
};

// A state that builds a menu screen shows it and acts on its buttons; one that shows another's
// builds none, and the screen it shows is built by its own state.
TEST(ScreenRows, EveryMenuScreenIsBuiltAndActedOnByItsOwnState) {
  for (int i = 0; i < ScreenStateCount; ++i) {
    const ScreenRow& row = screenRow(static_cast<ScreenState>(i));
    SCOPED_TRACE(i);
    // The row's menu may be missing, so it is tested before it is read. A state owns its screen
    // when that menu names the state itself; exactly those rows must carry both a build and an
    // action function.
    const bool own = row.menu && *row.menu == row.state;
    EXPECT_EQ(row.build != nullptr, own);
    EXPECT_EQ(row.action != nullptr, own);
    if (row.menu) {
      // One step from a borrowing state must reach a row that can build. Together with the checks
      // above, which allow a builder only on a self-owned row, this rules out chains of borrowed
      // screens.
      EXPECT_NE(screenRow(*row.menu).build, nullptr);
    }
  }
}

TEST_F(LayoutTest, CommonButtonSizeAndMenuColumn) {
  // The sizes the pictures were drawn for at 1920 x 1080.
  EXPECT_EQ(e.bw, 181);
  EXPECT_EQ(e.bh, 67);
  EXPECT_EQ(t.game.menus.buttonWidth, e.bw);
  EXPECT_EQ(t.game.menus.buttonHeight, e.bh);
  EXPECT_EQ(t.game.menus.logoX, e.logoX);
  EXPECT_EQ(t.game.menus.logoY, e.logoY);
  EXPECT_EQ(t.game.menus.menuCentreX, e.centreX);
  EXPECT_EQ(t.game.menus.menuCentreY, e.centreY);
  const auto logo = drawOf(3);
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->x, e.logoX);
  EXPECT_EQ(logo->y, e.logoY);
  // Of the 52 slots from 24 to 75, the 14 from 40 to 53 have the wider row format, which leaves 38
  // faces that must share one size. A slot that was not loaded makes at() throw, and the test
  // fails.
  for (SpriteId face = 24; face <= 75; ++face) {
    if (face >= 40 && face <= 53) continue;  // settings rows
    EXPECT_EQ(t.fake.sprites.at(face).zoom, (Size{e.bw, e.bh})) << "face " << face;
  }
}

struct ScreenCase {
  const char* name;
  ScreenState state;
  SpriteId panel;
  DrawMode buttonMode;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The
  // Expected object is handed in when the test runs, so the table does not need one while the test
  // suites are being registered.
  Rects (*expected)(const Expected&);
};

// GoogleTest finds this overload by argument type and prints the screen's name for a failed case,
// rather than the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenLayoutTest : public LayoutTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenLayoutTest, PanelAndButtonsStandWhereTheRulesPutThem) {
  const ScreenCase& c = GetParam();
  // The state is set directly, without clicking a way there, so each case depends on one frame
  // only and not on other screens' buttons working.
  t.game.screen.state = c.state;
  t.frame();
  const Rects want = c.expected(e);

  const auto panel = drawOf(c.panel);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->mode, DrawMode::Alpha);
  EXPECT_EQ((Rect{panel->x, panel->y, panel->zoom.w, panel->zoom.h}), want.panel);

  const ButtonScreen& screen = t.game.menus.of(c.state).buttons;
  ASSERT_EQ(screen.count(), static_cast<int>(want.buttons.size()));
  for (int i = 1; i <= screen.count(); ++i) {
    const Rect& r = want.buttons[static_cast<std::size_t>(i - 1)];
    const Button& b = screen[i];
    // On these screens the area that reacts to the pointer is exactly the image. Both are checked,
    // because a button keeps its drawing position and its edges separately and one could move
    // without the other.
    EXPECT_EQ((Rect{b.x, b.y, b.right - b.left, b.bottom - b.top}), r) << "button " << i;
    EXPECT_EQ(b.left, b.x);
    EXPECT_EQ(b.top, b.y);
    const auto drawn = drawOf(static_cast<SpriteId>(b.sprite));
    ASSERT_TRUE(drawn) << "button " << i;
    EXPECT_EQ(drawn->x, r.x);
    EXPECT_EQ(drawn->y, r.y);
    EXPECT_EQ(drawn->mode, c.buttonMode);
  }
  // This relies on the order of the ScreenState values: the dialogs shown over play come from
  // InGameMenu onwards. A menu state added after that point would be expected to have the shadow
  // beneath it.
  if (c.state >= ScreenState::InGameMenu) {
    // The shadow dims the play screen before the dialog is drawn.
    const auto& draws = t.fake.draws;
    auto shadow =
        std::find_if(draws.begin(), draws.end(), [](const DrawCall& d) { return d.sprite == 1; });
    auto panelAt = std::find_if(draws.begin(), draws.end(),
                                [&](const DrawCall& d) { return d.sprite == c.panel; });
    ASSERT_NE(shadow, draws.end());
    EXPECT_EQ(shadow->mode, DrawMode::Alpha);
    EXPECT_LT(shadow - draws.begin(), panelAt - draws.begin());
  } else {
    // Calling front() on an empty list is undefined, so the list is asserted first. Outside play
    // the frame has to begin with sprite 4, otherwise that sprite would cover whatever was drawn
    // before it.
    ASSERT_FALSE(t.fake.draws.empty());
    EXPECT_EQ(t.fake.draws.front().sprite, 4);
  }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores. Sprite 17 appears twice on purpose: both quit
// dialogs share it and differ only in where the panel stands.
INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ScreenLayoutTest,
    ::testing::Values(
        ScreenCase{"MainMenu", ScreenState::MainMenu, 10, DrawMode::Opaque,
                   [](const Expected& e) { return e.mainMenu(); }},
        ScreenCase{"Help", ScreenState::Help, 16, DrawMode::Opaque,
                   [](const Expected& e) { return e.helpOrCredits(); }},
        ScreenCase{"Credits", ScreenState::Credits, 14, DrawMode::Opaque,
                   [](const Expected& e) { return e.helpOrCredits(); }},
        ScreenCase{"QuitDialog", ScreenState::QuitDialog, 17, DrawMode::Opaque,
                   [](const Expected& e) { return e.quit(e.onColumn(e.zoomed("quit.png"))); }},
        ScreenCase{"InGameMenu", ScreenState::InGameMenu, 19, DrawMode::Opaque,
                   [](const Expected& e) { return e.inGameMenu(); }},
        ScreenCase{"InGameQuit", ScreenState::InGameQuit, 17, DrawMode::Opaque,
                   [](const Expected& e) { return e.quit(e.centred(e.zoomed("quit.png"))); }},
        ScreenCase{"LevelFinished", ScreenState::LevelFinished, 21, DrawMode::Alpha,
                   [](const Expected& e) {
                     return e.result({495, 680});
                   }},
        ScreenCase{"LevelFailed", ScreenState::LevelFailed, 22, DrawMode::Alpha,
                   [](const Expected& e) {
                     return e.result({495, 680});
                   }},
        ScreenCase{"AllCompleted", ScreenState::AllCompleted, 23, DrawMode::Alpha,
                   [](const Expected& e) { return e.result({680}); }}),
    [](const ::testing::TestParamInfo<ScreenCase>& tested) { return tested.param.name; });

TEST_F(LayoutTest, SettingsRowsReachBeyondTheirImages) {
  t.game.screen.state = ScreenState::SettingsScreen;
  t.frame();
  const Rect panel = e.onColumn(e.zoomed("settings.png"));
  const auto drawn = drawOf(12);
  ASSERT_TRUE(drawn);
  EXPECT_EQ((Rect{drawn->x, drawn->y, drawn->zoom.w, drawn->zoom.h}), panel);
  // The row image covers 40 to 960 thousandths of the panel and the reacting area 30 to 970. On a
  // panel 500 wide the image would be 460 by 30 and start at 20, while the pointer is accepted
  // from 15 to 485.
  const i64 wr = panel.w * 920 / 1000;
  const i64 hr = wr * 60 / 920;
  const ButtonScreen& s = t.game.menus.of(ScreenState::SettingsScreen).buttons;
  ASSERT_EQ(s.count(), 8);
  // The five settings, then the row that opens the accessibility page.
  const i64 tops[] = {200, 280, 360, 440, 520, 600};
  for (int i = 1; i <= 6; ++i) {
    const Button& b = s[i];
    EXPECT_EQ(b.x, panel.x + panel.w * 40 / 1000) << i;
    EXPECT_EQ(b.y, panel.y + panel.h * tops[i - 1] / 868) << i;
    EXPECT_EQ(b.top, b.y);
    EXPECT_EQ(b.left, panel.x + panel.w * 30 / 1000) << i;
    EXPECT_EQ(b.right, panel.x + panel.w * 970 / 1000) << i;
    EXPECT_EQ(b.bottom, b.top + hr) << i;
    EXPECT_EQ(t.fake.sprites.at(static_cast<SpriteId>(b.sprite)).zoom, (Size{wr, hr})) << i;
    const auto row = drawOf(static_cast<SpriteId>(b.sprite));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->mode, DrawMode::Alpha);
  }
  // OK and CANCEL stand in from the panel's sides by a share of the button width, 181 * 40 / 797 =
  // 9 pixels here. The right one also subtracts its own width, so both margins are equal.
  const i64 margin = e.bw * 40 / 797;
  const i64 y = panel.y + panel.h * 680 / 868;
  EXPECT_EQ((Rect{s[7].x, s[7].y, s[7].right - s[7].left, s[7].bottom - s[7].top}),
            (Rect{panel.x + margin, y, e.bw, e.bh}));
  EXPECT_EQ((Rect{s[8].x, s[8].y, s[8].right - s[8].left, s[8].bottom - s[8].top}),
            (Rect{panel.x + panel.w - e.bw - margin, y, e.bw, e.bh}));
}

TEST_F(LayoutTest, CaptionsAndTitlesAreCentredOnTheLoadedPictures) {
  // Fake metrics: a code point is half the font size wide, a line the font size high.
  const auto caption = textIn(24, t.game.text("tMenuSTART"));
  ASSERT_TRUE(caption);
  // 15 is half the caption's font size of 30, as the fake measures it. size() counts bytes, which
  // equals the number of characters only for ASCII text, so this formula would not suit a
  // translated caption.
  const i64 cw = static_cast<i64>(t.game.text("tMenuSTART").size()) * 15;
  EXPECT_EQ(caption->x, 163 - cw / 2);
  EXPECT_EQ(caption->y, 60 - 30 / 2);
  EXPECT_EQ(caption->font, 0);
  EXPECT_EQ(caption->front, CaptionWhite);
  EXPECT_EQ(caption->mode, TextMode::Blend);
  EXPECT_EQ(t.fake.sprites.at(25).copiedFrom, 9);
  EXPECT_EQ(t.fake.sprites.at(24).copiedFrom, 8);

  struct Title {
    SpriteId slot;
    const char* key;
    const char* picture;
  };
  // Positions are in the pixels of the unscaled picture, since the text is drawn into the sprite
  // itself. Several slots use the same picture, settings.png being behind four of them, so the
  // width is looked up by picture and not by slot.
  const Title titles[] = {{10, "tMenuTITLE", "mainmenu.png"},
                          {12, "tSettingsTITLE", "settings.png"},
                          {14, "tCreditsTITLE", "credits.png"},
                          {16, "tHelpTITLE", "credits.png"},
                          {17, "tQuitTITLE", "quit.png"},
                          {19, "tInGameTITLE", "ingame_menu.png"},
                          {21, "tLevelFinishedTITLE", "settings.png"},
                          {22, "tLevelFailedTITLE", "settings.png"},
                          {23, "tCompletedTITLE", "settings.png"}};
  for (const Title& title : titles) {
    const std::string& text = t.game.text(title.key);
    const auto drawn = textIn(title.slot, text);
    ASSERT_TRUE(drawn) << title.key;
    const i64 tw = static_cast<i64>(text.size()) * 20;  // the English titles are plain ASCII
    EXPECT_EQ(drawn->x, Expected::pic(title.picture).w / 2 - tw / 2) << title.key;
    EXPECT_EQ(drawn->y, 60 - 40 / 2) << title.key;
    EXPECT_EQ(drawn->font, 1);
    EXPECT_EQ(drawn->front, TitleWhite);
    EXPECT_EQ(drawn->back, TitleTeal);
    EXPECT_EQ(drawn->mode, TextMode::Opaque);
  }
}

TEST_F(LayoutTest, CreditsHelpAndResultTexts) {
  const i64 panelMid = Expected::pic("credits.png").w / 2;
  struct Line {
    i64 top;
    std::string text;
  };
  const std::vector<Line> credits = {{165, "Tilvora 1.0.0.0"},
                                     {215, t.game.text("tCreditsCODEDESIGN")},
                                     {255, "Orin Talvek"},
                                     {310, "\xC2\xA9 2026 brackwyn game studio"},
                                     {350, "brackwyn game studio"},
                                     {390, "Varnholt Interactive Ltd."},
                                     {430, StudioWebAddress},
                                     {485, t.game.text("tCreditsGFX")},
                                     {525, "Pixmoor"},
                                     {580, t.game.text("tCreditsMUSIC")},
                                     {620, "Tonvale"},
                                     {675, t.game.text("tCreditsSFX")},
                                     {715, "Sondrel Audio"},
                                     {770, t.game.text("tCreditsFONT")},
                                     {810, "Titan One – Rodrigo Fuenzalida"}};
  for (const Line& line : credits) {
    const auto drawn = textIn(14, line.text);
    ASSERT_TRUE(drawn) << line.text;
    const i64 width = t.fake.measureText(2, line.text).w;
    EXPECT_EQ(drawn->x, panelMid - width / 2) << line.text;
    EXPECT_EQ(drawn->y, line.top) << line.text;
    EXPECT_EQ(drawn->font, 2);
    EXPECT_EQ(drawn->front, TextGreen);
    EXPECT_EQ(drawn->back, PanelBeige);
    EXPECT_EQ(drawn->mode, TextMode::Opaque);
  }

  // The help text starts at the left margin of its first line, in font slot 4 on beige.
  const auto first = std::find_if(t.fake.texts.begin(), t.fake.texts.end(),
                                  [](const TextCall& c) { return c.sprite == 16 && c.font == 4; });
  ASSERT_NE(first, t.fake.texts.end());
  EXPECT_EQ(first->x, 40);
  EXPECT_EQ(first->y, 180);
  EXPECT_EQ(first->back, PanelBeige);
  EXPECT_EQ(first->mode, TextMode::Opaque);
  for (const TextCall& c : t.fake.texts)
    if (c.sprite == 16 && c.font == 4) {
      // Help text may change colour within a line, so each piece is checked for being one of the
      // two allowed colours, without fixing which piece has which.
      EXPECT_TRUE(c.front == TextGreen || c.front == HighlightOrange);
    }

  // Result bodies: the two parts around "|", each centred, at 240 and 340, in their own fonts.
  struct Body {
    SpriteId slot;
    const char* key;
    int font;
  };
  const i64 resultMid = Expected::pic("settings.png").w / 2;
  for (const Body& body : {Body{21, "tLevelFinishedTEXT", 5}, Body{22, "tLevelFailedTEXT", 6},
                           Body{23, "tCompletedTEXT", 7}}) {
    const std::string& text = t.game.text(body.key);
    const auto bar = text.find('|');
    ASSERT_NE(bar, std::string::npos) << body.key;
    // The bar itself belongs to neither part: "A|B" splits into "A" and "B". Spaces next to it are
    // kept, so they count in the width that centres the part. The measuring below has to use the
    // body's own font for the same reason.
    const std::pair<std::string, i64> parts[] = {{text.substr(0, bar), 240},
                                                 {text.substr(bar + 1), 340}};
    for (const auto& [part, top] : parts) {
      const auto drawn = textIn(body.slot, part);
      ASSERT_TRUE(drawn) << part;
      EXPECT_EQ(drawn->font, body.font);
      EXPECT_EQ(drawn->y, top);
      EXPECT_EQ(drawn->x, resultMid - t.fake.measureText(body.font, part).w / 2);
      EXPECT_EQ(drawn->front, TextGreen);
      EXPECT_EQ(drawn->back, PanelBeige);
      EXPECT_EQ(drawn->mode, TextMode::Opaque);
    }
  }
}

}  // namespace
}  // namespace tilvora
