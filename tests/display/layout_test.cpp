// layout_test.cpp -- aspect classes, layout values and per-class pictures; then the whole game
// on screens of shapes that have pictures of their own and shapes that have none.
#include "display/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/screen_setup.h"
#include "fake/test_game.h"
#include "ui/play_screen.h"

namespace tilvora {
namespace {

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
    EXPECT_STREQ(splashPictureName(c.cls), c.splash);
    EXPECT_STREQ(ingamePictureName(c.cls), c.ingame);
    EXPECT_EQ(splashLabelLine(c.cls), c.splashLabel);
    EXPECT_EQ(ingameLabelLine(c.cls), c.ingameLabel);
  }
  EXPECT_EQ(aspectLabelLine(Ratio17x9), "AspectRatio:  17:9");
  EXPECT_EQ(aspectLabelLine(Ratio21x9), "");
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
      ASSERT_FALSE(t.fake.draws.empty());
      const DrawCall& first = t.fake.draws.front();
      EXPECT_EQ(first.sprite, background);
      EXPECT_EQ(first.x, 0);
      EXPECT_EQ(first.y, 0);
      EXPECT_EQ(first.mode, DrawMode::Opaque);
      EXPECT_EQ(first.zoom.w, screen.w);
      EXPECT_GE(first.zoom.h, screen.h);
    };
    covers(slot::Splash);
    ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
    setUpLevel(t.game, 1, true);
    ASSERT_TRUE(t.runUntil(ScreenState::Playing));
    covers(slot::PlayBackground);
  }
}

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

}  // namespace
}  // namespace tilvora
