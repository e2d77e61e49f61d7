// sdl_platform_test.cpp -- the SDL platform on SDL's dummy video and audio drivers: sprites drawn
// and read back from the screen, images, text, sound channels, window events and system queries.
#include "platform/sdl_platform.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "assets/manifest.h"
#include "assets/sound_loader.h"
#include "base/log.h"
#include "platform/sdl_helper_threads.h"
#include "platform/sdl_window_icon.h"
#include "support/sdl_dummy.h"

namespace tilvora {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<int, 4>;

// A PNG of the given RGBA pixels (row by row), written by SDL_image into memory.
Bytes pngOf(int w, int h, const std::vector<Rgba>& pixels) {
  // SDL_PIXELFORMAT_RGBA32 keeps the bytes in memory as R, G, B, A on any byte order, so channel c
  // of an Rgba can be written straight to byte c of its pixel.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    // Rows are found by the surface's pitch, not by w * 4, because SDL may pad a row beyond its
    // last pixel.
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      const Rgba& p = pixels[static_cast<std::size_t>(y * w + x)];
      for (std::size_t c = 0; c < 4; ++c)
        row[x * 4 + static_cast<int>(c)] = static_cast<std::uint8_t>(p[c]);
    }
  }
  // The memory stream cannot grow, so the buffer is made larger than the PNG can need here: the
  // raw pixels plus 4096 bytes for headers and chunks. For the 3 x 1 picture used below that is 12
  // + 4096 = 4108 bytes.
  Bytes out(static_cast<std::size_t>(w * h * 4 + 4096));
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
  // The stream's position after saving is the length of the PNG. It has to be read before the
  // stream is closed, which is why IMG_SavePNG_RW is told with its last argument, 0, to leave it
  // open.
  out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

Bytes solidPng(int w, int h, Rgba colour) {
  return pngOf(w, h, std::vector<Rgba>(static_cast<std::size_t>(w * h), colour));
}

// A mono 16-bit WAV of silence-free square wave: the mixer decodes it like the game's Ogg files.
Bytes wavOf(int milliseconds) {
  // All frame arithmetic is in 32 bits: rate times milliseconds stays in range up to about 97
  // seconds. The longest sound made here, 3000 ms, gives 132300 frames, and the shortest, 10 ms,
  // gives 441.
  const std::uint32_t rate = 44100, frames = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
  Bytes b;
  // Writes the low n bytes of v, lowest first, as WAV wants its numbers: 44100 (0xAC44) in four
  // bytes becomes 44 AC 00 00.
  auto put = [&b](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the format chunk, 8
  // of the data chunk's header, and two bytes a frame. The first three make the 36.
  put(36 + frames * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  // Bytes per second, then bytes per frame, then bits per sample. They must agree with each other:
  // one channel of 16 bits is 2 bytes a frame, so 88200 bytes a second.
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(frames * 2, 4);
  // The sample changes sign every 50 frames, between -8192 (0xE000, first) and 8192 (0x2000), so
  // one wave takes 100 frames, which is 441 Hz at this rate.
  for (std::uint32_t i = 0; i < frames; ++i) put((i / 50) % 2 ? 0x2000 : 0xE000, 2);
  return b;
}

// A file that cannot be opened gives an empty vector and no error, so tests that need a built or
// shipped file check that it exists, or that what they load from it is accepted.
Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture for drawing tests. SetUp leaves a windowed 320 x 200 screen with an opaque blue sprite
// drawn over all of it, so blue in a test's reading means that nothing covered that pixel. Tests
// draw on top and read pixels through rgbAt, which works on one cached screenshot. After a read,
// further draws show only once redraw() has been called.
class SdlPlatformTest : public ::testing::Test {
 protected:
  // at() computes its offsets from W, so these must stay the size that SetUp opens the screen
  // with. Tests that open a screen of another size read their own screenshots instead.
  static constexpr int W = 320, H = 200;
  static constexpr Colour Blue = rgb(0, 0, 255);
  // Far above the small slot numbers the tests use, so that a test cannot overwrite the ground by
  // loading a sprite. Tests also copy it when they need an opaque sheet of the screen's size to
  // draw into.
  static constexpr SpriteId Back = 900;

  void SetUp() override {
    // Kept when already set, so the same checks can run by hand on X11 with OpenGL.
    test::useSdlDummy();
    test::useSoftwareRenderer(test::Keep::Set);
    ASSERT_TRUE(p.video().initSprites()) << SDL_GetError();
    ASSERT_TRUE(p.video().openScreen(ScreenMode::Windowed, W, H, "Tilvora test")) << SDL_GetError();
    ASSERT_TRUE(p.pictures().createSprite(Back, W, H));
    p.pictures().fillSprite(Back, {0, 0, W, H}, Blue);
    // Drawn but not presented: the tests' draws join the same frame, and grabScreen reads that
    // frame as it stands.
    p.video().drawSprite(Back, 0, 0, DrawMode::Opaque);
  }

  // Takes a screenshot on the first read and serves later reads from it, since some tests read all
  // 64000 pixels one by one. If no screenshot can be had the test is marked failed and a zero
  // pixel returned, so the caller goes on without touching an empty optional.
  Rgba at(int x, int y) {
    if (!frame || frame->width != W) frame = p.video().grabScreen();
    EXPECT_TRUE(frame.has_value());
    if (!frame) return {};
    // Four bytes a pixel, rows without padding: (10, 20) starts at (20 * 320 + 10) * 4 = 25640.
    const std::uint8_t* px = &frame->rgba[static_cast<std::size_t>((y * W + x) * 4)];
    return {px[0], px[1], px[2], px[3]};
  }
  // Sets alpha to 255 so that whole-pixel comparisons rest on the colour alone. A test that cares
  // about the screen's own alpha calls at() instead.
  Rgba rgbAt(int x, int y) {
    Rgba c = at(x, y);
    c[3] = 255;
    return c;
  }
  // Draws nothing: it drops the cached screenshot, so that the next read takes a new one. Without
  // it, a check after a second draw would still see the picture from before.
  void redraw() { frame.reset(); }

  // Compares red, green and blue and ignores alpha. The tolerance of 2 absorbs rounding in
  // blending, which may differ between renderers; callers widen it where more than one scaling
  // step or a filter is involved.
  static void expectNear(Rgba got, Rgba want, int tolerance = 2) {
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_NEAR(got[c], want[c], tolerance)
          << "channel " << c << " of (" << got[0] << "," << got[1] << "," << got[2] << ")";
    }
  }

  SdlPlatform p;
  // The screenshot that at() reads from; empty until the first read and after redraw().
  std::optional<Pixels> frame;
};

TEST_F(SdlPlatformTest, GrabScreenGivesTheWholeFrameAsRgba) {
  std::optional<Pixels> shot = p.video().grabScreen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, W);
  EXPECT_EQ(shot->height, H);
  EXPECT_EQ(shot->rgba.size(), std::size_t{W * H * 4});
  EXPECT_EQ(rgbAt(0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(rgbAt(W - 1, H - 1), (Rgba{0, 0, 255, 255}));
  // Compared with the environment variable, not with a fixed name, because SetUp keeps a renderer
  // that was chosen before the run.
  EXPECT_EQ(p.video().rendererName(), std::getenv("TILVORA_RENDERER"));
}

// The same three pixels are drawn on three rows, one for each way of drawing, so the columns can
// be compared: x = 10 is opaque green, 11 clear white, 12 half-clear red.
TEST_F(SdlPlatformTest, OpaqueReplacesAlphaBlendsAndOpacityFades) {
  // Opaque green, a clear pixel whose colour is white, and half-transparent red.
  ASSERT_TRUE(p.pictures().loadSprite(
      1, pngOf(3, 1, {{0, 255, 0, 255}, {255, 255, 255, 0}, {255, 0, 0, 128}}), true));
  p.video().drawSprite(1, 10, 10, DrawMode::Opaque);
  p.video().drawSprite(1, 10, 20, DrawMode::Alpha);
  p.video().drawSprite(1, 10, 30, DrawMode::Alpha, 128);
  EXPECT_EQ(rgbAt(10, 10), (Rgba{0, 255, 0, 255}));
  // Read with at(), not rgbAt(), because alpha is part of the claim. The white stored under zero
  // alpha must not show through, or clear areas of a picture would flash up white when drawn
  // opaque.
  EXPECT_EQ(at(11, 10), (Rgba{0, 0, 0, 255})) << "a clear pixel drawn opaque is opaque black";
  expectNear(rgbAt(10, 20), {0, 255, 0});
  expectNear(rgbAt(11, 20), {0, 0, 255});
  // Red at alpha 128 over blue: 255 * 128 / 255 = 128 red, and 255 * 127 / 255 = 127 of the blue
  // left.
  expectNear(rgbAt(12, 20), {128, 0, 127});
  // Opacity 128 does to an opaque pixel what alpha 128 does: half green, half the blue ground. The
  // clear pixel beside it must stay clear at any opacity.
  expectNear(rgbAt(10, 30), {0, 128, 127}, 3);
  expectNear(rgbAt(11, 30), {0, 0, 255});
}

// Passing false for alpha makes the loader choose clear pixels by colour. The four pixels cover
// the cases: exact black, the nearest colour to black, white, and a colour whose own alpha is
// zero.
TEST_F(SdlPlatformTest, WithoutAlphaOnlyExactBlackIsClear) {
  ASSERT_TRUE(p.pictures().loadSprite(
      2, pngOf(4, 1, {{0, 0, 0, 255}, {1, 0, 0, 255}, {255, 255, 255, 255}, {200, 0, 0, 0}}),
      false));
  p.video().drawSprite(2, 0, 0, DrawMode::Alpha);
  expectNear(rgbAt(0, 0), {0, 0, 255});
  // The tolerance cannot tell red 1 from red 0, but the blue channel decides it: had this pixel
  // been taken as clear, the ground would show with blue 255 where 0 is wanted.
  expectNear(rgbAt(1, 0), {1, 0, 0});
  expectNear(rgbAt(2, 0), {255, 255, 255});
  expectNear(rgbAt(3, 0), {200, 0, 0});  // the PNG's own alpha is dropped
}

// A sprite made by createSprite starts clear and treats exact black as clear however it got there.
// The test draws it empty first, then puts black and coloured pixels in by both routes, a fill and
// an image, and looks at each.
TEST_F(SdlPlatformTest, CreatedSpriteIsClearAndKeepsExactBlackClearAfterDrawing) {
  ASSERT_TRUE(p.pictures().createSprite(3, 20, 10));
  p.video().drawSprite(3, 0, 0, DrawMode::Alpha);
  expectNear(rgbAt(5, 5), {0, 0, 255});

  p.pictures().fillSprite(3, {0, 0, 10, 10}, rgb(0, 0, 0));
  p.pictures().fillSprite(3, {10, 0, 5, 10}, rgb(200, 10, 10));
  ASSERT_TRUE(p.pictures().decodeImage(1, pngOf(2, 1, {{0, 0, 0, 255}, {10, 200, 10, 255}})));
  // The two-pixel image lands on columns 15 and 16 of row 2, right of both fills, so its black
  // pixel lies over untouched sheet and can only show the ground.
  p.pictures().drawImageIntoSprite(3, 1, 15, 2);
  p.video().drawSprite(3, 0, 0, DrawMode::Alpha);
  // The first check above has cached a screenshot of the empty sprite; without dropping it the
  // checks below would read that one.
  redraw();
  expectNear(rgbAt(5, 5), {0, 0, 255});     // black fill
  expectNear(rgbAt(12, 5), {200, 10, 10});  // red fill
  expectNear(rgbAt(15, 2), {0, 0, 255});    // black pixel of the image
  expectNear(rgbAt(16, 2), {10, 200, 10});  // green pixel of the image
  expectNear(rgbAt(18, 5), {0, 0, 255});    // never drawn
  EXPECT_EQ(p.pictures().spriteSize(3), (Size{20, 10}));
}

TEST_F(SdlPlatformTest, FillSpriteTakesTheAlphaByteAndClipsToTheSprite) {
  ASSERT_TRUE(p.pictures().copySprite(4, Back));  // a copy is not colour-keyed
  // Only the part inside the sprite is filled: from (-5, -5), a size of 10 x 10 leaves columns and
  // rows 0 to 4. Hence (4, 4) is white below and (5, 5) still blue.
  p.pictures().fillSprite(4, {-5, -5, 10, 10}, rgba(255, 255, 255, 0));  // top byte 0: opaque
  // The fill overwrites and does not blend. The sprite now holds red at alpha 128, and the mix
  // with blue happens only when it is drawn, giving (128, 0, 127) on the screen.
  p.pictures().fillSprite(4, {10, 0, 10, 10}, rgba(255, 0, 0, 128));     // replaces, alpha included
  p.pictures().fillSprite(4, {W - 2, H - 2, 100, 100}, rgb(0, 255, 0));
  p.pictures().fillSprite(4, {1000, 1000, 5, 5}, rgb(0, 255, 0));  // wholly outside: nothing
  p.video().drawSprite(Back, 0, 0, DrawMode::Opaque);
  p.video().drawSprite(4, 0, 0, DrawMode::Alpha);
  expectNear(rgbAt(4, 4), {255, 255, 255});
  expectNear(rgbAt(5, 5), {0, 0, 255});
  expectNear(rgbAt(15, 5), {128, 0, 127});
  expectNear(rgbAt(W - 1, H - 1), {0, 255, 0});
}

// The source is zoomed to 40 x 40 and clipped to its clear second pixel before it is copied, so
// either setting would show if it were carried over: a kept clip would leave (50, 50) blue, and a
// kept zoom would stretch the red pixel over columns 50 to 69, covering (52, 50).
TEST_F(SdlPlatformTest, CopyKeepsAlphaAndResetsZoomAndClip) {
  ASSERT_TRUE(p.pictures().loadSprite(5, pngOf(2, 1, {{255, 0, 0, 255}, {0, 0, 0, 0}}), true));
  p.pictures().zoomSprite(5, 40, 40);
  p.pictures().clipSprite(5, {1, 0, 1, 1});
  ASSERT_TRUE(p.pictures().copySprite(6, 5));
  EXPECT_EQ(p.pictures().spriteSize(6), (Size{2, 1}));
  p.video().drawSprite(6, 50, 50, DrawMode::Alpha);
  expectNear(rgbAt(50, 50), {255, 0, 0});
  expectNear(rgbAt(51, 50), {0, 0, 255});
  expectNear(rgbAt(52, 50), {0, 0, 255});  // drawn at its own size, not the source's zoom

  // A copy from an empty slot fails and leaves the target empty as well, so callers can go by
  // either the result or spriteExists.
  EXPECT_FALSE(p.pictures().copySprite(7, 12345));
  EXPECT_FALSE(p.pictures().spriteExists(7));
  // Source and target are the same slot, so the copy must not drop the target's pixels before it
  // has read them.
  ASSERT_TRUE(p.pictures().copySprite(6, 6));  // onto itself
  EXPECT_EQ(p.pictures().spriteSize(6), (Size{2, 1}));
}

// The counterpart of the created sprite: here black is turned clear while the picture is loaded
// and not later, so black painted in afterwards stays solid even though the sprite was loaded
// without alpha.
TEST_F(SdlPlatformTest, DrawingIntoADecodedSpriteBlendsOverItsPixels) {
  ASSERT_TRUE(p.pictures().loadSprite(8, solidPng(10, 10, {100, 100, 100, 255}), false));
  p.pictures().fillSprite(8, {0, 0, 5, 10}, rgb(0, 0, 0));  // not created empty: black stays black
  p.video().drawSprite(8, 0, 0, DrawMode::Alpha);
  expectNear(rgbAt(2, 2), {0, 0, 0});
  expectNear(rgbAt(7, 2), {100, 100, 100});
}

// The clip is the part of the sprite that is read and the zoom is the size drawn on the screen,
// whatever the clip's size. The test changes one at a time to show that they are independent.
TEST_F(SdlPlatformTest, ClipPicksColumnsAndZoomScales) {
  ASSERT_TRUE(p.pictures().loadSprite(
      9, pngOf(4, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}, {255, 0, 255, 255}}),
      true));
  // Columns 2 and 3, yellow and magenta, drawn two pixels wide: one to one, so the colours come
  // out unmixed and column 102 is already ground.
  p.pictures().clipSprite(9, {2, 0, 2, 1});
  p.pictures().zoomSprite(9, 2, 1);
  p.video().drawSprite(9, 100, 100, DrawMode::Opaque);
  expectNear(rgbAt(100, 100), {255, 255, 0});
  expectNear(rgbAt(101, 100), {255, 0, 255});
  expectNear(rgbAt(102, 100), {0, 0, 255});

  // Only the clip goes; the zoom of 2 x 1 stays. All four columns now share two pixels, the first
  // being a mix of red and green, near (127, 127, 0). The wide tolerance leaves room for how a
  // renderer filters.
  p.pictures().unclipSprite(9);
  p.video().drawSprite(9, 100, 110, DrawMode::Opaque);
  redraw();
  expectNear(rgbAt(100, 110), {127, 127, 0}, 20);  // red and green squeezed into one pixel
  expectNear(rgbAt(102, 110), {0, 0, 255});

  ASSERT_TRUE(p.pictures().loadSprite(10, solidPng(10, 10, {255, 0, 0, 255}), true));
  p.pictures().zoomSprite(10, 40, 20);
  // spriteSize gives the sprite's own size, not the zoomed one, so layout code must keep track of
  // the zoom itself.
  EXPECT_EQ(p.pictures().spriteSize(10), (Size{10, 10}));
  p.video().drawSprite(10, 5, 5, DrawMode::Alpha);
  redraw();
  // Drawn at (5, 5) and 40 x 20 in size, the sprite covers columns 5 to 44 and rows 5 to 24, ends
  // included. The corners and the middle must be red, and the pixels one step beyond the edges
  // blue.
  for (auto [x, y] : {std::pair{5, 5}, {44, 5}, {5, 24}, {44, 24}, {25, 15}}) {
    expectNear(rgbAt(x, y), {255, 0, 0});
  }
  expectNear(rgbAt(45, 15), {0, 0, 255});
  expectNear(rgbAt(25, 25), {0, 0, 255});
  expectNear(rgbAt(4, 15), {0, 0, 255});
}

// Each call is given something it cannot use: junk and empty bytes, sizes of zero and below, slots
// that hold nothing. The contract is that a call with a result says so by it, the others do
// nothing, and no half-made sprite is left in the slot.
TEST_F(SdlPlatformTest, BadInputIsRefusedWithoutHarm) {
  const Bytes junk{1, 2, 3, 4, 5};
  EXPECT_FALSE(p.pictures().loadSprite(11, junk, true));
  EXPECT_FALSE(p.pictures().loadSprite(11, {}, false));
  EXPECT_FALSE(p.pictures().decodeImage(11, junk));
  EXPECT_FALSE(p.pictures().createSprite(11, 0, 10));
  EXPECT_FALSE(p.pictures().createSprite(11, 10, -1));
  EXPECT_FALSE(p.pictures().spriteExists(11));
  EXPECT_EQ(p.pictures().spriteSize(11), (Size{}));
  EXPECT_EQ(p.pictures().imageSize(11), (Size{}));
  // Operations on slots that hold nothing do nothing.
  p.video().drawSprite(11, 0, 0, DrawMode::Alpha);
  p.pictures().fillSprite(11, {0, 0, 5, 5}, rgb(1, 2, 3));
  p.pictures().drawImageIntoSprite(Back, 11, 0, 0);
  p.pictures().resizeImage(11, 5, 5);
  p.pictures().zoomSprite(11, 5, 5);
  // drawText returns the x where the text ends. With no font in slot 7 nothing is drawn, so the
  // end is the start, 10, and a caller that chains texts by this value stays in place.
  EXPECT_EQ(p.pictures().drawText(Back, 7, 10, 0, "text", 0, 0, TextMode::Blend), 10);
  // A sprite zoomed to nothing or clipped to nothing is not drawn.
  ASSERT_TRUE(p.pictures().loadSprite(12, solidPng(4, 4, {255, 0, 0, 255}), true));
  // A zero in one dimension is enough to make the draw do nothing. The sprite is solid red, so a
  // single pixel of it drawn here or by the empty clip below would spoil the blue at (1, 1).
  p.pictures().zoomSprite(12, 0, 4);
  p.video().drawSprite(12, 0, 0, DrawMode::Opaque);
  p.pictures().zoomSprite(12, 4, 4);
  p.pictures().clipSprite(12, {0, 0, 0, 0});
  p.video().drawSprite(12, 0, 0, DrawMode::Opaque);
  expectNear(rgbAt(1, 1), {0, 0, 255});
}

TEST_F(SdlPlatformTest, ImagesResizeBilinearAndDrawIntoSprites) {
  ASSERT_TRUE(p.pictures().decodeImage(2, pngOf(2, 1, {{0, 0, 0, 255}, {200, 200, 200, 255}})));
  EXPECT_EQ(p.pictures().imageSize(2), (Size{2, 1}));
  p.pictures().resizeImage(2, 8, 2);
  EXPECT_EQ(p.pictures().imageSize(2), (Size{8, 2}));
  ASSERT_TRUE(p.pictures().copySprite(13, Back));
  p.pictures().drawImageIntoSprite(13, 2, 0, 0);
  p.video().drawSprite(13, 0, 0, DrawMode::Opaque);
  // Smoothed: the middle lies between the two colours, the ends keep theirs.
  Rgba left = rgbAt(0, 0), middle = rgbAt(4, 0), right = rgbAt(7, 1);
  // The ends may shift a little towards each other, as filters place samples differently, hence
  // limits of 30 and 170 and not exactly 0 and 200. The two strict comparisons of the middle are
  // what rules out plain pixel doubling, which would give it one of the end colours.
  EXPECT_LT(left[0], 30);
  EXPECT_GT(right[0], 170);
  EXPECT_GT(middle[0], left[0]);
  EXPECT_LT(middle[0], right[0]);
  expectNear(rgbAt(8, 0), {0, 0, 255});
  p.pictures().freeImage(2);
  EXPECT_EQ(p.pictures().imageSize(2), (Size{}));
}

TEST_F(SdlPlatformTest, AnImageExtendedDownRepeatsItsBottomRow) {
  const Rgba red{220, 0, 0, 255}, green{0, 200, 0, 255}, grey{90, 90, 90, 255},
      white{250, 250, 250, 255};
  ASSERT_TRUE(p.pictures().decodeImage(3, pngOf(2, 2, {red, green, grey, white})));
  p.pictures().extendImageDown(3, 6);
  ASSERT_EQ(p.pictures().imageSize(3), (Size{2, 6}));
  // A height below the present one, 4 against 6, is ignored, so the call can be made without first
  // comparing heights.
  p.pictures().extendImageDown(3, 4);
  EXPECT_EQ(p.pictures().imageSize(3), (Size{2, 6})) << "an image is never cut shorter";
  ASSERT_TRUE(p.pictures().copySprite(15, Back));
  p.pictures().drawImageIntoSprite(15, 3, 0, 0);
  p.video().drawSprite(15, 0, 0, DrawMode::Opaque);
  expectNear(rgbAt(0, 0), red);
  expectNear(rgbAt(1, 0), green);
  // Row 1 is the picture's own bottom row and rows 2 to 5 are its repeats; row 0 stays as it was.
  // Two different colours in the row show that it is repeated column by column.
  for (int y = 1; y < 6; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    expectNear(rgbAt(0, y), grey);
    expectNear(rgbAt(1, y), white);
  }
  expectNear(rgbAt(0, 6), {0, 0, 255});
}

// Carried out to a larger sheet: to the sides mirrored, above the top row repeated, below the
// strip along the bottom (an eighth of the picture deep: two rows) mirrored back and forth; and
// the same columns again when the image's pixels are made at once (after a second stretch).
TEST_F(SdlPlatformTest, AnImageCarriedOutMirrorsOrRepeatsItsEdges) {
  constexpr int w = 3, h = 16;
  // Every pixel names its own place: red is the row times 15 (0 to 225), green the column times 80
  // (0, 80 or 160). A wrong pixel on the screen therefore tells where it was taken from.
  const auto colour = [](int column, int row) {
    return Rgba{static_cast<std::uint8_t>(row * 15), static_cast<std::uint8_t>(column * 80), 100,
                255};
  };
  std::vector<Rgba> pixels;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) pixels.push_back(colour(column, row));
  // The whole 3 x 16 picture is kept and placed at (3, 3) on a 9 x 24 sheet. That leaves three
  // columns on each side, three rows above and 24 - 3 - 16 = 5 rows below to be filled.
  const CarryOut carry{{0, 0, w, h},         {9, 24}, 3, 3, EdgeFill::Mirror, EdgeFill::Repeat,
                       EdgeFill::MirrorStrip};
  ASSERT_TRUE(p.pictures().decodeImage(4, pngOf(w, h, pixels)));
  p.pictures().carryImageOut(4, carry);
  ASSERT_EQ(p.pictures().imageSize(4), (Size{9, 24}));
  ASSERT_TRUE(p.pictures().decodeImage(5, pngOf(w, h, pixels)));
  // Stretched twice, down only: pixels now, no recipe; the rows are smoothed, the columns exact.
  p.pictures().resizeImage(5, w, 2 * h);
  // Back to the first size, so the same carry fits it. Going up and down again mixes neighbouring
  // rows but leaves the columns alone, because the width never changed.
  p.pictures().resizeImage(5, w, h);
  p.pictures().carryImageOut(5, carry);
  ASSERT_EQ(p.pictures().imageSize(5), (Size{9, 24}));
  // The part asked for starts at column 8 and is 2 wide, but the image ends after column 8. The
  // call must leave the image as it was, not read past its edge.
  p.pictures().carryImageOut(4, {{8, 0, 2, 24}, {12, 30}, 0, 0});
  EXPECT_EQ(p.pictures().imageSize(4), (Size{9, 24})) << "a part beyond the image is refused";

  // Source column for each screen column. The kept part is 0, 1, 2 in the middle; the mirror
  // begins with the edge column itself, so it appears twice side by side.
  const int columns[] = {2, 1, 0, 0, 1, 2, 2, 1, 0};  // mirrored at both sides
  // Source rows for screen rows 19 to 23. The strip is 16 / 8 = 2 rows deep, rows 14 and 15, and
  // is walked up, then down, and then begun again.
  const int below[] = {15, 14, 14, 15, 15};           // the two bottom rows, back and forth
  for (ImageId image : {4, 5}) {
    SCOPED_TRACE("image " + std::to_string(image));
    ASSERT_TRUE(p.pictures().createSprite(16, 9, 24));
    p.pictures().drawImageIntoSprite(16, image, 0, 0);
    p.video().drawSprite(16, 0, 0, DrawMode::Opaque);
    redraw();
    for (int y = 0; y < 24; ++y) {
      // Three bands: above the picture row 0 repeats, inside it the row is y - 3, and below it the
      // table decides. For y = 20 that is below[1], row 14.
      const int row = y < 3 ? 0 : y < 3 + h ? y - 3 : below[y - 3 - h];
      for (int x = 0; x < 9; ++x) {
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        const Rgba got = rgbAt(x, y), want = colour(columns[x], row);
        // Image 5 has smoothed rows, so its red, which names the row, is not compared. Green names
        // the column and must match for both images.
        if (image == 4) expectNear(got, want);
        EXPECT_NEAR(got[1], want[1], 2) << "the column";
      }
    }
  }
}

// A shaded carry darkens what lies beyond the kept part, above, below and to the sides, by the
// shade, and leaves the kept part and every alpha as they were.
TEST_F(SdlPlatformTest, AShadedCarryDarkensOnlyWhatLiesBeyondTheKeptPart) {
  const Rgba colour{200, 120, 60, 255};
  // A single colour makes the filling of the edges irrelevant, since mirrored and repeated pixels
  // look the same; only the shade can change what the checks see.
  ASSERT_TRUE(p.pictures().decodeImage(6, solidPng(2, 2, colour)));
  CarryOut carry{{0, 0, 2, 2}, {6, 6}, 2, 2};
  carry.shade = 64;
  p.pictures().carryImageOut(6, carry);
  ASSERT_TRUE(p.pictures().createSprite(17, 6, 6));
  p.pictures().drawImageIntoSprite(17, 6, 0, 0);
  p.video().drawSprite(17, 0, 0, DrawMode::Opaque);
  redraw();
  // Each channel keeps 191 parts of 255, rounded down: 200 becomes 149, 120 becomes 89 and 60
  // becomes 44.
  const auto dark = [](int c) { return c * (255 - 64) / 255; };
  const Rgba shaded{dark(colour[0]), dark(colour[1]), dark(colour[2]), 255};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      // The 2 x 2 picture sits at (2, 2) on the 6 x 6 sheet, so columns and rows 2 and 3 keep
      // their colour and a border two pixels wide on every side is darkened.
      const bool kept = x >= 2 && x < 4 && y >= 2 && y < 4;
      expectNear(rgbAt(x, y), kept ? colour : shaded);
    }
  }
}

// Sprites belong to the open screen: closing it empties their slots, and none can be loaded until
// a screen is open again. After closeScreen a caller must load its pictures anew; initSprites need
// not be called a second time.
TEST_F(SdlPlatformTest, CloseScreenDropsEverySprite) {
  ASSERT_TRUE(p.pictures().loadSprite(14, solidPng(2, 2, {1, 2, 3, 255}), true));
  p.video().closeScreen();
  EXPECT_FALSE(p.video().screenOpen());
  EXPECT_FALSE(p.pictures().spriteExists(14));
  EXPECT_FALSE(p.video().grabScreen());
  EXPECT_FALSE(p.pictures().loadSprite(14, solidPng(2, 2, {1, 2, 3, 255}), true));
  ASSERT_TRUE(p.video().openScreen(ScreenMode::Borderless, 160, 100, "again"));
  EXPECT_TRUE(p.pictures().loadSprite(14, solidPng(2, 2, {1, 2, 3, 255}), true));
}

TEST_F(SdlPlatformTest, WindowEventsAreMappedAndQuitIsLatched) {
  SDL_Window* window = nullptr;
  // The platform does not hand out its window, so it is looked up by SDL's window numbers, which
  // are small and count up from 1.
  for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  // Opening the window may itself have queued events; they are taken out first so that the table
  // below meets an empty queue.
  while (p.video().pollWindowEvent()) {
  }
  const std::pair<Uint8, std::optional<WindowEvent>> table[] = {
      {SDL_WINDOWEVENT_EXPOSED, WindowEvent::Repaint},
      {SDL_WINDOWEVENT_MOVED, std::nullopt},
      {SDL_WINDOWEVENT_MINIMIZED, WindowEvent::Minimised},
      {SDL_WINDOWEVENT_RESTORED, WindowEvent::Restored},
      {SDL_WINDOWEVENT_FOCUS_GAINED, WindowEvent::Activated},
      {SDL_WINDOWEVENT_SIZE_CHANGED, std::nullopt},
      {SDL_WINDOWEVENT_FOCUS_LOST, WindowEvent::Deactivated},
      {SDL_WINDOWEVENT_CLOSE, WindowEvent::Close},
  };
  // All the events are pushed before any is read. An event without a counterpart must be passed
  // over inside pollWindowEvent: after Repaint the next poll has to give Minimised, not an empty
  // result for the move between them, which a caller's loop would take for the end of the queue.
  for (const auto& [sdlEvent, ours] : table) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = sdlEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  for (const auto& [sdlEvent, ours] : table) {
    if (ours) {
      EXPECT_EQ(p.video().pollWindowEvent(), ours) << "SDL window event " << int(sdlEvent);
    }
  }
  EXPECT_EQ(p.video().pollWindowEvent(), std::nullopt);

  EXPECT_FALSE(p.host().quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL hands out this event once, so the second question below can be answered only from what the
  // platform remembered when it met the event.
  SDL_PushEvent(&quit);
  EXPECT_TRUE(p.host().quitRequested());
  EXPECT_TRUE(p.host().quitRequested()) << "the request stays";
}

// Maximising is told once as the window filling the screen, and again for the next window.
TEST_F(SdlPlatformTest, AMaximisedWindowIsToldAsFilledOncePerWindow) {
  // Looks the window up at each push instead of keeping it, because the test opens another screen
  // halfway and an event must carry the number of the window then open.
  const auto push = [] {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  // Empties the queue and counts only the Filled events, so whatever else opening a window brings
  // does not matter.
  const auto filledEvents = [this] {
    int filled = 0;
    while (auto e = p.video().pollWindowEvent())
      if (*e == WindowEvent::Filled) ++filled;
    return filled;
  };
  // Called for its effect: it clears what opening the window queued before the counting starts.
  filledEvents();
  push();
  push();
  EXPECT_EQ(filledEvents(), 1);
  ASSERT_TRUE(p.video().openScreen(ScreenMode::Windowed, W, H, "the next window"));
  push();
  EXPECT_EQ(filledEvents(), 1);
}

// SDL makes touches into mouse motion of its touch mouse: the pointer goes where the finger is,
// while the pointer is captured; a released pointer follows nothing.
TEST_F(SdlPlatformTest, ATouchPlacesTheCapturedPointer) {
  ASSERT_TRUE(p.input().initMouse());
  const auto touch = [](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // This mouse number marks motion that SDL made from a touch. It is what makes the platform
    // give a place on the screen instead of a relative motion.
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  p.input().capturePointer(true);
  touch(40, 30);
  touch(45, 33);
  // Two touches arrived since the last read and the snapshot carries the later one, (45, 33):
  // places replace each other, they are not added up.
  InputSnapshot in = p.input().readInput();
  EXPECT_TRUE(in.pointerPlaced);
  EXPECT_EQ(in.placedX, 45);
  EXPECT_EQ(in.placedY, 33);
  EXPECT_FALSE(p.input().readInput().pointerPlaced) << "told once";
  p.input().capturePointer(false);
  touch(50, 60);
  EXPECT_FALSE(p.input().readInput().pointerPlaced);
}

TEST_F(SdlPlatformTest, ScreensOpenInEveryModeAndFullScreenCountsAsActive) {
  std::vector<Monitor> screens = p.video().monitors();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens[0].x, 0);
  EXPECT_EQ(screens[0].y, 0);
  ASSERT_TRUE(p.video().openScreen(ScreenMode::Fullscreen, screens[0].w, screens[0].h, "full"));
  EXPECT_TRUE(p.video().screenActive());
  std::optional<Pixels> shot = p.video().grabScreen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, screens[0].w);
  // The desktop's size does not limit the picture: the screenshot has the full 3840 columns asked
  // for even when the desktop is smaller.
  ASSERT_TRUE(p.video().openScreen(ScreenMode::Windowed, 3840, 2160, "bigger than the desktop"));
  EXPECT_EQ(p.video().grabScreen()->width, 3840);
  // 7 is cast into the enumeration to stand for a mode read from bad settings; it has to be
  // refused like a width of zero.
  EXPECT_FALSE(p.video().openScreen(static_cast<ScreenMode>(7), 320, 200, "no such mode"));
  EXPECT_FALSE(p.video().openScreen(ScreenMode::Windowed, 0, 200, "no size"));
}

TEST_F(SdlPlatformTest, ReleasedPointerReportsNoMotion) {
  p.input().capturePointer(false);
  // Moving the mouse while the pointer is released would give a motion if the platform counted it;
  // the snapshot must stay at zero.
  SDL_WarpMouseInWindow(nullptr, 10, 10);
  InputSnapshot in = p.input().readInput();
  EXPECT_EQ(in.motionX, 0);
  EXPECT_EQ(in.motionY, 0);
  EXPECT_FALSE(in.leftDown);
  for (bool k : in.keys) EXPECT_FALSE(k);
}

// --- text ---

std::filesystem::path fontFile() {
  std::filesystem::path game =
      std::filesystem::path(TILVORA_SOURCE_DIR) / "data/font/titan-one-latin-400-normal.woff2";
  return game;
}

TEST_F(SdlPlatformTest, TextIsMeasuredAndDrawnOpaqueOrBlended) {
  // Neither empty nor junk bytes may count as an installed font. The refusal of createFont after
  // them shows that nothing was kept from the two attempts.
  EXPECT_FALSE(p.pictures().installFont({}));
  EXPECT_FALSE(p.pictures().installFont({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}));
  EXPECT_FALSE(p.pictures().createFont(0, 30)) << "nothing installed yet";
  ASSERT_TRUE(std::filesystem::exists(fontFile())) << "the game font is missing: " << fontFile();
  ASSERT_TRUE(p.pictures().installFont(readFile(fontFile())));
  ASSERT_TRUE(p.pictures().createFont(1, 40));
  ASSERT_TRUE(p.pictures().createFont(0, 20));
  EXPECT_FALSE(p.pictures().createFont(2, 0));

  Size big = p.pictures().measureText(1, "Tilvora"), small = p.pictures().measureText(0, "Tilvora");
  EXPECT_GT(big.w, small.w);
  EXPECT_GT(big.h, small.h);
  EXPECT_EQ(p.pictures().measureText(1, ""), (Size{}));
  EXPECT_GT(p.pictures().measureText(1, "àéîõü €").w, 0);

  // Opaque: a teal box exactly the text's size behind white glyphs.
  ASSERT_TRUE(p.pictures().copySprite(20, Back));
  // The result is the x just past the text, here 10 plus the measured width, so a further piece
  // can be placed there. Empty text returns its start and draws no box.
  EXPECT_EQ(p.pictures().drawText(20, 1, 10, 10, "Tilvora", rgb(255, 255, 255), rgb(0, 167, 157),
                                  TextMode::Opaque),
            10 + big.w);
  EXPECT_EQ(p.pictures().drawText(20, 1, 10, 100, "", rgb(255, 255, 255), rgb(0, 167, 157),
                                  TextMode::Opaque),
            10);
  // Blend: glyphs only, over what the sprite holds.
  i64 end = p.pictures().drawText(20, 0, 10, 120, "Tilvora", rgba(255, 255, 255, 255), 0,
                                  TextMode::Blend);
  EXPECT_EQ(end, 10 + small.w);
  p.video().drawSprite(20, 0, 0, DrawMode::Opaque);

  // The box runs from (10, 10) to one pixel short of 10 + width and 10 + height. Both far corners
  // inside it are teal, and the pixels next to it on the left and right are still ground.
  expectNear(rgbAt(10, 10), {0, 167, 157});
  expectNear(rgbAt(static_cast<int>(10 + big.w - 1), static_cast<int>(10 + big.h - 1)),
             {0, 167, 157});
  expectNear(rgbAt(static_cast<int>(10 + big.w), 10), {0, 0, 255});
  expectNear(rgbAt(9, 10), {0, 0, 255});
  // Pixels are sorted by colour over the blended text's area. The limits are narrow on purpose:
  // the smoothed edges of glyphs, between white and blue, fall into none of the three counts.
  int white = 0, blue = 0, teal = 0;
  for (int y = 120; y < 120 + small.h; ++y) {
    for (int x = 10; x < 10 + small.w; ++x) {
      Rgba c = rgbAt(x, y);
      white += c[0] > 240 && c[1] > 240 && c[2] > 240;
      blue += c[0] < 10 && c[1] < 10 && c[2] > 245;
      teal += c[1] > 150 && c[0] < 10 && c[2] < 170;
    }
  }
  EXPECT_GT(white, 20) << "glyphs drawn";
  EXPECT_GT(blue, white) << "the ground between glyphs shows through";
  EXPECT_EQ(teal, 0) << "no box in blend mode";
  white = 0;
  for (int y = 10; y < 10 + big.h; ++y) {
    // Red alone is enough here, since the teal box has none and a glyph has 255.
    for (int x = 10; x < 10 + big.w; ++x) white += rgbAt(x, y)[0] > 240;
  }
  EXPECT_GT(white, 20) << "glyphs on the opaque box";
}

// The game font, then its fallbacks, as the pack holds them.
void installFontChain(Pictures& pictures) {
  // The game font has to go in first, because a fallback without one before it is refused. A
  // failed assertion leaves only this helper, not the test that called it.
  ASSERT_TRUE(pictures.installFont(readFile(fontFile())));
  // Fallbacks are installed in the manifest's order, so the tests run with the same chain as the
  // game.
  for (const char* name : manifest::FallbackFontEntries) {
    const auto path = std::filesystem::path(TILVORA_SOURCE_DIR) / "data/font" / name;
    ASSERT_TRUE(pictures.installFont(readFile(path), FontUse::Fallback)) << path;
  }
}

// The rows of the screen's area (x0, y0, w, h) where a white glyph drew, top and bottom.
struct Ink {
  // top and bottom are screen rows, both included; -1 means that no pixel was found.
  int top = -1, bottom = -1, pixels = 0;
};

TEST_F(SdlPlatformTest, AFallbackDrawsOnlyWhatTheGameFontLacks) {
  EXPECT_FALSE(p.pictures().installFont(readFile(fontFile()), FontUse::Fallback))
      << "a fallback needs a game font before it";
  ASSERT_TRUE(p.pictures().installFont(readFile(fontFile())));
  ASSERT_TRUE(p.pictures().createFont(0, 30));
  const std::string latin = "Tilvora \xC3\x80\xC3\x89\xC3\x9F \xE2\x82\xAC";  // ÀÉß €
  // The size and the screenshot are taken with the game font alone, before any fallback exists,
  // and serve as the measure for the same text later.
  const Size alone = p.pictures().measureText(0, latin);
  ASSERT_TRUE(p.pictures().copySprite(20, Back));
  p.pictures().drawText(20, 0, 4, 4, latin, rgb(255, 255, 255), rgb(0, 167, 157), TextMode::Opaque);
  p.video().drawSprite(20, 0, 0, DrawMode::Opaque);
  const std::optional<Pixels> before = p.video().grabScreen();

  installFontChain(p.pictures());
  // The font is made again after the chain is in place, so that what is measured and drawn next is
  // a font with the fallbacks behind it.
  ASSERT_TRUE(p.pictures().createFont(0, 30));
  EXPECT_EQ(p.pictures().measureText(0, latin), alone);
  // Both copies of the ground cover the whole screen, so the second hides the first text entirely
  // and the two screenshots can be compared byte for byte.
  ASSERT_TRUE(p.pictures().copySprite(21, Back));
  p.pictures().drawText(21, 0, 4, 4, latin, rgb(255, 255, 255), rgb(0, 167, 157), TextMode::Opaque);
  p.video().drawSprite(21, 0, 0, DrawMode::Opaque);
  const std::optional<Pixels> after = p.video().grabScreen();
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(before->rgba == after->rgba) << "Latin-1 text draws pixel for pixel as before";
}

TEST_F(SdlPlatformTest, MixedScriptsSitSideBySideOnOneBaselineWithCapitalsOfOneHeight) {
  installFontChain(p.pictures());
  ASSERT_TRUE(p.pictures().createFont(0, 40));
  Pictures& pics = p.pictures();
  const std::string cyrillic = "\xD0\x96\xD0\x9D";  // ЖН
  const std::string mixed = "H" + cyrillic + "H";
  // A change of font inside a line adds neither a gap nor an overlap: the mixed text is as wide as
  // its pieces measured one by one, two of "H" and one of the Cyrillic pair.
  EXPECT_EQ(pics.measureText(0, mixed).w,
            2 * pics.measureText(0, "H").w + pics.measureText(0, cyrillic).w);
  EXPECT_EQ(pics.measureText(0, mixed).h, pics.measureText(0, "H").h) << "a line of the game font";
  EXPECT_EQ(pics.measureText(0, "\xE6\x97\xA5").h, pics.measureText(0, "H").h);

  // Capitals of each script, white on blue: their ink starts and ends on the same rows.
  auto ink = [&](const std::string& text) {
    // Each call draws a new text at the same place, so the screenshot of the one before must go.
    // Copying the ground into the slot again likewise wipes the earlier text.
    redraw();
    const SpriteId id = 30;
    EXPECT_TRUE(pics.copySprite(id, Back));
    pics.drawText(id, 0, 10, 10, text, rgba(255, 255, 255, 255), 0, TextMode::Blend);
    p.video().drawSprite(id, 0, 0, DrawMode::Opaque);
    Ink found;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (rgbAt(x, y)[0] > 128) {
          // Rows are scanned from the top, so the first hit fixes the top and each later one moves
          // the bottom down. Red above 128 counts a glyph's edge pixel only when it is at least
          // half covered.
          if (found.top < 0) found.top = y;
          found.bottom = y;
          ++found.pixels;
        }
    return found;
  };
  const Ink latin = ink("H");
  ASSERT_GT(latin.pixels, 20);
  for (const char* capital : {"\xD0\x9D", "\xCE\x97", "\xC5\x81"}) {  // Н, Η, Ł
    SCOPED_TRACE(capital);
    const Ink other = ink(capital);
    // One row of difference is allowed, since glyphs of different fonts are scaled to the same
    // height but land on whole pixels.
    EXPECT_NEAR(other.top, latin.top, 1);
    EXPECT_NEAR(other.bottom, latin.bottom, 1);
  }
  // Japanese sits on the same line: a little above the capitals' top and below their baseline,
  // as ideographs do, and inside the game font's line.
  const Ink japanese = ink("\xE6\x97\xA5");  // 日
  const i64 line = pics.measureText(0, "H").h;
  ASSERT_GT(japanese.pixels, 20);
  // The text is drawn at y = 10, so its line covers rows 10 to 10 + line - 1. The ideograph may
  // reach past the Latin capital both ways but must stay within those rows, or it would be cut off
  // or touch the next line.
  EXPECT_LE(japanese.top, latin.top);
  EXPECT_GE(japanese.top, 10);
  EXPECT_GE(japanese.bottom, latin.bottom);
  EXPECT_LT(japanese.bottom, 10 + line);
}

TEST_F(SdlPlatformTest, AFallbackThatCannotBeOpenedLeavesItsCharactersToTheOthers) {
  ASSERT_TRUE(p.pictures().installFont(readFile(fontFile())));
  // Opened only when a text first needs it: taken now, of no use then.
  ASSERT_TRUE(p.pictures().installFont(Bytes(4096, 0x5A), FontUse::Fallback));
  ASSERT_TRUE(p.pictures().createFont(0, 30));
  const std::string cyrillic = "\xD0\x96";  // Ж
  EXPECT_GT(p.pictures().measureText(0, cyrillic).w, 0) << "the game font's replacement glyph";
  // The unusable fallback must not change the height of a line either, or layouts would shift when
  // such a character turns up.
  EXPECT_EQ(p.pictures().measureText(0, "Tilvora" + cyrillic).h,
            p.pictures().measureText(0, "T").h);
  ASSERT_TRUE(p.pictures().copySprite(20, Back));
  EXPECT_GT(
      p.pictures().drawText(20, 0, 5, 5, "A" + cyrillic, rgb(255, 255, 255), 0, TextMode::Blend),
      5);
}

TEST_F(SdlPlatformTest, HostileTextIsMeasuredAndDrawnWithoutHarm) {
  installFontChain(p.pictures());
  ASSERT_TRUE(p.pictures().createFont(0, 30));
  // 5 MiB of letters with a Japanese character at every 4096th byte, which makes 1280 places where
  // the font changes. Replacing three bytes by three keeps the length.
  std::string huge(5u << 20, 'a');
  for (std::size_t i = 0; i < huge.size(); i += 4096) huge.replace(i, 3, "\xE6\x97\xA5");
  std::string switching;
  // Each round holds one Latin, one Cyrillic and one Japanese character, so 4000 rounds change the
  // script about 12000 times in only 24000 bytes: many short runs, where the text above has few
  // long ones.
  for (int i = 0; i < 4000; ++i) switching += "a\xD0\x96\xE6\x97\xA5";
  const std::pair<const char*, std::string> cases[] = {
      {"no font has it",
       "A\xEE\x80\x80"
       "B"},                                                        // U+E000, private use
      {"outside Unicode's planes of letters", "\xF4\x8F\xBF\xBD"},  // U+10FFFD
      {"invalid UTF-8", "ok \xFF\xFE \xC3"},
      {"a cut sequence", "\xE6\x97"},
      {"an overlong NUL",
       "a\xC0\x80"
       "b"},
      {"right to left",
       "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"},
      {"combining marks", "e\xCC\x81 \xD0\x96\xCC\x81 \xE3\x81\x8B\xE3\x82\x99 \xCC\x81"},
      {"printf directives", "%n%s%x%n %p"},
      {"5 MB", huge},
      {"scripts switching 12000 times", switching},
  };
  ASSERT_TRUE(p.pictures().copySprite(20, Back));
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const Size size = p.pictures().measureText(0, text);
    EXPECT_GT(size.w, 0);
    // The end returned must agree with the width measured even though these texts run far past the
    // sprite's right edge: the drawing is cut there, the result is not.
    EXPECT_EQ(p.pictures().drawText(20, 0, 5, 5, text, rgb(255, 255, 255), rgb(0, 0, 0),
                                    TextMode::Opaque),
              5 + size.w);
  }
  // A character no font has shows as the last fallback's replacement glyph, not as nothing.
  EXPECT_GT(p.pictures().measureText(0, "\xEE\x80\x80").w, 0);
  p.video().drawSprite(20, 0, 0, DrawMode::Opaque);
  EXPECT_TRUE(p.video().grabScreen().has_value());
}

// --- sounds ---

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useSdlDummy(test::Keep::None);
    ASSERT_TRUE(p.sounds().initSound()) << Mix_GetError();
  }
  SdlPlatform p;
};

// The sounds last three seconds so that none ends by itself during the checks. Two plays of slot 3
// and one of slot 4 overlap, which lets each call be tried with the right channel, with another
// slot's channel, and with 0.
TEST_F(SdlSoundTest, ChannelsTrackTheirSlotAndChannelZeroMeansTheFirst) {
  ASSERT_TRUE(p.sounds().loadSound(3, wavOf(3000)));
  ASSERT_TRUE(p.sounds().loadSound(4, wavOf(3000)));
  EXPECT_EQ(p.sounds().soundStatus(3, 0), SoundStatus::Stopped);

  int a = p.sounds().playSound(3, true, 100);
  int b = p.sounds().playSound(3, false, 100);
  int c = p.sounds().playSound(4, false, 100);
  // Channels are counted from 1, because 0 is taken twice: as a result it means that nothing was
  // played, as an argument the first channel that plays the slot.
  ASSERT_GE(a, 1);
  ASSERT_GE(b, 1);
  ASSERT_GE(c, 1);
  EXPECT_NE(a, b) << "a new play does not stop the one before";
  EXPECT_EQ(p.sounds().soundStatus(3, a), SoundStatus::Playing);
  EXPECT_EQ(p.sounds().soundStatus(4, a), SoundStatus::Stopped) << "channel a plays another slot";

  p.sounds().pauseSound(4, a);  // another slot's channel: nothing
  EXPECT_EQ(p.sounds().soundStatus(3, a), SoundStatus::Playing);
  p.sounds().pauseSound(3, 0);  // the first channel that plays slot 3
  // Which play got the lower channel is left open, so the smaller of the two numbers is the one
  // that channel 0 must have meant.
  EXPECT_EQ(p.sounds().soundStatus(3, std::min(a, b)), SoundStatus::Paused);
  EXPECT_EQ(p.sounds().soundStatus(3, std::max(a, b)), SoundStatus::Playing);
  EXPECT_EQ(p.sounds().soundStatus(3, 0), SoundStatus::Paused);
  p.sounds().resumeSound(3, 0);
  EXPECT_EQ(p.sounds().soundStatus(3, std::min(a, b)), SoundStatus::Playing);

  p.sounds().stopSound(3, b);
  EXPECT_EQ(p.sounds().soundStatus(3, b), SoundStatus::Stopped);
  EXPECT_EQ(p.sounds().soundStatus(3, a), SoundStatus::Playing);
  // The play on channel b has already been stopped, so 0 now finds the one on a.
  p.sounds().stopSound(3, 0);
  EXPECT_EQ(p.sounds().soundStatus(3, a), SoundStatus::Stopped);
  EXPECT_EQ(p.sounds().soundStatus(4, c), SoundStatus::Playing) << "stopping slot 3 leaves slot 4";

  EXPECT_EQ(p.sounds().playSound(99, false, 100), 0) << "nothing loaded there";
  // Numbers outside the channels in use, 33 and -1, are answered as stopped and not looked up.
  EXPECT_EQ(p.sounds().soundStatus(3, 33), SoundStatus::Stopped);
  EXPECT_EQ(p.sounds().soundStatus(3, -1), SoundStatus::Stopped);
}

TEST_F(SdlSoundTest, AShortSoundEndsAndItsChannelIsFreeAgain) {
  ASSERT_TRUE(p.sounds().loadSound(6, wavOf(30)));
  int ch = p.sounds().playSound(6, false, 100);
  ASSERT_GE(ch, 1);
  // Waits for the sound to end, in steps of 10 ms and for about two seconds at most: plenty for 30
  // ms of sound, while a channel that never ends fails the test instead of hanging it.
  for (int i = 0; i < 200 && p.sounds().soundStatus(6, ch) != SoundStatus::Stopped; ++i)
    SDL_Delay(10);
  EXPECT_EQ(p.sounds().soundStatus(6, ch), SoundStatus::Stopped);
  EXPECT_EQ(p.sounds().playSound(6, false, 100), ch) << "the lowest free channel is taken again";
}

TEST_F(SdlSoundTest, VolumesAreLinearAndClamped) {
  ASSERT_TRUE(p.sounds().loadSound(0, wavOf(2000)));
  int ch = p.sounds().playSound(0, true, 50);
  ASSERT_GE(ch, 1);
  // The mixer counts channels from 0, hence ch - 1, and a volume of -1 only asks. Half of its full
  // 128 is 64, and 25 of 100 further down is 32.
  EXPECT_EQ(Mix_Volume(ch - 1, -1), 64);
  p.sounds().setVolumeAll(150);
  EXPECT_EQ(Mix_Volume(ch - 1, -1), MIX_MAX_VOLUME);
  p.sounds().setVolumeAll(-3);
  EXPECT_EQ(Mix_Volume(ch - 1, -1), 0);
  p.sounds().setVolumeAll(25);
  EXPECT_EQ(Mix_Volume(ch - 1, -1), 32);
  // The mixer multiplies the volumes of channel and chunk. If the chunk were turned down too, a
  // volume of 50 would sound like 25.
  EXPECT_EQ(Mix_VolumeChunk(Mix_GetChunk(ch - 1), -1), MIX_MAX_VOLUME)
      << "the chunk does not scale the volume a second time";
}

TEST_F(SdlSoundTest, OggFromTheGameDecodes) {
  std::filesystem::path ogg =
      std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets/ui_menu_popup_02.ogg";
  // The right first four bytes are not enough: the sound has to decode, and data that ends after
  // its signature is refused.
  EXPECT_FALSE(p.sounds().loadSound(1, Bytes{'O', 'g', 'g', 'S', 0, 0}));
  EXPECT_FALSE(p.sounds().loadSound(1, {}));
  ASSERT_TRUE(std::filesystem::exists(ogg)) << "the build makes " << ogg << "; it is missing";
  ASSERT_TRUE(p.sounds().loadSound(1, readFile(ogg)));
  int ch = p.sounds().playSound(1, false, 80);
  EXPECT_EQ(p.sounds().soundStatus(1, ch), SoundStatus::Playing);
}

// Calls made before anything is initialised must fail or do nothing instead of crashing, since the
// game may have to log and shut down after an early failure.
TEST(SdlPlatformWithoutScreen, NothingOpenMeansNothingDone) {
  SdlPlatform p;
  EXPECT_FALSE(p.video().screenOpen());
  EXPECT_FALSE(p.video().screenActive());
  EXPECT_FALSE(p.video().grabScreen());
  EXPECT_FALSE(p.sounds().loadSound(0, wavOf(10)));
  EXPECT_EQ(p.sounds().playSound(0, false, 100), 0);
  EXPECT_FALSE(p.video().openScreen(ScreenMode::Windowed, 320, 200, "no video yet"));
  p.video().showWindow();
  p.video().present();
  // Counting the monitors for the log header starts the video subsystem if need be.
  EXPECT_FALSE(p.video().monitors().empty());
  // The second call shows that shutting down twice is allowed, so code that ends early need not
  // keep track of whether it has already happened.
  p.shutdown();
  p.shutdown();
}

// A hang-up (the terminal closed, the session ended) is a quit request like SIGTERM, read in the
// frame loop, instead of the end of the process on the spot.
TEST(SdlPlatformWithoutScreen, AHangUpIsAQuitRequest) {
  // The platform has to exist before the signal is raised: SIGHUP ends a process that does not
  // handle it, and the test run with it.
  SdlPlatform p;
  EXPECT_FALSE(p.host().quitRequested());
  ASSERT_EQ(std::raise(SIGHUP), 0);
  EXPECT_TRUE(p.host().quitRequested());
  EXPECT_TRUE(p.host().quitRequested()) << "and stays";
}

// The log file, the player's files and screenshots are never written through a symbolic link,
// and a log name taken by anything but a regular file gives no log (without waiting on a pipe).
TEST(SdlFiles, NothingIsWrittenThroughASymbolicLink) {
  namespace fs = std::filesystem;
  // mkdtemp writes the name it chose over the six X's, so the path is taken from the string only
  // after the call.
  std::string pattern = testing::TempDir() + "tilvora_links_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path victim = dir / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, dir / "Log 1.log");
  fs::create_symlink(dir / "nowhere", dir / "Log 2.log");
  // Opening a pipe for writing normally waits until someone reads from it. If createLineFile did
  // that, the test would hang here and not just fail.
  ASSERT_EQ(::mkfifo((dir / "Log 3.log").c_str(), 0644), 0);
  fs::create_symlink(victim, dir / "Tilvora.prefs");

  SdlPlatform p;
  for (const char* log : {"Log 1.log", "Log 2.log", "Log 3.log"}) {
    const NewLineFile made = p.files().createLineFile((dir / log).string());
    EXPECT_EQ(made.file, nullptr) << log;
    EXPECT_TRUE(made.nameTaken) << log;
  }
  EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a dangling link made its target";
  ASSERT_TRUE(p.files().writeFileAtomically((dir / "Tilvora.prefs").string(), "new"));
  // symlink_status looks at the name itself and does not follow it, so this passes only if the
  // link was replaced by a real file. The target keeping its text, checked below, is the other
  // half.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "Tilvora.prefs")))
      << "the link itself is replaced";
  EXPECT_EQ(p.files().readFile((dir / "Tilvora.prefs").string(), 100).bytes, "new");
  EXPECT_EQ(p.files().readFile(victim.string(), 100).bytes, "precious");
  fs::remove_all(dir);
}

// --- choices and queries without SDL ---

// The icon built into the SDL layer is the whole 64-pixel picture of a tile pair: clear corners
// around an opaque middle (a cut-off or wrongly embedded file would not decode like this).
TEST(SdlWindowIcon, IsTheSixtyFourPixelTilePairOnAClearGround) {
  const std::span<const std::uint8_t> png = windowIconPng();
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  ASSERT_NE(rw, nullptr);
  // The 1 makes SDL_image close the stream, whether or not it can decode the picture, so it is not
  // closed here.
  sdl::SurfacePtr decoded(IMG_Load_RW(rw, 1));
  ASSERT_TRUE(decoded) << IMG_GetError();
  sdl::SurfacePtr icon(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->w, 64);
  EXPECT_EQ(icon->h, 64);
  const auto alphaAt = [&icon](int x, int y) {
    // In RGBA32 the alpha is the fourth byte of a pixel, hence the + 3 behind a row found by the
    // pitch.
    return static_cast<const std::uint8_t*>(icon->pixels)[y * icon->pitch + x * 4 + 3];
  };
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(alphaAt(x, y), 0);
  }
  EXPECT_EQ(alphaAt(32, 32), 255);
}

// The setting must match exactly: another spelling, an empty value or none at all leaves the
// choice automatic. The second half sorts OpenGL's own renderer names into software drawing and
// graphics hardware.
TEST(SdlRendererChoice, EnvironmentAndGlRendererNames) {
  EXPECT_EQ(rendererChoiceFromEnv(nullptr), RendererChoice::Auto);
  EXPECT_EQ(rendererChoiceFromEnv("opengl"), RendererChoice::OpenGL);
  EXPECT_EQ(rendererChoiceFromEnv("software"), RendererChoice::Software);
  EXPECT_EQ(rendererChoiceFromEnv("OpenGL"), RendererChoice::Auto);
  EXPECT_EQ(rendererChoiceFromEnv(""), RendererChoice::Auto);
  EXPECT_TRUE(isSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(isSoftwareRasteriser("Gallium 0.4 on softpipe"));
  EXPECT_TRUE(isSoftwareRasteriser("GDI Generic Software Rasterizer"));
  EXPECT_FALSE(isSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(isSoftwareRasteriser(""));
}

TEST(SdlScreenPlacement, WindowsCentreOnAllMonitorsFullScreenTakesTheFirst) {
  struct Case {
    ScreenMode mode;
    i64 w, h;
    std::vector<Monitor> screens;
    i64 x, y;
  };
  const std::vector<Monitor> one{{0, 0, 1920, 1080}};
  const std::vector<Monitor> sideBySide{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
  // A monitor left of the first one gives negative coordinates. Together the two span x from -1280
  // to 1920, 3200 wide, and y from 0 to 1080, since the second ends at 56 + 1024.
  const std::vector<Monitor> leftOfOrigin{{0, 0, 1920, 1080}, {-1280, 56, 1280, 1024}};
  const Case cases[] = {
      {ScreenMode::Windowed, 1280, 720, one, 320, 180},
      {ScreenMode::Windowed, 3840, 2160, one, -960, -540},  // larger than the desktop
      {ScreenMode::Borderless, 1920, 1080, one, 0, 0},
      {ScreenMode::Borderless, 1920, 1080, sideBySide, 960, 0},
      {ScreenMode::Windowed, 1024, 576, leftOfOrigin, -1280 + (3200 - 1024) / 2, 252},
      {ScreenMode::Fullscreen, 1920, 1080, sideBySide, 0, 0},
      {ScreenMode::Fullscreen, 1920, 1080, leftOfOrigin, 0, 0},
  };
  // A window is centred on the rectangle around all monitors: on the pair side by side, (3840 -
  // 1920) / 2 = 960, across the seam. A window larger than the desktop gets a negative place,
  // (1920 - 3840) / 2 = -960, and is not moved to the corner.
  for (const Case& c : cases) {
    Monitor m = screenPlacement(c.mode, c.w, c.h, c.screens);
    EXPECT_EQ(m.x, c.x) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(m.y, c.y) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(m.w, c.w);
    EXPECT_EQ(m.h, c.h);
  }
}

// A window made smaller to fit: its frame, not its client area, centred on the usable area, as
// window managers place a new window's frame at the position asked for.
TEST(SdlScreenPlacement, AFittedWindowsFrameIsCentredOnTheUsableArea) {
  const struct {
    WindowRoom room;
    i64 w, h, x, y;
  } cases[] = {
      {{{0, 0, 800, 600}, {1, 20, 1, 1}}, 784, 441, 7, 69},
      {{{0, 0, 1024, 768}, {1, 20, 1, 1}}, 1008, 567, 7, 90},
      {{{0, 28, 1024, 740}, {0, 0, 0, 0}}, 1024, 576, 0, 110},  // below a top panel
      {{{1920, 0, 800, 600}, {2, 30, 2, 2}}, 784, 441, 1926, 63},
  };
  for (const auto& c : cases) {
    // The place is that of the frame. First case: 800 - (784 + 1 + 1) leaves 14, so x = 7; 600 -
    // (441 + 20 + 1) leaves 138, so y = 69. In the last, 127 rows are left over and the half is
    // rounded down to 63.
    const Monitor m = fittedPlacement(c.w, c.h, c.room);
    EXPECT_EQ(m.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(m.y, c.y) << c.w << "x" << c.h;
    EXPECT_GE(m.x, c.room.usable.x);
    EXPECT_LE(m.x + c.w + c.room.frame.left + c.room.frame.right,
              c.room.usable.x + c.room.usable.w);
    EXPECT_EQ(m.w, c.w);
    EXPECT_EQ(m.h, c.h);
  }
}

TEST(SdlSystemInfo, CpuNameFromCpuinfo) {
  const std::pair<const char*, const char*> cases[] = {
      {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n",
       "Intel(R) Xeon(R) CPU @ 2.20GHz"},
      {"model name:   \t  AMD EPYC 7B12  \r\nmodel name: second\n", "AMD EPYC 7B12"},
      {"model\t\t: 85\nmodel name\t: Real One\n", "Real One"},
      {"model name\t:\nmodel name\t: After An Empty One\n", "After An Empty One"},
      {"processor : 0\nBogoMIPS : 50.00\n", "Unknown CPU"},
      {"", "Unknown CPU"},
      {"model name", "Unknown CPU"},
  };
  // The first "model name" line with a value wins, with the blanks around it and a carriage return
  // cut off. An empty value is passed over, "model" alone is another key, and a line without a
  // colon gives nothing.
  for (const auto& [text, want] : cases) EXPECT_EQ(cpuNameFromCpuinfo(text), want) << text;
}

TEST(SdlDateTime, AMomentInTheLocalTimeZone) {
  const char* saved = std::getenv("TZ");
  // The value is copied because the pointer from getenv may no longer hold once setenv has changed
  // the variable.
  const std::string keep = saved ? saved : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // 14 December 2026, 09:05:03 UTC
  EXPECT_EQ(dateTimeOf(1797239103), (DateTime{2026, 12, 14, 9, 5, 3}));
  ::setenv("TZ", "CET-1", 1);
  ::tzset();
  // In this notation the sign counts westwards, so CET-1 is one hour ahead of UTC and the same
  // moment reads 10:05:03.
  EXPECT_EQ(dateTimeOf(1797239103), (DateTime{2026, 12, 14, 10, 5, 3}));
  // The zone belongs to the whole process, so it is put back for the tests that follow; a variable
  // that was not set before is removed, not left behind with a value.
  if (saved) {
    ::setenv("TZ", keep.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST(SdlSystemInfo, QueriesGiveSaneFigures) {
  SystemInfo info = querySystemInfo();
  EXPECT_FALSE(info.cpuName.empty());
  EXPECT_GE(info.cpusConfigured, 1);
  EXPECT_GE(info.cpusOnline, 1);
  // The figures depend on the machine, so only relations that hold on any are checked, such as no
  // more processors online than configured.
  EXPECT_LE(info.cpusOnline, info.cpusConfigured);
  EXPECT_GT(info.memoryTotal, 0);
  EXPECT_LE(info.memoryFree, info.memoryTotal);
  EXPECT_FALSE(info.kernelRelease.empty());
}

}  // namespace

// Helpers make up the cores the process may run on, not the machine's: pinned to one core, the
// calling thread does all the work alone.
TEST(SdlHelperThreads, StartOnlyAsManyHelpersAsTheProcessHasCores) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  // Takes the first core the process is allowed to use, which need not be core 0 when the run
  // itself is confined to some of them.
  std::size_t first = 0;
  while (first < static_cast<std::size_t>(CPU_SETSIZE) && !CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  std::atomic<int> helpers = 0;
  {
    // Eight helpers are asked for, but with one core the calling thread already fills it, so none
    // may start. The inner block ends the helpers' lifetime before their count is read.
    const HelperThreads threads(8, [&helpers] { ++helpers; });
  }
  // Read while still pinned and checked only after the old mask is back, so that a failed check
  // cannot leave the rest of the run confined to one core.
  const std::size_t cores = usableCores();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(cores, 1u);
  EXPECT_EQ(helpers.load(), 0);
  EXPECT_EQ(usableCores(), static_cast<std::size_t>(CPU_COUNT(&before)));
}

}  // namespace tilvora

namespace tilvora {

// A pack that lacks one sound, or holds one too big to read, names that sound whichever it is:
// the sounds before it are decoded and logged, nothing after it is tried.
TEST_F(SdlSoundTest, AnUnreadableSoundIsNamedFirstOrLast) {
  const auto dir = std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets";
  ASSERT_TRUE(std::filesystem::exists(dir / "ui_menu_popup_02.ogg"))
      << "the build makes " << dir / "ui_menu_popup_02.ogg"
      << "; it is missing";
  const Bytes click = readFile(dir / "ui_menu_popup_02.ogg");  // short: it stands for every sound
  const auto work = std::filesystem::path(testing::TempDir()) / "tilvora_sound_packs";
  std::filesystem::create_directories(work);
  const std::string packPath = (work / "Tilvora.data").string();
  // A "2zlp" pack of every sound but `left`; `oversized` claims 16 MiB unpacked instead.
  auto writePack = [&](const char* left, const char* oversized) {
    // Layout of the pack: the four-byte mark, then for each entry the unpacked size and the stored
    // size in 8 bytes each, the length of the name in 2, the name and the data. Numbers go lowest
    // byte first. Here both sizes are equal and the data is put in as it is.
    std::string bytes = "2zlp";
    auto put = [&bytes](std::uint64_t v, int n) {
      for (int i = 0; i < n; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    for (const manifest::Sound& s : manifest::Sounds) {
      const std::string_view name = s.name;
      if (left && name == left) continue;
      // Only the claim is large: 16 << 20 is 16777216 bytes, while the data behind it stays the
      // short click. The size must therefore be refused from the header.
      put(oversized && name == oversized ? std::uint64_t{16} << 20 : click.size(), 8);
      put(click.size(), 8);
      put(name.size(), 2);
      bytes += name;
      bytes.append(click.begin(), click.end());
    }
    // The stream is a temporary, closed at the end of this statement, so the pack is complete on
    // disk before loadSounds opens it.
    std::ofstream(packPath, std::ios::binary | std::ios::trunc) << bytes;
  };
  struct Case {
    const char* missing;
    const char* oversized;
  };
  std::vector<Case> cases;
  // One case for each sound in the manifest, so that first, last and those in between are each
  // missing once, and then one case with the first sound oversized.
  for (const manifest::Sound& s : manifest::Sounds) cases.push_back({s.name, nullptr});
  cases.push_back({nullptr, manifest::Sounds[0].name});
  for (const Case& c : cases) {
    const std::string bad = c.missing ? c.missing : c.oversized;
    SCOPED_TRACE(bad + (c.missing ? " missing" : " of 16 MiB"));
    writePack(c.missing, c.oversized);
    Log log;
    const std::string logPath = (work / "sounds.log").string();
    std::filesystem::remove(logPath);  // a log never replaces the last case's
    ASSERT_TRUE(log.open(p.files(), logPath));
    EXPECT_EQ(loadSounds(p.files(), p.sounds(), log, packPath), bad);
    // Closed before it is read back, so that the last lines are in the file.
    log.close();
    std::vector<std::string> logged;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) logged.push_back(line);
    std::vector<std::string> before;
    for (const manifest::Sound& s : manifest::Sounds) {
      // Lines are expected only for the sounds before the bad one. When the first sound is the bad
      // one the list stays empty, and the log must be empty too.
      if (s.name == bad) break;
      before.push_back(std::string("Load asset (") + s.name + "):\t\tOK");
    }
    EXPECT_EQ(logged, before);
  }
  std::filesystem::remove_all(work);
}

TEST_F(SdlSoundTest, SoundsDecodedTogetherMatchOneByOneAndFailInPlace) {
  const auto dir = std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets";
  for (const char* name : {"music1.ogg", "chime_tinkle_wood_bell_positive_04.ogg"})
    ASSERT_TRUE(std::filesystem::exists(dir / name))
        << "the build makes " << dir / name << "; it is missing";
  const Bytes music = readFile(dir / "music1.ogg");
  const Bytes chime = readFile(dir / "chime_tinkle_wood_bell_positive_04.ogg");
  const Bytes damaged{'O', 'g', 'g', 'S', 0, 0};
  ASSERT_TRUE(p.sounds().loadSound(1, music));
  ASSERT_TRUE(p.sounds().loadSound(2, chime));
  // The damaged sound stands between two good ones: its failure must show at its own place in the
  // result and must not stop or shift its neighbours.
  const Sounds::SoundRequest requests[] = {{3, music}, {4, damaged}, {5, chime}};
  EXPECT_EQ(p.sounds().loadSounds(requests), (std::vector<bool>{true, false, true}));

  auto samplesOf = [this](int slot) {
    // Playing is the way to the decoded samples: the mixer tells which chunk a channel was given.
    // The volume is 0 and the sound is stopped at once. The chunk still belongs to its slot and
    // must not be freed here.
    const int ch = p.sounds().playSound(slot, false, 0);
    EXPECT_GE(ch, 1);
    Mix_Chunk* chunk = Mix_GetChunk(ch - 1);
    p.sounds().stopSound(slot, ch);
    return chunk;
  };
  for (auto [one, together] : {std::pair{1, 3}, std::pair{2, 5}}) {
    Mix_Chunk* a = samplesOf(one);
    Mix_Chunk* b = samplesOf(together);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->alen, b->alen) << "slot " << together;
    const auto* sa = reinterpret_cast<const std::int16_t*>(a->abuf);
    const auto* sb = reinterpret_cast<const std::int16_t*>(b->abuf);
    int worst = 0;
    // alen counts bytes and the samples have 16 bits, hence half as many steps. The largest
    // difference is kept so that a failure shows how far apart the two are; up to 2 in either
    // direction is taken as rounding.
    for (Uint32 i = 0; i < a->alen / 2; ++i) worst = std::max(worst, std::abs(sa[i] - sb[i]));
    EXPECT_LE(worst, 2) << "slot " << together;
  }
}

TEST_F(SdlSoundTest, MusicStreamsAtTheGamesVolumeAndFailsWhereADecodedTrackWould) {
  const auto dir = std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets";
  ASSERT_TRUE(std::filesystem::exists(dir / "music1.ogg"))
      << "the build makes " << dir / "music1.ogg"
      << "; it is missing";
  const Bytes music = readFile(dir / "music1.ogg");
  // The first half of the file: a valid beginning that breaks off. Whether that counts as a sound
  // is left to the decoder, and the music path is then held to the same answer.
  const Bytes cut(music.begin(), music.begin() + static_cast<long>(music.size() / 2));
  const Bytes damaged{'O', 'g', 'g', 'S', 0, 0};
  const Bytes wav = wavOf(500);
  // Whatever a track is, it loads as music exactly when it loads as a decoded sound.
  const bool cutDecodes = p.sounds().loadSound(8, cut);
  // The third member asks for the track as music to be streamed. The WAV shows that this does not
  // depend on the file being Ogg.
  const Sounds::SoundRequest requests[] = {
      {0, music, true}, {1, damaged, true}, {2, cut, true}, {3, wav, true}};
  EXPECT_EQ(p.sounds().loadSounds(requests), (std::vector<bool>{true, false, cutDecodes, true}));
  EXPECT_FALSE(p.sounds().loadMusic(4, damaged));
  EXPECT_EQ(p.sounds().loadMusic(4, cut), cutDecodes);

  // Music gets a channel number like any other sound, so callers pause, resume and stop it by the
  // same calls, although no mixer channel stands behind the number.
  const int ch = p.sounds().playSound(0, true, 50);
  ASSERT_GE(ch, 1);
  EXPECT_TRUE(Mix_PlayingMusic()) << "the track plays on the music stream";
  EXPECT_EQ(Mix_Playing(-1), 0) << "and on none of the mixer's channels";
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  // The same scale as for sounds: 150 is held at the mixer's maximum, -3 at 0, and 25 becomes 32.
  for (auto [volume, mixer] : {std::pair{150, MIX_MAX_VOLUME}, {-3, 0}, {25, 32}}) {
    p.sounds().setVolumeAll(volume);
    EXPECT_EQ(Mix_VolumeMusic(-1), mixer) << volume;
  }
  p.sounds().pauseSound(0, ch);
  EXPECT_TRUE(Mix_PausedMusic());
  p.sounds().resumeSound(0, ch);
  EXPECT_FALSE(Mix_PausedMusic());
  // Channel 0 must find the music by its slot as well, even though it plays on none of the mixer's
  // own channels.
  p.sounds().stopSound(0, 0);
  EXPECT_FALSE(Mix_PlayingMusic());
}

}  // namespace tilvora
