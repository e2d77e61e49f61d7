// sdl_frame_test.cpp -- frames drawn only where they changed: the areas two lists of draws differ
// in, frames that look the same not presented, draws keeping the pixels of their moment, and
// partial frames compared pixel for pixel with whole ones by the redraw check.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl_platform.h"
#include "support/sdl_dummy.h"

namespace tilvora {
namespace {

ScreenDraw drawAt(std::uint64_t pixels, int x, int y, int w = 10, int h = 10, Uint8 opacity = 255) {
  ScreenDraw d;
  d.pixels = pixels;
  d.from = {0, 0, w, h};
  d.to = {x, y, w, h};
  d.opacity = opacity;
  return d;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); }

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ChangedAreas, CoverWhatDiffersBetweenTwoLists) {
  const ScreenDraw back = drawAt(1, 0, 0, 100, 100);
  struct Case {
    const char* name;
    std::vector<ScreenDraw> before, after;
    std::vector<SDL_Rect> areas;
  };
  const std::vector<Case> cases = {
      {"the same list", {back, drawAt(2, 5, 5)}, {back, drawAt(2, 5, 5)}, {}},
      {"a draw moved far",
       {back, drawAt(2, 0, 0)},
       {back, drawAt(2, 50, 50)},
       {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      {"a draw moved a little: one area",
       {back, drawAt(2, 0, 0)},
       {back, drawAt(2, 4, 3)},
       {{0, 0, 14, 13}}},
      {"a draw added at the end", {back}, {back, drawAt(2, 20, 30)}, {{20, 30, 10, 10}}},
      {"a draw gone from the middle",
       {back, drawAt(2, 0, 0), drawAt(3, 40, 40), drawAt(4, 80, 80)},
       {back, drawAt(2, 0, 0), drawAt(4, 80, 80)},
       {{40, 40, 10, 10}}},
      {"new pixels in the same place",
       {back, drawAt(2, 30, 30)},
       {back, drawAt(5, 30, 30)},
       {{30, 30, 10, 10}}},
      {"another opacity",
       {back, drawAt(2, 30, 30, 10, 10, 255)},
       {back, drawAt(2, 30, 30, 10, 10, 128)},
       {{30, 30, 10, 10}}},
      {"two draws swapped over each other",
       {back, drawAt(2, 0, 0), drawAt(3, 5, 5)},
       {back, drawAt(3, 5, 5), drawAt(2, 0, 0)},
       {{0, 0, 15, 15}}},
      {"partly off the screen", {back}, {back, drawAt(2, 95, -5)}, {{95, 0, 5, 5}}},
      {"wholly off the screen", {back}, {back, drawAt(2, 200, 200)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SDL_Rect> got = changedAreas(c.before, c.after, 100, 100);
    ASSERT_EQ(got.size(), c.areas.size());
    for (const SDL_Rect& want : c.areas) {
      bool found = false;
      for (const SDL_Rect& r : got) found = found || sameRect(r, want);
      EXPECT_TRUE(found) << want.x << "," << want.y << " " << want.w << "x" << want.h;
    }
  }
}

TEST(ChangedAreas, ManyScatteredChangesBecomeOneArea) {
  std::vector<ScreenDraw> before, after;
  for (int i = 0; i < 20; ++i) {
    before.push_back(drawAt(1, i * 30, (i % 5) * 30));
    after.push_back(drawAt(2, i * 30, (i % 5) * 30));
  }
  const std::vector<SDL_Rect> got = changedAreas(before, after, 1000, 1000);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(sameRect(got[0], {0, 0, 580, 130}));
}

class SdlFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useSdlDummy();
    test::useSoftwareRenderer();
    test::startRedrawCheck();
    ASSERT_TRUE(p.video().initSprites()) << SDL_GetError();
  }
  void TearDown() override {
    p.shutdown();
    test::stopRedrawCheck();
  }

  void open(int w, int h) {
    ASSERT_TRUE(p.video().openScreen(ScreenMode::Windowed, w, h, "Tilvora frames"))
        << SDL_GetError();
    ASSERT_EQ(p.video().rendererName(), "software");
  }

  // A sprite of w x h whose every 4 x 4 block has its own colour and opacity, so that zooming
  // and blending show every difference.
  void makePattern(SpriteId id, int w, int h, int seed) {
    ASSERT_TRUE(p.pictures().createSprite(id, w, h));
    for (int y = 0; y < h; y += 4) {
      for (int x = 0; x < w; x += 4) {
        const unsigned v = static_cast<unsigned>(x * 7 + y * 13 + seed * 31);
        p.pictures().fillSprite(id, {x, y, 4, 4},
                                rgba(v % 256, (v * 3) % 256, (v * 5) % 256, 96 + v % 160));
      }
    }
  }

  Colour colourAt(int x, int y) {
    std::optional<Pixels> shot = p.video().grabScreen();
    EXPECT_TRUE(shot);
    if (!shot) return 0;
    const std::uint8_t* px = &shot->rgba[static_cast<std::size_t>((y * shot->width + x) * 4)];
    return rgb(px[0], px[1], px[2]);
  }

  SdlPlatform p;
};

// Everything the game's screens do between frames: a zoomed background, tiles zoomed and moving,
// a fade, a time bar clipped and zoomed shorter every frame, a pointer, a dialog appearing and
// going, a sprite drawn into between frames, a copy drawn into, two draws changing places.
TEST_F(SdlFrameTest, PartialFramesGiveTheWholeFramesPixelsAtSeveralSizes) {
  enum : SpriteId { Back = 1, Tile, Fade, Bar, Pointer, Dialog, Copy };
  for (auto [w, h] : {std::pair{320, 200}, std::pair{640, 480}, std::pair{333, 577}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    open(w, h);
    makePattern(Back, 64, 40, 1);
    ASSERT_TRUE(p.pictures().createSprite(Back + 100, 64, 40));
    p.pictures().fillSprite(Back + 100, {0, 0, 64, 40},
                            rgb(20, 40, 60));  // opaque under the pattern
    makePattern(Tile, 24, 24, 2);
    makePattern(Fade, 40, 16, 3);
    makePattern(Bar, 60, 8, 4);
    makePattern(Pointer, 8, 12, 5);
    makePattern(Dialog, 50, 30, 6);
    p.pictures().zoomSprite(Back, w, h);
    p.pictures().zoomSprite(Back + 100, w, h);
    p.pictures().zoomSprite(Tile, 37, 37);
    p.pictures().zoomSprite(Dialog, w / 2, h / 3);
    for (int f = 0; f < 40; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      p.video().drawSprite(Back + 100, 0, 0, DrawMode::Opaque);
      p.video().drawSprite(Back, 0, 0, DrawMode::Alpha);
      for (int t = 0; t < 4; ++t)
        p.video().drawSprite(Tile, 10 + t * 45 + (f % 7), 20 + f, DrawMode::Alpha);
      p.video().drawSprite(Fade, w / 3, h / 2, DrawMode::Alpha, 255 - f * 6);
      const int left = 60 - f * 60 / 40;
      p.pictures().clipSprite(Bar, {60 - left, 0, left, 8});
      p.pictures().zoomSprite(Bar, left * w / 70, 9);
      p.video().drawSprite(Bar, 3, h - 12, DrawMode::Opaque);
      if (f % 10 >= 5) p.video().drawSprite(Dialog, w / 4, h / 3, DrawMode::Alpha);
      if (f == 12) p.pictures().fillSprite(Tile, {0, 0, 12, 12}, rgb(250, 10, 10));
      if (f == 20) {
        ASSERT_TRUE(p.pictures().copySprite(Copy, Dialog));
        p.pictures().fillSprite(Copy, {5, 5, 20, 10}, rgba(0, 250, 0, 200));
      }
      if (f >= 20) p.video().drawSprite(Copy, w / 5 + f, h / 5, DrawMode::Alpha);
      if (f % 2) {
        p.video().drawSprite(Fade, 5, 5, DrawMode::Alpha);
        p.video().drawSprite(Tile, 8, 8, DrawMode::Opaque);
      } else {
        p.video().drawSprite(Tile, 8, 8, DrawMode::Opaque);
        p.video().drawSprite(Fade, 5, 5, DrawMode::Alpha);
      }
      if (f < 30) p.video().drawSprite(Pointer, (f * 37) % w, (f * 23) % h, DrawMode::Alpha);
      p.video().present();
    }
    p.video().closeScreen();
    EXPECT_EQ(p.video().redrawMismatches(), 0u);
  }
  EXPECT_GE(p.video().redrawChecks(), 120u);
}

// The check can fail: a half-clear sprite drawn over nothing darkens a whole frame again each
// time, but a partial frame that saw no change leaves it as it was.
TEST_F(SdlFrameTest, TheCheckTellsAFrameThatDiffersFromTheWholeOne) {
  open(100, 80);
  ASSERT_TRUE(p.pictures().createSprite(1, 20, 20));
  p.pictures().fillSprite(1, {0, 0, 20, 20}, rgba(250, 250, 250, 100));
  for (int f = 0; f < 3; ++f) {
    p.video().drawSprite(1, 10, 10, DrawMode::Alpha);
    p.video().present();
  }
  EXPECT_GT(p.video().redrawMismatches(), 0u);
}

TEST_F(SdlFrameTest, OnlyFramesThatLookDifferentArePresented) {
  setenv("TILVORA_REDRAW", "partial", 1);
  open(120, 90);
  ASSERT_TRUE(p.pictures().createSprite(1, 120, 90));
  p.pictures().fillSprite(1, {0, 0, 120, 90}, rgb(10, 20, 30));
  ASSERT_TRUE(p.pictures().createSprite(2, 10, 10));
  p.pictures().fillSprite(2, {0, 0, 10, 10}, rgb(200, 100, 0));
  auto frame = [this](int x, int opacity) {
    p.video().drawSprite(1, 0, 0, DrawMode::Opaque);
    p.video().drawSprite(2, x, 5, DrawMode::Alpha, opacity);
    p.video().present();
    return p.video().framesPresented();
  };
  const std::uint64_t first = frame(5, 255);
  EXPECT_EQ(frame(5, 255), first) << "the same frame again";
  EXPECT_EQ(frame(5, 255), first);
  p.video().present();  // nothing drawn at all
  EXPECT_EQ(p.video().framesPresented(), first);
  EXPECT_EQ(frame(6, 255), first + 1) << "moved";
  EXPECT_EQ(frame(6, 200), first + 2) << "faded";
  p.pictures().fillSprite(2, {0, 0, 5, 5}, rgb(0, 0, 0));
  EXPECT_EQ(frame(6, 200), first + 3) << "drawn into";
  EXPECT_EQ(colourAt(60, 60), rgb(10, 20, 30));
}

// A draw shows the pixels its sprite had when it was drawn, even when the sprite is drawn into,
// copied over or freed before the frame is presented.
TEST_F(SdlFrameTest, ADrawKeepsThePixelsOfItsMoment) {
  open(100, 40);
  ASSERT_TRUE(p.pictures().createSprite(1, 100, 40));
  p.pictures().fillSprite(1, {0, 0, 100, 40}, rgb(0, 0, 255));
  p.video().drawSprite(1, 0, 0, DrawMode::Opaque);
  ASSERT_TRUE(p.pictures().createSprite(2, 10, 10));
  p.pictures().fillSprite(2, {0, 0, 10, 10}, rgb(255, 0, 0));
  p.video().drawSprite(2, 0, 0, DrawMode::Opaque);
  p.pictures().fillSprite(2, {0, 0, 10, 10}, rgb(0, 255, 0));
  p.video().drawSprite(2, 20, 0, DrawMode::Opaque);
  ASSERT_TRUE(p.pictures().copySprite(3, 2));
  p.pictures().fillSprite(3, {0, 0, 10, 10}, rgb(255, 255, 0));
  p.video().drawSprite(3, 40, 0, DrawMode::Opaque);
  p.video().drawSprite(2, 60, 0, DrawMode::Opaque);  // the copy's paint did not reach its source
  p.pictures().freeSprite(3);
  EXPECT_EQ(colourAt(5, 5), rgb(255, 0, 0));
  EXPECT_EQ(colourAt(25, 5), rgb(0, 255, 0));
  EXPECT_EQ(colourAt(45, 5), rgb(255, 255, 0));
  EXPECT_EQ(colourAt(65, 5), rgb(0, 255, 0));
  // Drawn on after the screenshot: the rest of the frame goes on top.
  p.video().drawSprite(2, 80, 0, DrawMode::Opaque);
  p.video().present();
  EXPECT_EQ(colourAt(85, 5), rgb(0, 255, 0));
  EXPECT_EQ(colourAt(5, 5), rgb(255, 0, 0));
  EXPECT_EQ(p.video().redrawMismatches(), 0u);
}

// Sprites that can be made again let go of their pixels when no frame used them for a while, and
// come back the same: pictures from their file, sheets with their fills and texts, copies, copies
// of copies drawn into, and a copy made while its source held no pixels.
TEST_F(SdlFrameTest, PicturesLetGoComeBackWithTheSamePixels) {
  open(400, 300);
  const auto assets = std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets";
  const auto font =
      std::filesystem::path(TILVORA_SOURCE_DIR) / "data/font/titan-one-latin-400-normal.woff2";
  ASSERT_TRUE(p.pictures().installFont(readFile(font)));
  ASSERT_TRUE(p.pictures().createFont(1, 30));
  const std::vector<std::uint8_t> button = readFile(assets / "button.png");
  const std::vector<std::uint8_t> back = readFile(assets / "back.png");
  ASSERT_TRUE(p.pictures().loadSprite(1, button, true));
  ASSERT_TRUE(p.pictures().loadSprite(2, back, false));
  ASSERT_TRUE(p.pictures().createSprite(3, 200, 60));
  p.pictures().fillSprite(3, {0, 0, 200, 60}, rgb(0, 0, 0));
  p.pictures().fillSprite(3, {10, 10, 50, 30}, rgba(200, 150, 20, 180));
  p.pictures().drawText(3, 1, 70, 5, "Tilvora", rgb(250, 250, 250), 0, TextMode::Blend);
  ASSERT_TRUE(p.pictures().copySprite(4, 1));
  p.pictures().drawText(4, 1, 20, 20, "START", rgb(255, 255, 255), rgb(0, 90, 90),
                        TextMode::Opaque);
  ASSERT_TRUE(p.pictures().copySprite(5, 4));
  p.pictures().fillSprite(5, {0, 0, 40, 40}, rgb(10, 200, 10));
  p.pictures().zoomSprite(2, 90, 90);
  ASSERT_TRUE(p.pictures().createSprite(9, 40, 30));
  p.pictures().fillSprite(9, {0, 0, 40, 30}, rgb(40, 50, 60));
  p.pictures().zoomSprite(9, 400, 300);
  auto frame = [this] {
    p.video().drawSprite(9, 0, 0, DrawMode::Opaque);
    p.video().drawSprite(3, 0, 0, DrawMode::Alpha);
    p.video().drawSprite(4, 0, 70, DrawMode::Alpha);
    p.video().drawSprite(5, 0, 190, DrawMode::Opaque, 200);
    p.video().drawSprite(2, 300, 0, DrawMode::Alpha);
    p.video().drawSprite(1, 250, 150, DrawMode::Alpha);
  };
  frame();
  std::optional<Pixels> before = p.video().grabScreen();
  ASSERT_TRUE(before);
  p.video().present();
  EXPECT_EQ(p.pictures().picturesHeld(), 6u);

  // Nothing drawn for a while: the pixels go, and a copy made now waits for them too.
  for (int f = 0; f < 200; ++f) p.video().present();
  EXPECT_EQ(p.pictures().picturesHeld(), 0u);
  ASSERT_TRUE(p.pictures().copySprite(6, 1));
  p.pictures().drawText(6, 1, 20, 20, "QUIT", rgb(255, 255, 255), 0, TextMode::Blend);
  EXPECT_EQ(p.pictures().picturesHeld(), 0u);
  EXPECT_EQ(p.pictures().spriteSize(6), p.pictures().spriteSize(1));

  // Another frame over all of it, then the first again, from pixels made anew.
  ASSERT_TRUE(p.pictures().createSprite(7, 400, 300));
  p.pictures().fillSprite(7, {0, 0, 400, 300}, rgb(1, 2, 3));
  p.video().drawSprite(7, 0, 0, DrawMode::Opaque);
  p.video().present();
  frame();
  std::optional<Pixels> after = p.video().grabScreen();
  ASSERT_TRUE(after);
  EXPECT_TRUE(before->rgba == after->rgba);

  // The copy made while its source held nothing looks like one made from held pixels.
  ASSERT_TRUE(p.pictures().copySprite(8, 1));
  p.pictures().drawText(8, 1, 20, 20, "QUIT", rgb(255, 255, 255), 0, TextMode::Blend);
  p.video().drawSprite(7, 0, 0, DrawMode::Opaque);
  p.video().drawSprite(6, 0, 0, DrawMode::Alpha);
  p.video().drawSprite(8, 0, 150, DrawMode::Alpha);
  std::optional<Pixels> copies = p.video().grabScreen();
  ASSERT_TRUE(copies);
  const Size size = p.pictures().spriteSize(6);
  const auto row = static_cast<std::size_t>(copies->width) * 4;
  for (i64 y = 0; y < size.h; ++y) {
    const auto* a = &copies->rgba[static_cast<std::size_t>(y) * row];
    const auto* b = &copies->rgba[static_cast<std::size_t>(y + 150) * row];
    ASSERT_TRUE(std::equal(a, a + size.w * 4, b)) << "row " << y;
  }
  p.video().present();
  EXPECT_EQ(p.video().redrawMismatches(), 0u);
}

// Sheets asked for ahead that no helper thread can make (a fill and a text) are made in the
// frame, one a frame and only in a frame that made nothing of its own, and then kept while they
// are asked for.
TEST_F(SdlFrameTest, SheetsAskedForAheadAreMadeOneAFrameInFramesWithNothingElseToMake) {
  open(200, 100);
  for (const int id : {1, 2, 3}) {
    ASSERT_TRUE(p.pictures().createSprite(id, 50, 40));
    p.pictures().fillSprite(id, {0, 0, 50, 40}, rgb(static_cast<unsigned>(10 * id), 20, 30));
  }
  auto held = [this] { return p.pictures().picturesHeld(); };
  auto ask = [this] {
    p.pictures().prepareSprite(2);
    p.pictures().prepareSprite(3);
  };
  p.video().drawSprite(1, 0, 0, DrawMode::Opaque);  // made in this frame: nothing ahead
  ask();
  EXPECT_EQ(held(), 1u);
  p.video().present();
  p.video().drawSprite(1, 0, 0, DrawMode::Opaque);  // held already: one made ahead
  ask();
  EXPECT_EQ(held(), 2u);
  p.video().present();
  ask();
  EXPECT_EQ(held(), 3u);
  for (int f = 0; f < 200; ++f) {  // asked for, kept though not drawn; the first one goes
    ask();
    p.video().present();
  }
  EXPECT_EQ(held(), 2u);
  for (int f = 0; f < 200; ++f) p.video().present();  // asked for no more: they go too
  EXPECT_EQ(held(), 0u);
}

// The backgrounds as the catalogue makes them: a picture stretched to the screen's width, one
// resting on the bottom edge of a screen-sized sheet (its top cut off) and one hanging from the
// top with its bottom row carried down. Their pixels are made when first drawn, let go when no
// frame used them for a while, and made again, in the frame or ahead on a helper thread: each time
// exactly SDL's stretch of the picture.
TEST_F(SdlFrameTest, ABackgroundLetGoComesBackPixelForPixel) {
  constexpr int W = 400, H = 300;
  open(W, H);
  const auto assets = std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets";
  struct Background {
    const char* file;
    SpriteId slot;
    bool bottomAligned;
  };
  for (const Background& bg :
       {Background{"menuback.png", 4, true}, Background{"ingame_16x9.png", 7, false}}) {
    SCOPED_TRACE(bg.file);
    const std::vector<std::uint8_t> png = readFile(assets / bg.file);
    ASSERT_TRUE(p.pictures().decodeImage(1, png));
    const Size own = p.pictures().imageSize(1);
    const i64 h = own.h * W / own.w;
    p.pictures().resizeImage(1, W, h);
    ASSERT_EQ(p.pictures().imageSize(1), (Size{W, h}));
    i64 top = 0;
    if (bg.bottomAligned) {
      ASSERT_TRUE(p.pictures().createSprite(bg.slot, W, H));
      top = H - h;
    } else {
      p.pictures().extendImageDown(1, H);
      ASSERT_TRUE(p.pictures().createSprite(bg.slot, W, std::max<i64>(h, H)));
    }
    p.pictures().drawImageIntoSprite(bg.slot, 1, 0, top);
    p.pictures().freeImage(1);
    EXPECT_EQ(p.pictures().picturesHeld(), 0u) << "nothing is made before it is drawn";

    // What SDL makes of the picture, placed as the sheet places it.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* decoded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_TRUE(decoded);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* stretched =
        SDL_CreateRGBSurfaceWithFormat(0, W, static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(SDL_SoftStretchLinear(argb, nullptr, stretched, nullptr), 0);
    auto wanted = [&](int x, int y) {
      const int row = std::clamp(static_cast<int>(y - top), 0, static_cast<int>(h) - 1);
      const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(stretched->pixels) + row * stretched->pitch)[x];
      return std::array<int, 3>{static_cast<int>((v >> 16) & 0xFF),
                                static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    };

    // Twice drawn and let go; then made ahead on a helper thread, as for a screen one step away,
    // drawn, and held for as long as it is asked for ahead.
    std::optional<Pixels> shots[3];
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      const bool ahead = round == 2;
      if (ahead) p.pictures().prepareSprite(bg.slot);
      p.video().drawSprite(bg.slot, 0, 0, DrawMode::Opaque);
      shots[round] = p.video().grabScreen();
      ASSERT_TRUE(shots[round]);
      p.video().present();
      EXPECT_EQ(p.pictures().picturesHeld(), 1u);
      for (int f = 0; f < 200; ++f) {  // two seconds and more without it
        if (ahead) p.pictures().prepareSprite(bg.slot);
        p.video().present();
      }
      EXPECT_EQ(p.pictures().picturesHeld(), ahead ? 1u : 0u);
    }
    EXPECT_TRUE(shots[0]->rgba == shots[1]->rgba) << "made again, the pixels differ";
    EXPECT_TRUE(shots[0]->rgba == shots[2]->rgba) << "made ahead, the pixels differ";

    // Made ahead while nothing draws it: taken once made, the same pixels again.
    for (int f = 0; f < 200; ++f) p.video().present();
    ASSERT_EQ(p.pictures().picturesHeld(), 0u);
    for (int f = 0; f < 100000 && p.pictures().picturesHeld() == 0; ++f) {
      p.pictures().prepareSprite(bg.slot);
      SDL_Delay(1);
    }
    EXPECT_EQ(p.pictures().picturesHeld(), 1u) << "made ahead, never taken";
    p.video().drawSprite(bg.slot, 0, 0, DrawMode::Opaque);
    std::optional<Pixels> taken = p.video().grabScreen();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(shots[0]->rgba == taken->rgba) << "taken from the helper, the pixels differ";
    p.video().present();

    // Asked for ahead no more (the player went elsewhere): kept when the next frame draws it
    // first, let go before another picture is made when it does not.
    for (const bool drawnFirst : {true, false}) {
      SCOPED_TRACE(drawnFirst ? "drawn first" : "not drawn");
      for (int f = 0; f < 200; ++f) {
        p.pictures().prepareSprite(bg.slot);
        p.video().present();
      }
      ASSERT_EQ(p.pictures().picturesHeld(), 1u);
      p.pictures().unprepareSprite(bg.slot);
      p.video().present();
      if (drawnFirst) p.video().drawSprite(bg.slot, 0, 0, DrawMode::Opaque);
      ASSERT_TRUE(p.pictures().createSprite(20, 10, 10));
      p.pictures().fillSprite(20, {0, 0, 10, 10}, rgb(9, 9, 9));
      p.video().drawSprite(20, 0, 0, DrawMode::Opaque);  // its pixels are made now
      EXPECT_EQ(p.pictures().picturesHeld(), drawnFirst ? 2u : 1u);
      p.video().present();
      p.pictures().freeSprite(20);
    }
    int differing = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const std::uint8_t* got = &shots[0]->rgba[static_cast<std::size_t>((y * W + x) * 4)];
        const std::array<int, 3> want = wanted(x, y);
        if ((got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) && differing++ < 3)
          ADD_FAILURE() << "(" << x << ", " << y << ") differs from SDL's stretch";
      }
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(stretched);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(decoded);
    p.pictures().freeSprite(bg.slot);
  }
}

}  // namespace
}  // namespace tilvora
