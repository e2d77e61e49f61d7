// Checks the pictures drawn at build time against the sizes, formats and colours the game's
// layout and pack reader rely on.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assets/manifest.h"

namespace tilvora {
namespace {

// Holds one table of agreed pictures, expectedPictures(), which is compared with the manifest and
// also drives the checks of the built files. Size, format and byte limit are read from the raw PNG
// bytes, while the colour and shape tests decode through Pixels and look up single points. Tests
// on the PicturesTest fixture need the pictures to be built and stop at once without the stamp
// file; the manifest test needs none of them. A change to a picture's size has to be made in the
// table and in the manifest together, and may move the sample points that the later tests use.
const std::filesystem::path assetDir =
    std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets";

// Both limits are in bytes, 4 MiB and 200 KiB, and apply to the compressed PNG file, not to the
// decoded pixels.
constexpr std::int64_t backgroundLimit = 4194304;
constexpr std::int64_t pictureLimit = 204800;

// Used for both sides of the manifest comparison: the agreed rows, and rows built from the
// manifest's entries.
struct Expected {
  std::string name;
  int width;
  int height;
  bool alpha;  // false: decoded without alpha, so it must be RGB with no exact-black pixel
  std::int64_t limit;
};

std::vector<Expected> expectedPictures() {
  std::vector<Expected> all{
      {"bgs_3x2.png", 1920, 1280, false, backgroundLimit},
      {"bgs_4x3.png", 1920, 1440, false, backgroundLimit},
      {"bgs_5x4.png", 1920, 1536, false, backgroundLimit},
      {"bgs_16x9.png", 1920, 1080, false, backgroundLimit},
      {"bgs_16x10.png", 1920, 1200, false, backgroundLimit},
      {"bgs_17x9.png", 1920, 1017, false, backgroundLimit},
      {"ingame_3x2.png", 1920, 1280, false, backgroundLimit},
      {"ingame_4x3.png", 1920, 1440, false, backgroundLimit},
      {"ingame_5x4.png", 1920, 1536, false, backgroundLimit},
      {"ingame_16x9.png", 1920, 1080, false, backgroundLimit},
      {"ingame_16x10.png", 1920, 1200, false, backgroundLimit},
      {"menuback.png", 1920, 1536, false, backgroundLimit},
      {"levelselect.png", 1920, 1536, false, backgroundLimit},
      {"shadow.png", 64, 64, true, pictureLimit},
      {"pointer.png", 48, 48, true, pictureLimit},
      {"logo.png", 960, 400, true, pictureLimit},
      {"credits.png", 880, 1030, true, pictureLimit},
      {"quit.png", 700, 585, true, pictureLimit},
      {"mainmenu.png", 700, 1162, true, pictureLimit},
      {"ingame_menu.png", 700, 737, true, pictureLimit},
      {"settings.png", 1000, 868, true, pictureLimit},
      {"button.png", 326, 120, false, pictureLimit},
      {"button_active.png", 326, 120, false, pictureLimit},
      {"gui_pause.png", 128, 128, false, pictureLimit},
      {"gui_pause_active.png", 128, 128, false, pictureLimit},
      {"gui_clock.png", 128, 128, true, pictureLimit},
      {"levelselect_back.png", 128, 128, false, pictureLimit},
      {"levelselect_back_active.png", 128, 128, false, pictureLimit},
      {"level_locked.png", 160, 136, true, pictureLimit},
      {"level_open.png", 160, 136, true, pictureLimit},
      {"level_finished.png", 160, 136, true, pictureLimit},
      {"levelselect_arrow.png", 160, 136, true, pictureLimit},
      {"timeback.png", 681, 64, false, pictureLimit},
      {"timefront.png", 681, 64, true, pictureLimit},
      {"back.png", 256, 256, true, pictureLimit},
  };
  // Gives blue01.png to blue20.png. The two-digit padding is part of the file name, and the tile
  // tests below build the same names again.
  for (int i = 1; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "blue%02d.png", i);
    all.push_back({name, 256, 256, true, pictureLimit});
  }
  all.push_back({"focus_frame.png", 256, 256, true, pictureLimit});
  return all;
}

// The generator draws what the manifest lists, and the test pack stands in for it at the same
// sizes: the manifest must list exactly the agreed pictures.
TEST(PictureManifest, ListsExactlyTheAgreedPictures) {
  std::vector<Expected> listed;
  for (const manifest::Entry& e : manifest::entries()) {
    if (e.kind != manifest::EntryKind::Picture) continue;
    // The manifest's sizes are cast to int, so the comparison below is in whole pixels.
    listed.push_back({e.name, static_cast<int>(e.native.w), static_cast<int>(e.native.h),
                      e.withAlpha, static_cast<std::int64_t>(manifest::bufferSize(e.buffer))});
  }
  const std::vector<Expected> agreed = expectedPictures();
  // The agreed names all differ, so equal counts together with every agreed name being found leave
  // no room for an extra or repeated manifest entry.
  ASSERT_EQ(listed.size(), agreed.size());
  for (const Expected& e : agreed) {
    SCOPED_TRACE(e.name);
    auto it = std::find_if(listed.begin(), listed.end(),
                           [&e](const Expected& l) { return l.name == e.name; });
    // Fatal, because the iterator is dereferenced right after.
    ASSERT_NE(it, listed.end()) << "not in the manifest";
    EXPECT_EQ(it->width, e.width);
    EXPECT_EQ(it->height, e.height);
    EXPECT_EQ(it->alpha, e.alpha);
    EXPECT_EQ(it->limit, e.limit);
  }
}

// A file that cannot be opened gives an empty vector rather than an error, which the caller
// notices by the size.
std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores its numbers with the highest byte first: 0, 0, 7, 128 is 7 * 256 + 128 = 1920. The
// caller must make sure that at + 3 is still inside the bytes.
std::uint32_t bigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

// The comparison includes alpha, so matching a colour written with 255 also proves the pixel
// opaque.
struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this by argument type and prints readable channel values when a comparison
// fails.
void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "RGBA(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// A decoded picture as plain RGBA pixels.
class Pixels {
 public:
  // Throws when the picture cannot be decoded or converted; GoogleTest reports that as a failure
  // of the running test. The surfaces are held by unique_ptr, so they are freed on those paths
  // too.
  explicit Pixels(const std::string& name) {
    const std::string path = (assetDir / name).string();
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(path.c_str()),
                                                                    SDL_FreeSurface);
    if (!loaded) throw std::runtime_error("cannot decode " + path + ": " + IMG_GetError());
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is what at()
    // relies on. A picture without alpha comes out with alpha 255.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) throw std::runtime_error("cannot convert " + path);
    width_ = rgba->w;
    height_ = rgba->h;
    data_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    for (int y = 0; y < height_; ++y) {
      // A surface row may be padded, so rows are found by pitch and copied one by one; data_ then
      // holds them with no gaps, width * 4 bytes each.
      const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
      std::copy(row, row + width_ * 4, data_.begin() + static_cast<std::ptrdiff_t>(y) * width_ * 4);
    }
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // x and y must lie inside the picture. In one 256 wide, (2, 1) starts at byte (1 * 256 + 2) * 4
  // = 1032.
  Rgba at(int x, int y) const {
    const auto* p = &data_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           4];
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<unsigned char> data_;
};

class PicturesTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp() keeps the test body from running, so an unbuilt tree gives this one
  // hint instead of a decoding error for each picture.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(assetDir / "pictures.stamp"))
        << "no generated pictures in " << assetDir << ": build the target tilvora_pictures";
  }
};

TEST_F(PicturesTest, EveryEntryHasItsAgreedSizeFormatAndByteLimit) {
  for (const Expected& e : expectedPictures()) {
    SCOPED_TRACE(e.name);
    const std::vector<unsigned char> bytes = readBytes(assetDir / e.name);
    // 33 bytes cover the signature (8) and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The check is fatal because the lines below index up to byte 25.
    ASSERT_GE(bytes.size(), 33u) << "missing or truncated";
    const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin())) << "not a PNG";
    // IHDR has to be the first chunk, and that fixes the offsets used next: width at 16, height at
    // 20, bit depth at 24, colour type at 25.
    ASSERT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian32(bytes, 16), static_cast<std::uint32_t>(e.width));
    EXPECT_EQ(bigEndian32(bytes, 20), static_cast<std::uint32_t>(e.height));
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], e.alpha ? 6 : 2) << "colour type (6 = RGBA, 2 = RGB)";
    EXPECT_LE(static_cast<std::int64_t>(bytes.size()), e.limit) << "too big for its pack buffer";
  }
}

TEST_F(PicturesTest, PicturesDrawnWithoutAlphaHaveNoExactBlackPixel) {
  for (const Expected& e : expectedPictures()) {
    if (e.alpha) continue;
    SCOPED_TRACE(e.name);
    const Pixels pixels(e.name);
    int black = 0;
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) {
        const Rgba c = pixels.at(x, y);
        // The comparison adds 0 or 1, so a failure reports how many pixels are black instead of
        // one message for each.
        black += c.r == 0 && c.g == 0 && c.b == 0;
      }
    }
    EXPECT_EQ(black, 0) << "exact black shows as a hole in the game";
  }
}

// The square corner pictures are drawn opaque over their background, so their corners must be
// the very colour around them, and the menu buttons' corners the beige of the panels.
TEST_F(PicturesTest, OpaqueSquaresBlendIntoWhatTheySitOn) {
  constexpr Rgba beige{234, 221, 199, 255};
  const Pixels play("ingame_16x9.png");
  const Pixels map("levelselect.png");
  // Top-right corner area of each background where the square sits (and a bit around it).
  const Rgba band = play.at(1900, 20);
  const Rgba grass = map.at(1900, 300);
  // These points compare exactly with the one at (1900, 20), so that single colour can stand for
  // the whole band in the corner checks below.
  for (const auto& [x, y] :
       std::array<std::pair<int, int>, 4>{{{1830, 20}, {1915, 110}, {1843, 96}, {1300, 8}}}) {
    EXPECT_EQ(play.at(x, y), band) << "play band not flat at " << x << "," << y;
  }
  // Covers x 1800 to 1900 and y 0 to 650, 84 points in all, among them the reference point (1900,
  // 300) itself.
  for (int y = 0; y < 700; y += 50) {
    for (int x = 1800; x < 1920; x += 20) {
      EXPECT_EQ(map.at(x, y), grass) << "map corner not flat at " << x << "," << y;
    }
  }
  // Each square is paired with the colour that surrounds it. The two backgrounds are sampled
  // rather than written out, so repainting one of them means repainting its squares as well.
  const std::vector<std::pair<std::string, Rgba>> squares{{"gui_pause.png", band},
                                                          {"gui_pause_active.png", band},
                                                          {"timeback.png", band},
                                                          {"levelselect_back.png", grass},
                                                          {"levelselect_back_active.png", grass},
                                                          {"button.png", beige},
                                                          {"button_active.png", beige}};
  for (const auto& [name, background] : squares) {
    SCOPED_TRACE(name);
    const Pixels square(name);
    // Last column and last row, so the four points are the outermost corner pixels.
    const int r = square.width() - 1;
    const int b = square.height() - 1;
    EXPECT_EQ(square.at(0, 0), background);
    EXPECT_EQ(square.at(r, 0), background);
    EXPECT_EQ(square.at(0, b), background);
    EXPECT_EQ(square.at(r, b), background);
  }
}

// Titles are written over a teal box and texts over beige boxes, so the panels must show
// exactly those colours where the game writes.
TEST_F(PicturesTest, PanelsAreTealWhereTitlesGoAndBeigeWhereTextsGo) {
  constexpr Rgba beige{234, 221, 199, 255};
  constexpr Rgba teal{0, 167, 157, 255};
  // textTop and textBottom are the first and last rows checked for beige, both included.
  struct Panel {
    std::string name;
    int textTop;
    int textBottom;
  };
  const std::vector<Panel> panels{{"mainmenu.png", 140, 1100},
                                  {"settings.png", 140, 840},
                                  {"credits.png", 140, 1010},
                                  {"quit.png", 140, 560},
                                  {"ingame_menu.png", 140, 715}};
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.name);
    const Pixels panel(p.name);
    const int w = panel.width();
    // Titles are centred, so the probes run 150 pixels either side of the middle: x 200 to 500 on
    // a panel 700 wide.
    for (int x = w / 2 - 150; x <= w / 2 + 150; x += 25) {
      for (int y = 30; y <= 90; y += 10) EXPECT_EQ(panel.at(x, y), teal) << x << "," << y;
    }
    for (int y = p.textTop; y <= p.textBottom; y += 20) {
      for (int x = 24; x < w - 24; x += 16) {
        // Fatal, unlike the title check: mainmenu.png alone has 49 rows of 41 points, and a wrong
        // background would otherwise print thousands of lines. The first miss ends the whole test,
        // later panels included.
        ASSERT_EQ(panel.at(x, y), beige) << x << "," << y;
      }
    }
  }
}

// Pairs must be told apart by shape alone: compare where each face's symbol lies on the tile.
TEST_F(PicturesTest, TileFacesDifferInShapeAndColourAndFromTheBack) {
  constexpr int grid = 64;  // 256 / 4: every fourth pixel
  // The mask has one flag for each grid cell, row by row; r, g and b are the mean colour of the
  // flagged cells.
  struct Face {
    std::vector<bool> mask;
    double r = 0, g = 0, b = 0;
  };
  const auto load = [](const std::string& name) {
    const Pixels pixels(name);
    Face face;
    face.mask.resize(grid * grid);
    int count = 0;
    for (int y = 0; y < grid; ++y) {
      for (int x = 0; x < grid; ++x) {
        // Samples near the middle of each 4x4 cell, so x and y run from 2 to 254 and stay inside a
        // 256-pixel tile.
        const Rgba c = pixels.at(x * 4 + 2, y * 4 + 2);
        // Anything clearly off the light tile colour belongs to the symbol.
        const bool ink = c.a > 200 &&
                         (std::abs(c.r - 250) + std::abs(c.g - 245) + std::abs(c.b - 235)) > 90 &&
                         x > 6 && x < grid - 6 && y > 6 && y < grid - 6;
        // The distance is the sum over three channels: (230, 225, 215) is 60 from the tile colour
        // and stays blank, (200, 200, 200) is 130 away and counts. The margin leaves cells 7 to
        // 57, so the tile's own border is not taken for a symbol and a mask has at most 51 * 51 =
        // 2601 set cells.
        face.mask[static_cast<std::size_t>(y * grid + x)] = ink;
        if (ink) {
          face.r += c.r;
          face.g += c.g;
          face.b += c.b;
          ++count;
        }
      }
    }
    // A blank tile keeps a mean of 0 instead of dividing by zero, and then fails the area check
    // below.
    if (count > 0) {
      face.r /= count;
      face.g /= count;
      face.b /= count;
    }
    return face;
  };
  std::vector<Face> faces;
  for (int i = 1; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "blue%02d.png", i);
    faces.push_back(load(name));
  }
  const Face back = load("back.png");
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const auto area = std::count(faces[i].mask.begin(), faces[i].mask.end(), true);
    // The integer limit is 4096 / 10 = 409, so a symbol needs at least 410 cells.
    EXPECT_GT(area, grid * grid / 10) << "face " << i + 1 << " symbol too small";
    // The back is measured with the same mask; if it filled all 2601 cells, a face would have to
    // stay under 1950.
    EXPECT_LT(area, std::count(back.mask.begin(), back.mask.end(), true) * 3 / 4)
        << "face " << i + 1 << " looks like the tile back";
    // Starting at i + 1 compares each pair once, 190 pairs for 20 faces.
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      int both = 0;
      int either = 0;
      for (std::size_t k = 0; k < faces[i].mask.size(); ++k) {
        // Shared cells over cells set in either: 900 of 1000 gives 0.9 and passes. Two empty masks
        // give 0 / 0, which is not below 0.95 and so fails too.
        both += faces[i].mask[k] && faces[j].mask[k];
        either += faces[i].mask[k] || faces[j].mask[k];
      }
      // A circle and a hexagon overlap by about 0.93; a recoloured copy would give 1.
      EXPECT_LT(static_cast<double>(both) / either, 0.95)
          << "faces " << i + 1 << " and " << j + 1 << " have the same silhouette";
      // Straight-line distance between the mean symbol colours, so equal shapes and equal colours
      // are caught separately.
      const double colourDistance =
          std::hypot(faces[i].r - faces[j].r, faces[i].g - faces[j].g, faces[i].b - faces[j].b);
      EXPECT_GT(colourDistance, 25) << "faces " << i + 1 << " and " << j + 1 << " share a colour";
    }
  }
}

// The focus frame is drawn over a tile at the tile's size: its ring must stand out on the tile
// back and on every face, and its middle must leave the tile to be seen.
TEST_F(PicturesTest, TheFocusFrameStandsOutOnTheTileBackAndOnEveryFace) {
  const Pixels frame("focus_frame.png");
  // The points below are fixed for a 256-pixel frame, and at() must not be asked for one outside
  // the picture.
  ASSERT_EQ(frame.width(), 256);
  EXPECT_EQ(frame.at(128, 128).a, 0) << "the frame hides the tile";
  EXPECT_EQ(frame.at(80, 160).a, 0) << "the frame hides the tile";
  std::vector<std::string> tiles = {"back.png"};
  for (int i = 1; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "blue%02d.png", i);
    tiles.push_back(name);
  }
  // Along the ring, which lies over the tile's outline, on all four sides and a corner stud.
  const std::array<std::pair<int, int>, 6> ring{
      {{128, 15}, {15, 128}, {241, 128}, {128, 241}, {60, 15}, {23, 23}}};
  for (const std::string& name : tiles) {
    SCOPED_TRACE(name);
    const Pixels tile(name);
    for (const auto& [x, y] : ring) {
      const Rgba f = frame.at(x, y);
      const Rgba t = tile.at(x, y);
      // Not fatal: a half-transparent ring still goes on to the contrast check, which blends it.
      EXPECT_EQ(f.a, 255) << "ring not solid at " << x << "," << y;
      // The frame drawn with its alpha over the tile, as the game draws it.
      const double a = f.a / 255.0;
      // With alpha 255 this is just the frame's colour. With alpha 128, 255 over 55 gives about
      // 155, so a faint ring loses contrast here as it does on screen.
      const double r = f.r * a + t.r * (1 - a);
      const double g = f.g * a + t.g * (1 - a);
      const double b = f.b * a + t.b * (1 - a);
      // The blend takes the tile as opaque; under a transparent pixel the colour seen would come
      // from whatever lies behind the tile.
      ASSERT_EQ(t.a, 255) << "no tile outline under the ring at " << x << "," << y;
      // A change of 60 in every channel is a distance of 104 and passes; 50 in every channel is 87
      // and fails.
      EXPECT_GT(std::hypot(r - t.r, g - t.g, b - t.b), 90)
          << "ring hard to see at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tilvora
