// layout_test.cpp -- aspect classes, layout values and per-class pictures; then the whole game
// on screens of shapes that have pictures of their own and shapes that have none.
#include "display/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/screen_setup.h"
#include "fake/test_game.h"
#include "ui/level_select_screen.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"

namespace tilvora {
namespace {

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2, and negative values mirror the
// positive ones. Values off the tie round as usual: 763 / 5.5 is about 138.73 and gives 139.
TEST(Layout, NearestRoundsHalvesToEven) {
  const struct {
    double v;
    std::int64_t expected;
  } cases[] = {{0.5, 0},         {1.5, 2},    {2.5, 2},    {-0.5, 0},      {-1.5, -2},
               {-2.5, -2},       {2.4999, 2}, {2.5001, 3}, {1843.2, 1843}, {1229.6, 1230},
               {763 / 5.5, 139}, {-7.2, -7},  {-7.7, -8}};
  for (const auto& c : cases) {
    EXPECT_EQ(nearest(c.v), c.expected) << c.v;
  }
}

// Sizes that are not exactly of a shape still fall into its class through the rounded text: 1366 /
// 768 is about 1.7786, text 1.78, and 1360 / 768 is about 1.7708, text 1.77, and both count as
// 16:9. A height of 0 gives an empty text and the custom class instead of a division.
TEST(Layout, AspectClassesFollowTheTwoDecimalText) {
  const struct {
    std::int64_t w, h;
    const char* text;
    int cls;
  } cases[] = {
      {1920, 1080, "1.78", Ratio16x9}, {1366, 768, "1.78", Ratio16x9},
      {1360, 768, "1.77", Ratio16x9},  {1280, 1024, "1.25", Ratio5x4},
      {1024, 768, "1.33", Ratio4x3},   {1600, 1200, "1.33", Ratio4x3},
      {1440, 900, "1.60", Ratio16x10}, {1920, 1200, "1.60", Ratio16x10},
      {2560, 1080, "2.37", Ratio21x9}, {3440, 1440, "2.39", Ratio21x9},
      {4096, 2160, "1.90", Ratio17x9}, {1024, 600, "1.71", RatioCustom},
      {1440, 960, "1.50", Ratio3x2},   {2048, 1080, "1.90", Ratio17x9},
      {9, 8, "1.12", RatioCustom},  // 1.125 exactly: printf rounds the tie to even
      {800, 0, "", RatioCustom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(ratioText(c.w, c.h), c.text);
    EXPECT_EQ(classifyAspect(c.w, c.h), c.cls);
  }
}

// The expected numbers hang together: pauseRight and pauseBottom lie one guiUnit beyond pauseX and
// pauseY (1843 + 64 = 1907, 32 + 64 = 96), and the time bar is centred, (1920 - 681) / 2 = 619.5,
// with the tie going to the even 620.
TEST(Layout, WorkedValuesAt1920x1080) {
  const Layout l = computeLayout(1920, 1080);
  EXPECT_EQ(l.screenWidth, 1920);
  EXPECT_EQ(l.screenHeight, 1080);
  EXPECT_EQ(l.aspectRatio, Ratio16x9);
  EXPECT_EQ(l.guiUnit, 64);
  EXPECT_EQ(l.pauseX, 1843);
  EXPECT_EQ(l.pauseY, 32);
  EXPECT_EQ(l.pauseRight, 1907);
  EXPECT_EQ(l.pauseBottom, 96);
  EXPECT_EQ(l.levelButtonWidth, 80);
  EXPECT_EQ(l.levelButtonHeight, 68);
  EXPECT_EQ(l.timeBarWidth, 681);
  EXPECT_EQ(l.barX, 620);
  EXPECT_EQ(l.barY, 32);
  EXPECT_EQ(l.clockX, 588);
  EXPECT_EQ(l.clockY, 32);
  EXPECT_EQ(l.splashStep, 43);
  EXPECT_EQ(l.tileSize, 138);
  EXPECT_EQ(l.tileGap, 13);
  EXPECT_EQ(l.boardCentreX, 960);
  EXPECT_EQ(l.boardCentreY, 567);
  EXPECT_EQ(l.designHeight, 1536.0f);
}

TEST(Layout, WorkedValuesAt1280x720) {
  const Layout l = computeLayout(1280, 720);
  EXPECT_EQ(l.aspectRatio, Ratio16x9);
  EXPECT_EQ(l.guiUnit, 42);
  EXPECT_EQ(l.pauseX, 1230);
  EXPECT_EQ(l.splashStep, 28);
  EXPECT_EQ(l.levelButtonWidth, 53);
  EXPECT_EQ(l.levelButtonHeight, 45);
  EXPECT_EQ(l.timeBarWidth, 446);
  EXPECT_EQ(l.barX, 417);
  EXPECT_EQ(l.clockX, 396);
  EXPECT_EQ(l.tileSize, 92);
  EXPECT_EQ(l.tileGap, 9);
  EXPECT_EQ(l.boardCentreX, 640);
  EXPECT_EQ(l.boardCentreY, 378);
  EXPECT_EQ(l.designHeight, 1024.0f);
}

TEST(Layout, BoardGeometryPerClass) {
  const struct {
    std::int64_t w, h;
    int cls;
    std::int64_t tile, gap, cx, cy;
  } cases[] = {
      {1440, 960, Ratio3x2, 120, 12, 720, 498},
      {1024, 768, Ratio4x3, 84, 8, 512, 397},
      {1280, 1024, Ratio5x4, 108, 10, 640, 528},
      {1920, 1200, Ratio16x10, 160, 16, 960, 624},
      {3840, 2160, Ratio16x9, 276, 27, 1920, 1135},
      // No board of their own: laid out like 16:9 on the same height, in a 16:9 area centred on
      // the screen (the centre is the board's on the screen).
      {4096, 2160, Ratio17x9, 276, 27, 2048, 1135},
      {2560, 1080, Ratio21x9, 138, 13, 1280, 567},
      {1024, 600, RatioCustom, 76, 7, 512, 315},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Layout l = computeLayout(c.w, c.h);
    EXPECT_EQ(l.aspectRatio, c.cls);
    EXPECT_EQ(l.tileSize, c.tile);
    EXPECT_EQ(l.tileGap, c.gap);
    EXPECT_EQ(l.area.x + l.boardCentreX, c.cx);
    EXPECT_EQ(l.area.y + l.boardCentreY, c.cy);
  }
}

// Guards the table of window sizes: a new entry must match its own text, be of the 16:9 class and
// give an even tile, so that half a tile is a whole number of pixels.
TEST(Layout, EveryWindowSizeIs16x9WithAnEvenTile) {
  for (const ResolutionEntry& r : ResolutionList) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(std::to_string(r.width) + "x" + std::to_string(r.height), r.text);
    const Layout l = computeLayout(r.width, r.height);
    EXPECT_EQ(l.aspectRatio, Ratio16x9);
    EXPECT_GT(l.tileSize, 0);
    EXPECT_EQ(l.tileSize % 2, 0);
  }
}

// Picture and label are chosen separately. 17:9 has a splash of its own but borrows the 16:9 play
// picture and then logs no label for it; 21:9 borrows both pictures without labels; custom borrows
// both and is still labelled.
TEST(Layout, PicturesAndLabelsPerClass) {
  const struct {
    int cls;
    const char* splash;
    const char* ingame;
    const char* splashLabel;
    const char* ingameLabel;
  } cases[] = {
      {Ratio3x2, "bgs_3x2.png", "ingame_3x2.png", "AspectRatio:  3:2", "AspectRatio:  3:2"},
      {Ratio4x3, "bgs_4x3.png", "ingame_4x3.png", "AspectRatio:  4:3", "AspectRatio:  4:3"},
      {Ratio5x4, "bgs_5x4.png", "ingame_5x4.png", "AspectRatio:  5:4", "AspectRatio:  5:4"},
      {Ratio16x9, "bgs_16x9.png", "ingame_16x9.png", "AspectRatio:  16:9", "AspectRatio:  16:9"},
      {Ratio16x10, "bgs_16x10.png", "ingame_16x10.png", "AspectRatio:  16:10",
       "AspectRatio:  16:10"},
      {Ratio17x9, "bgs_17x9.png", "ingame_16x9.png", "AspectRatio:  17:9", ""},
      {Ratio21x9, "bgs_16x9.png", "ingame_16x9.png", "", ""},
      {RatioCustom, "bgs_16x9.png", "ingame_16x9.png", "AspectRatio:  custom",
       "AspectRatio:  custom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(splashPictureName(c.cls), c.splash);
    EXPECT_STREQ(ingamePictureName(c.cls), c.ingame);
    EXPECT_EQ(splashLabelLine(c.cls), c.splashLabel);
    EXPECT_EQ(ingameLabelLine(c.cls), c.ingameLabel);
  }
  EXPECT_EQ(aspectLabelLine(Ratio17x9), "AspectRatio:  17:9");
  EXPECT_EQ(aspectLabelLine(Ratio21x9), "");
}

// The frame's first draw is the background, opaque from the screen's corner, as wide as the
// screen and at least as tall (exactly as tall where `exactHeight`).
void expectBackgroundFirst(const TestGame& t, SpriteId background, Size screen, bool exactHeight) {
  ASSERT_FALSE(t.fake.draws.empty());
  const DrawCall& first = t.fake.draws.front();
  EXPECT_EQ(first.sprite, background);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(first.mode, DrawMode::Opaque);
  if (exactHeight) {
    EXPECT_EQ(first.zoom, screen);
  } else {
    EXPECT_EQ(first.zoom.w, screen.w);
    EXPECT_GE(first.zoom.h, screen.h);
  }
}

// The splash and the play screen start with their background at the top edge, drawn opaque over
// the whole screen; on screens taller than the picture its bottom row reaches down to the bottom
// edge, so nothing of an earlier frame (or of the pointer) stays below it.
TEST(Layout, TopAlignedBackgroundsCoverTallScreensToTheBottom) {
  const Size sizes[] = {{1280, 768},  {1024, 600},  {1600, 1024}, {1360, 768},
                        {1920, 1080}, {1366, 1024}, {1280, 1024}};
  for (const Size screen : sizes) {
    SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
    TestGameOptions o;
    o.monitorWidth = screen.w;
    o.monitorHeight = screen.h;
    TestGame t(o);
    ASSERT_TRUE(t.start());
    t.frame();
    ASSERT_EQ(t.game.screen.state, ScreenState::Splash);
    const auto covers = [&](SpriteId background) {
      expectBackgroundFirst(t, background, screen, false);
    };
    covers(slot::Splash);
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    setUpLevel(t.game, 1, true);
    ASSERT_TRUE(t.runUntil(ScreenState::Playing));
    covers(slot::PlayBackground);
  }
}

// One screen each of the 21:9, 17:9 and custom classes, which borrow at least one picture from
// 16:9. Start-up must still succeed and lay out a usable tile.
TEST(Layout, ScreenShapesWithoutPicturesOfTheirOwnStillPlay) {
  for (auto [w, h] : {std::pair<i64, i64>{2560, 1080}, {4096, 2160}, {1024, 600}}) {
    TestGameOptions o;
    o.monitorWidth = w;
    o.monitorHeight = h;
    TestGame t(o);
    ASSERT_TRUE(t.start()) << w << "x" << h;
    EXPECT_GT(t.game.layout.tileSize, 0) << w << "x" << h;
    EXPECT_TRUE(t.fake.spriteExists(7)) << w << "x" << h;
  }
}

TEST(Layout, ShapesWithoutPicturesOfTheirOwnPlayInTheLargestDesignedAreaCentred) {
  const struct {
    i64 w, h;
    ScreenArea area;
    int areaClass;
  } cases[] = {
      // Wider than 16:9: a 16:9 area across the full height.
      {2560, 1080, {320, 0, 1920, 1080}, Ratio16x9},
      {3440, 1440, {440, 0, 2560, 1440}, Ratio16x9},
      {4096, 2160, {128, 0, 3840, 2160}, Ratio16x9},
      {5120, 1440, {1280, 0, 2560, 1440}, Ratio16x9},
      // Between 16:10 and 16:9 the 16:9 rules on the whole screen stay whole.
      {1024, 600, {0, 0, 1024, 600}, Ratio16x9},
      {1280, 768, {0, 0, 1280, 768}, Ratio16x9},
      // Narrower: the nearest designed shape; portrait screens take 5:4.
      {1400, 1000, {33, 0, 1333, 1000}, Ratio4x3},
      {1000, 1000, {0, 100, 1000, 800}, Ratio5x4},
      {1080, 1920, {0, 528, 1080, 864}, Ratio5x4},
      {768, 1366, {0, 376, 768, 614}, Ratio5x4},
      // Designed shapes are their own area, to the pixel.
      {1366, 768, {0, 0, 1366, 768}, Ratio16x9},
      {1920, 1200, {0, 0, 1920, 1200}, Ratio16x10},
      {1280, 1024, {0, 0, 1280, 1024}, Ratio5x4},
      {1440, 960, {0, 0, 1440, 960}, Ratio3x2},
      {1600, 1200, {0, 0, 1600, 1200}, Ratio4x3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Layout l = computeLayout(c.w, c.h);
    EXPECT_EQ(l.area, c.area);
    EXPECT_EQ(l.areaClass, c.areaClass);
    EXPECT_EQ(l.aspectRatio, classifyAspect(c.w, c.h)) << "the screen's own class is logged";
    EXPECT_EQ(l.guiUnit, c.area.w / 30);
    EXPECT_EQ(l.splashStep, c.h / 25) << "the splash slides off the whole screen";
  }
  for (auto [w, h] : {std::pair<i64, i64>{0, 0}, {1, 1}, {3, 1}, {1, 9}, {1 << 20, 1}}) {
    const Layout l = computeLayout(w, h);  // no division by zero, an area on the screen
    EXPECT_GE(l.area.x, 0);
    EXPECT_LE(l.area.x + l.area.w, w);
    EXPECT_LE(l.area.y + l.area.h, h);
  }
}

struct Box {
  i64 left, top, right, bottom;
};

::testing::AssertionResult inside(const Box& inner, const Box& outer) {
  if (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
      inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << inner.left << "," << inner.top << ")-(" << inner.right << "," << inner.bottom
         << ") is not inside (" << outer.left << "," << outer.top << ")-(" << outer.right << ","
         << outer.bottom << ")";
}

// Where a sprite of this frame was drawn on the screen.
std::optional<std::pair<i64, i64>> drawnAt(const FakePlatform& fake, i64 sprite) {
  for (const DrawCall& d : fake.draws)
    if (d.sprite == sprite) return std::pair{d.x, d.y};
  return std::nullopt;
}

// On every shape, wide, tall and designed: each menu button inside the panel and the panel on the
// screen, each level of the map and each tile of level 1 on the screen and inside its frame (the
// play background's cloth); each drawn where the game takes it, and a click at its centre lands
// on it.
TEST(Layout, EveryButtonLevelAndTileIsWholeOnTheScreenAndTakesItsClick) {
  const Size sizes[] = {{2560, 1080}, {3440, 1440}, {4096, 2160}, {1024, 600},
                        {1080, 1920}, {1920, 1080}, {1280, 768},  {1280, 1024}};
  for (const Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    TestGameOptions o;
    o.monitorWidth = size.w;
    o.monitorHeight = size.h;
    for (int k = 0; k < LevelCount; ++k) o.progressFile += "2\n";  // every level finished: all open
    TestGame t(o);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    const Layout& l = t.game.layout;
    const Box screen{0, 0, size.w, size.h};
    const auto onScreen = [&](i64 left, i64 top, i64 right, i64 bottom) {
      return Box{l.area.x + left, l.area.y + top, l.area.x + right, l.area.y + bottom};
    };

    // Every panel (settings, help, credits, quit, the in-game menu, the result dialogs) lies in the
    // area, and every one of its buttons on the panel.
    const Box areaBox = onScreen(0, 0, l.area.w, l.area.h);
    int panels = 0;
    for (int s = 0; s < ScreenStateCount; ++s) {
      const MenuScreen& m = t.game.menus.screens[static_cast<std::size_t>(s)];
      if (m.panel.w == 0) continue;
      SCOPED_TRACE("the panel of screen " + std::to_string(s));
      ++panels;
      const Box box = onScreen(m.panel.x, m.panel.y, m.panel.x + m.panel.w, m.panel.y + m.panel.h);
      EXPECT_TRUE(inside(box, areaBox));
      for (int i = 1; i <= m.buttons.count(); ++i) {
        const Button& b = m.buttons[i];
        EXPECT_TRUE(inside(onScreen(b.left, b.top, b.right, b.bottom), box)) << "button " << i;
      }
    }
    EXPECT_GE(panels, 9);

    const MenuScreen& menu = t.game.menus.of(ScreenState::MainMenu);
    const Box panel = onScreen(menu.panel.x, menu.panel.y, menu.panel.x + menu.panel.w,
                               menu.panel.y + menu.panel.h);
    EXPECT_TRUE(inside(panel, screen));
    const ScreenState opens[] = {ScreenState::LevelSelect, ScreenState::SettingsScreen,
                                 ScreenState::Help, ScreenState::Credits, ScreenState::QuitDialog};
    for (int i = 1; i <= menu.buttons.count(); ++i) {
      SCOPED_TRACE("menu button " + std::to_string(i));
      const Button b = menu.buttons[i];
      const Box box = onScreen(b.left, b.top, b.right, b.bottom);
      EXPECT_TRUE(inside(box, panel));
      t.frame();
      EXPECT_EQ(drawnAt(t.fake, b.sprite), (std::pair{l.area.x + b.x, l.area.y + b.y}));
      t.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      EXPECT_EQ(t.game.screen.state, opens[i - 1]);
      enterMainMenu(t.game);
      t.frame();
    }

    const Box map = onScreen(0, 0, l.area.w, l.area.h);  // the map picture covers the area
    for (int k = 0; k <= LevelCount; ++k) {
      SCOPED_TRACE("level " + std::to_string(k));
      enterLevelSelect(t.game);
      t.frame();
      const LevelButton& b = t.game.levelSelect.records[static_cast<std::size_t>(k)];
      const Box box = onScreen(b.left, b.top, b.right, b.bottom);
      EXPECT_TRUE(inside(box, map));
      EXPECT_TRUE(inside(box, screen));
      t.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      if (k == 0) {
        EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu) << "the back button";
      } else {
        EXPECT_EQ(t.game.screen.state, ScreenState::Dealing);
        EXPECT_EQ(t.game.play.currentLevel, k);
      }
    }

    // The cloth of the play background, as the picture generator draws it on 1920 pixels across:
    // below the header band, 28 pixels in from the picture's edges.
    const Size picture = pictureSizes().at(ingamePictureName(l.areaClass));
    const i64 aw = l.area.w;
    const i64 pictureH = std::min(l.area.h, aw * picture.h / picture.w);
    const Box cloth = onScreen(28 * aw / 1920, aw * 2 / 30 + 24 * aw / 1920, aw - 28 * aw / 1920,
                               pictureH - 28 * aw / 1920);
    const std::size_t tiles = 8;
    for (std::size_t i = 0; i < tiles; ++i) {
      SCOPED_TRACE("tile " + std::to_string(i));
      setUpLevel(t.game, 1, false);
      ASSERT_TRUE(t.runUntil(ScreenState::Playing));
      ASSERT_EQ(t.game.board.tiles.size(), tiles);
      const Tile& tile = t.game.board.tiles[i];
      const Box box = onScreen(tile.x, tile.y, tile.x + l.tileSize, tile.y + l.tileSize);
      EXPECT_TRUE(inside(box, cloth));
      EXPECT_TRUE(inside(box, screen));
      EXPECT_EQ(drawnAt(t.fake, slot::TileBack), (std::pair{l.area.x + t.game.board.tiles[0].x,
                                                            l.area.y + t.game.board.tiles[0].y}));
      t.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      for (std::size_t j = 0; j < tiles; ++j)
        EXPECT_EQ(t.game.board.tiles[j].state, j == i ? TileState::Shown : TileState::Hidden) << j;
    }
  }
}

// Backgrounds reach every edge of the screen: on a screen with a margin around its area they are
// sheets of the screen's size, drawn at its corner, under everything else.
TEST(Layout, BackgroundsCoverTheWholeScreenAroundTheArea) {
  for (const Size size : {Size{3440, 1440}, Size{1080, 1920}, Size{4096, 2160}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    TestGameOptions o;
    o.monitorWidth = size.w;
    o.monitorHeight = size.h;
    TestGame t(o);
    ASSERT_TRUE(t.start());
    t.frame();
    const auto covers = [&](SpriteId background) {
      expectBackgroundFirst(t, background, size, true);
    };
    covers(slot::Splash);
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    t.frame();
    covers(slot::MenuBackground);
    enterLevelSelect(t.game);
    t.frame();
    covers(slot::LevelSelectBackground);
    setUpLevel(t.game, 1, true);
    ASSERT_TRUE(t.runUntil(ScreenState::Playing));
    covers(slot::PlayBackground);
    pauseGame(t.game, false);
    t.frame();
    bool shaded = false;
    for (const DrawCall& d : t.fake.draws)
      if (d.sprite == slot::Shadow) shaded = d.x == 0 && d.y == 0 && d.zoom == size;
    EXPECT_TRUE(shaded) << "the pause shades the whole screen";
  }
}

}  // namespace
}  // namespace tilvora
