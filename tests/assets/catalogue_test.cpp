// The sprite catalogue, the game font and the sounds, loaded from a small pack on the fake
// platform: slots, zooms, copies and log lines, and every failure named for its asset report; the
// manifest they are loaded from, against the pictures and pack the rest of the game expects.
#include "assets/catalogue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "assets/pack_writer.h"
#include "assets/sound_loader.h"
#include "base/product.h"
#include "core/screen_setup.h"
#include "display/layout.h"
#include "fake/fake_platform.h"
#include "fake/test_game.h"

namespace tilvora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look inside an unnamed
// namespace. That is why the unnamed namespace is closed before this function and reopened after
// it. Inside it, a failed size comparison would fall back to the default printing.
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << " x " << s.h; }

namespace {

// The fake decodes nothing but the header, so a draw into a sprite is recorded here.
struct ImageDraw {
  // The slot drawn into. The tests pick draws by position in the list, so this field is there for
  // reading a failure.
  SpriteId sprite;
  i64 x;
  i64 y;
  // Size of the image at the moment of the draw, after any scaling. It is copied because the
  // loader has released its images by the time a test looks.
  Size image;
};

// Both overrides record the call in place of the base class behaviour. The lists only grow, so a
// test that indexes them counts from the first load of its fixture.
class RecordingPlatform : public FakePlatform {
 public:
  std::vector<ImageDraw> imageDraws;
  std::vector<std::pair<SpriteId, Colour>> fills;
  void drawImageIntoSprite(SpriteId id, ImageId image, i64 x, i64 y) override {
    // imageSize must be asked here, while the image handle is still live.
    imageDraws.push_back({id, x, y, imageSize(image)});
  }
  void fillSprite(SpriteId id, Rect area, Colour colour) override {
    // Only a fill that starts at 0, 0 and covers the whole sprite is recorded. A fill of part of a
    // sprite leaves no trace in the list, so an exact comparison with fills speaks for full fills
    // alone.
    if (area == Rect{0, 0, spriteSize(id).w, spriteSize(id).h}) fills.emplace_back(id, colour);
  }
};

// The order is part of the expectation: expectedPictureLog walks this array to build the log
// lines, so it has to follow the order in which the loader takes the pictures.
const char* const SinglePictures[] = {"shadow.png",
                                      "pointer.png",
                                      "logo.png",
                                      "credits.png",
                                      "quit.png",
                                      "mainmenu.png",
                                      "ingame_menu.png",
                                      "settings.png",
                                      "button.png",
                                      "button_active.png",
                                      "gui_pause.png",
                                      "gui_pause_active.png",
                                      "gui_clock.png",
                                      "levelselect_back.png",
                                      "levelselect_back_active.png",
                                      "level_locked.png",
                                      "level_open.png",
                                      "levelselect_arrow.png",
                                      "timeback.png",
                                      "timefront.png",
                                      "level_finished.png",
                                      "back.png"};

// Kept in load order, because the sound tests compare the log line by line and count how many
// sounds precede a broken one. The fifth entry is the one they break.
const char* const SoundEntries[] = {"music0.ogg",
                                    "music1.ogg",
                                    "music2.ogg",
                                    "music3.ogg",
                                    "music_kids_play_loop_01.ogg",
                                    "chime_tinkle_wood_bell_positive_04.ogg",
                                    "beep_funny_scanning_targeting_02.ogg",
                                    "music_kids_play_loop_02.ogg",
                                    "ui_menu_popup_02.ogg"};

// OggS is the mark every Ogg page begins with. The tag behind it gives each entry different bytes.
Bytes ogg(const std::string& tag) {
  std::string s = "OggS" + tag;
  return Bytes(s.begin(), s.end());
}

// The loaders write this line themselves after each asset. The FAILED form below is written by
// start-up, which is why the loader tests check that it is absent.
std::string ok(const std::string& label) { return "Load asset (" + label + "):\t\tOK"; }
std::string failed(const std::string& label) { return "Load asset (" + label + "):\t\tFAILED"; }

// What start-up hands the catalogue for a screen laid out as `l`.
PictureLayout picturesFor(const Layout& l) { return pictureLayoutFor(l); }

using Failure = std::optional<std::string>;

// A test edits files_, calls writePack to turn it into the pack on the fake platform, calls screen
// to set the layout, and then runs a loader. Changes to files_ reach the loaders only through
// another writePack, and pictures are sized from whatever layout_ holds at the time of the load.
class AssetLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.putDirectory(dir_);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a log
    // to read.
    ASSERT_TRUE(log_.open(platform_, dir_ + "/test.log"));

    // Twice the width of a 1920 screen, so the splash has to be scaled down: 3840 x 2160 becomes
    // 1920 x 1080.
    for (const char* name : {"bgs_16x9.png", "bgs_4x3.png"}) files_[name] = fakePng(3840, 2160);
    files_["menuback.png"] = fakePng(1920, 900);    // shorter than the screen: rests on the bottom
    files_["levelselect.png"] = fakePng(960, 600);  // scaled up, taller than the screen
    files_["ingame_16x9.png"] = fakePng(1920, 1080);
    files_["ingame_4x3.png"] = fakePng(1024, 768);
    // One small size for all of them makes it plain in the zoom checks which pictures are
    // stretched and which stay at 100 x 50.
    for (const char* name : SinglePictures) files_[name] = fakePng(100, 50);
    // Replaces the 100 x 50 entry from the loop above, so it must come after it. The logo's
    // expected height is worked out from this 1000 : 417 shape.
    files_["logo.png"] = fakePng(1000, 417);
    for (int i = 1; i <= 20; ++i) {
      char name[16];
      // Two digits with a leading zero, so the names run from blue01.png to blue20.png. The
      // longest needs 11 bytes with its terminator, which fits in the 16.
      std::snprintf(name, sizeof name, "blue%02d.png", i);
      files_[name] = fakePng(256, 256);
    }
    // The contents only have to arrive unchanged, so a signature and a few bytes are enough.
    files_["TitanOne-Regular.ttf"] = Bytes{'w', 'O', 'F', '2', 1, 2, 3};
    // Counts up so that each fallback ends in a different byte. Two fallbacks handed over in the
    // wrong order would then compare unequal.
    std::uint8_t fallback = 4;
    for (const char* name : manifest::FallbackFontEntries)
      files_[name] = Bytes{'w', 'O', 'F', '2', fallback++};
    for (const char* name : SoundEntries) files_[name] = ogg(name);
  }

  void TearDown() override { log_.close(); }

  void writePack(PackSignature signature = PackSignature::Long) {
    std::vector<PackInput> inputs;
    // A map iterates in name order, so back.png goes in ahead of shadow.png although the log
    // expects it last. The loaders therefore cannot pass by reading the pack from front to back.
    for (const auto& [name, data] : files_) inputs.push_back({name, data});
    Bytes pack = buildPack(signature, inputs, 9);
    // Writes to the same path each time, so a later call in a test takes the place of the earlier
    // pack.
    platform_.putFile(packPath(), std::string(pack.begin(), pack.end()));
  }

  std::string packPath() const { return dir_ + "/" + DataPackName; }

  void screen(i64 w, i64 h) { layout_ = computeLayout(w, h); }

  // The one fake fills both platform parameters. autoSlots_ is kept between calls, so a second
  // load in the same test goes on counting where the first stopped.
  Failure loadPictures() {
    return loadSpriteAssets(platform_, platform_, log_, picturesFor(layout_), autoSlots_,
                            tileFaces_, packPath());
  }
  Failure loadFont() { return installGameFont(platform_, platform_, log_, packPath()); }
  Failure loadAllSounds() { return loadSounds(platform_, platform_, log_, packPath()); }

  // Returns the complete lines without their newlines; text after the last newline is dropped, and
  // a log file that is not there gives an empty list. The tests call this while the log is still
  // open, so they rely on each line reaching the fake platform as it is written.
  std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    const std::string text = platform_.fileText(dir_ + "/test.log").value_or("");
    // For "a\nb\n" the first newline is at 1 and gives "a", the next search starts at 2 and gives
    // "b", and the search from 4 finds nothing and ends the loop.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  // Runs a load that must fail, on a fresh log, and returns the name it reports. The report
  // itself, its FAILED line and its message box, is left to the caller.
  template <typename Load>
  std::string failingLoad(Load load) {
    // Boxes left from an earlier load in the same test would be blamed on this one.
    platform_.messageBoxes.clear();
    // A log never replaces a file: the last load's log goes first.
    log_.close();
    // The log is closed before its file is removed and opened again afterwards. After this call
    // logLines therefore shows the last load alone, which the sound failure test uses to count the
    // sounds that got through.
    platform_.removeFile(dir_ + "/test.log");
    log_.open(platform_, dir_ + "/test.log");
    const Failure failure = load();
    EXPECT_TRUE(failure.has_value()) << "the load succeeded";
    EXPECT_TRUE(platform_.messageBoxes.empty()) << "a loader shows nothing";
    for (const std::string& line : logLines())
      EXPECT_EQ(line.find("FAILED"), std::string::npos) << "a loader logs no failure: " << line;
    // An empty string is a real result here, the failure without a name. A load that succeeds by
    // mistake needs a text of its own so that it cannot pass for one.
    return failure.value_or("(loaded)");
  }

  // A missing slot is reported as a test failure and answered with an empty sprite, so the
  // caller's comparison fails too and the test carries on. The empty sprite is static because a
  // reference to it is returned.
  const FakeSprite& sprite(SpriteId id) {
    static const FakeSprite none;
    auto it = platform_.sprites.find(id);
    EXPECT_NE(it, platform_.sprites.end()) << "slot " << id;
    return it == platform_.sprites.end() ? none : it->second;
  }

  std::string dir_ = "/game";
  // Pack contents by entry name. An entry with empty data is still written to the pack; only
  // erasing it makes it missing.
  std::map<std::string, Bytes> files_;
  RecordingPlatform platform_;
  Log log_;
  Layout layout_;
  // Must outlive a single load: it is what gives a reopened screen new tile slots.
  AutoSlots autoSlots_;
  // Filled by loadPictures with the slot of each tile face.
  std::array<SpriteId, manifest::TileFaceCount> tileFaces_{};
};

// The aspect line comes twice, before the splash and before the play background, the two pictures
// chosen by aspect ratio. The tile faces share one label, so the whole log is 6 + 22 + 20 = 48
// lines.
std::vector<std::string> expectedPictureLog(const std::string& aspectLine) {
  std::vector<std::string> lines = {aspectLine,        ok("bgs"),  ok("menuback"),
                                    ok("levelselect"), aspectLine, ok("ingame")};
  for (const char* name : SinglePictures) lines.push_back(ok(name));
  for (int i = 0; i < 20; ++i) lines.push_back(ok("tiles"));
  return lines;
}

TEST_F(AssetLoad, FullHdCatalogue) {
  writePack();
  screen(1920, 1080);
  const Layout& l = layout_;
  ASSERT_EQ(loadPictures(), std::nullopt);

  // Compares the complete log, so an extra line, a missing one or a change in load order fails
  // here.
  EXPECT_EQ(logLines(), expectedPictureLog("AspectRatio:  16:9"));

  // Backgrounds: scaled to the screen width, splash and play top-aligned at their own height,
  // menu and level select W x H with the picture on the bottom edge.
  EXPECT_EQ(sprite(2).size, (Size{1920, 1080}));
  EXPECT_EQ(sprite(4).size, (Size{1920, 1080}));
  // The scaled picture is 1200 high but its sprite stops at the 1080 of the screen.
  EXPECT_EQ(sprite(6).size, (Size{1920, 1080}));
  EXPECT_EQ(sprite(7).size, (Size{1920, 1080}));
  // One draw for each background, in load order: splash, menu, level select, play. The count is
  // asserted because the lines below index the list.
  ASSERT_EQ(platform_.imageDraws.size(), 4u);
  EXPECT_EQ(platform_.imageDraws[0].image, (Size{1920, 1080}));
  // 1920 x 900 already has the screen's width, so it is not scaled, and 1080 - 900 leaves 180 rows
  // above it.
  EXPECT_EQ(platform_.imageDraws[1].y, 180) << "menuback rests on the bottom edge";
  // 960 x 600 is doubled to reach the width of 1920.
  EXPECT_EQ(platform_.imageDraws[2].image, (Size{1920, 1200}));
  // 1080 - 1200 = -120: the top 120 rows fall outside the sprite and the bottom edge stays in
  // view.
  EXPECT_EQ(platform_.imageDraws[2].y, -120);
  EXPECT_EQ(platform_.imageDraws[3].y, 0);
  EXPECT_TRUE(platform_.images.empty()) << "every decoded background is released";

  struct Zoomed {
    SpriteId slot;
    Size zoom;
    bool withAlpha;
  };
  // Slots 5, 8 and 9 keep the 100 x 50 of their source picture, while slot 1 is stretched over the
  // whole screen. Sizes that depend on the screen are taken from the layout, so this table checks
  // which measure each slot uses, not the measure itself.
  const Zoomed zooms[] = {
      {1, {1920, 1080}, true},
      {3, {475, 200}, true},  // (1920 div 100) x 25; nearest(19.2 x 25 x 417 / 1000)
      {5, {100, 50}, true},
      {8, {100, 50}, false},
      {9, {100, 50}, false},
      {77, {l.guiUnit, l.guiUnit}, false},
      {78, {l.guiUnit, l.guiUnit}, false},
      {79, {l.levelButtonWidth, l.levelButtonHeight}, true},
      {80, {l.guiUnit, l.guiUnit}, false},
      {81, {l.guiUnit, l.guiUnit}, false},
      {82, {l.guiUnit, l.guiUnit}, true},
      {83, {l.levelButtonWidth, l.levelButtonHeight}, true},
      {84, {l.levelButtonWidth, l.levelButtonHeight}, true},
      {85, {l.levelButtonWidth, l.levelButtonHeight}, true},
      {86, {l.timeBarWidth, l.guiUnit}, false},
      {87, {l.timeBarWidth, l.guiUnit}, true},
      {88, {l.tileSize, l.tileSize}, true},
  };
  for (const Zoomed& z : zooms) {
    EXPECT_EQ(sprite(z.slot).zoom, z.zoom) << "slot " << z.slot;
    EXPECT_EQ(sprite(z.slot).withAlpha, z.withAlpha) << "slot " << z.slot;
  }
  // Pins two of the layout values used above to plain numbers; otherwise a wrong layout would
  // agree with itself.
  EXPECT_EQ(l.guiUnit, 64);
  EXPECT_EQ(l.tileSize, 138);

  // Panels are copies of a loaded picture, so one picture can serve several: slot 13 feeds 12, 21,
  // 22 and 23, and slot 15 feeds both 14 and 16. The key is the copy and the value its source.
  const std::map<SpriteId, SpriteId> copies = {{14, 15}, {16, 15}, {17, 18}, {10, 11}, {19, 20},
                                               {12, 13}, {21, 13}, {22, 13}, {23, 13}};
  for (const auto& [copy, source] : copies) EXPECT_EQ(sprite(copy).copiedFrom, source) << copy;

  // The set drops duplicates, so a size of 20 means that no two faces share a slot.
  std::set<int> faces(tileFaces_.begin(), tileFaces_.end());
  EXPECT_EQ(faces.size(), 20u) << "twenty slots of their own";
  for (int face : tileFaces_) {
    // Automatic slots start at 1000, well above the fixed ones, so a tile face cannot overwrite a
    // picture.
    EXPECT_GE(face, 1000);
    EXPECT_EQ(sprite(face).zoom, (Size{138, 138}));
    EXPECT_TRUE(sprite(face).withAlpha);
  }

  EXPECT_EQ(sprite(76).size, (Size{920, 60}));
  // The row strip is the only sprite filled from edge to edge during the load.
  EXPECT_EQ(platform_.fills, (std::vector<std::pair<SpriteId, Colour>>{{76, rgb(234, 221, 199)}}));
  // Font slot to size on a 1080 line screen. The whole map is compared, so an additional font slot
  // has to be added here.
  const std::map<int, int> fontSizes = {{0, 30}, {1, 40}, {2, 26}, {3, 33},
                                        {4, 26}, {5, 50}, {6, 50}, {7, 50}};
  EXPECT_EQ(platform_.fontSizes, fontSizes);
}

// Covers two things at once, the 4:3 picture set and the short pack signature; the other tests of
// this fixture write the long one.
TEST_F(AssetLoad, FourByThreeCatalogueFromAShortHeaderPack) {
  writePack(PackSignature::Short);
  screen(1366, 1024);  // "1.33"
  // 1366 / 1024 is about 1.334, slightly off a true 4:3. If the layout put it in another class,
  // the file names and sizes expected below would not apply.
  ASSERT_EQ(layout_.aspectRatio, Ratio4x3);
  ASSERT_EQ(loadPictures(), std::nullopt);
  EXPECT_EQ(logLines(), expectedPictureLog("AspectRatio:  4:3"));
  // 3840 x 2160 scaled to 1366 wide: nearest(1366 x 2160 / 3840) = nearest(768.375); its bottom
  // row is carried down to the screen's bottom edge.
  EXPECT_EQ(platform_.imageDraws[0].image, (Size{1366, 1024}));
  EXPECT_EQ(sprite(2).size, (Size{1366, 1024}));
  // 1024 x 768 scaled to 1366 wide: 1024.5 rounds to the even 1024.
  EXPECT_EQ(sprite(7).size, (Size{1366, 1024}));
  // (1366 div 100) x 25 = 325 wide; nearest(13.66 x 25 x 417 / 1000) = nearest(142.4).
  EXPECT_EQ(sprite(3).zoom, (Size{325, 142}));
  EXPECT_EQ(sprite(88).zoom, (Size{layout_.tileSize, layout_.tileSize}));
  // The last face must match the back of the tile, or a tile would change size when it is turned
  // over.
  EXPECT_EQ(sprite(tileFaces_[19]).zoom, sprite(88).zoom);
}

TEST_F(AssetLoad, AReopenLoadsEverythingAgainIntoNewTileSlots) {
  writePack();
  screen(1920, 1080);
  ASSERT_EQ(loadPictures(), std::nullopt);
  // A copy, because the second load writes its slots into the same array.
  auto first = tileFaces_;
  platform_.closeScreen();
  // The pack has splash and play backgrounds for 16:9 and 4:3 only, so the new size has to belong
  // to one of these classes for the load to succeed.
  screen(1366, 768);
  ASSERT_EQ(loadPictures(), std::nullopt);
  // The log is not restarted between the loads, so it holds 2 x 48 = 96 lines. Only the count
  // matters here, and the aspect text can be left empty.
  EXPECT_EQ(logLines().size(), 2 * expectedPictureLog("").size());
  EXPECT_NE(tileFaces_, first);
  EXPECT_EQ(sprite(tileFaces_[0]).zoom.w, layout_.tileSize);
  EXPECT_EQ(autoSlots_.next(), 1040) << "the second load takes twenty new slots";
}

// The label depends on the stage that failed. A background that is missing or too big for its
// buffer is reported by its entry name, one that was read but cannot be decoded as "image - " and
// its short name, and a tile face as "tiles" in either case.
TEST_F(AssetLoad, PictureFailuresNameTheirAsset) {
  struct Case {
    const char* what;
    std::string entry;
    Bytes data;  // empty vector with remove = true drops the entry
    bool remove;
    std::string label;
  };
  // Starts from a valid picture and pads it to one byte over the buffer, so its size is the only
  // thing wrong with it.
  Bytes tooBigFace = fakePng(256, 256);
  tooBigFace.resize(204801, 0);
  Bytes tooBigBackground = fakePng(1920, 1080);
  // The background buffer holds 4 x 1024 x 1024 = 4194304 bytes; this is one more.
  tooBigBackground.resize(4194305, 0);
  const Case cases[] = {
      {"missing single picture", "gui_clock.png", {}, true, "gui_clock.png"},
      {"undecodable single picture", "quit.png", Bytes{'n', 'o', 'p', 'e'}, false, "quit.png"},
      {"empty single picture", "button.png", {}, false, "button.png"},
      {"missing tile face", "blue13.png", {}, true, "tiles"},
      {"tile face over 204800 bytes", "blue07.png", tooBigFace, false, "tiles"},
      {"undecodable tile face", "blue01.png", Bytes{1, 2, 3}, false, "tiles"},
      {"undecodable background", "menuback.png", Bytes{'n', 'o', 'p', 'e'}, false,
       "image - menuback"},
      {"undecodable splash", "bgs_16x9.png", Bytes{'x'}, false, "image - bgs"},
      {"missing play background", "ingame_16x9.png", {}, true, "ingame_16x9.png"},
      {"background over 4 MB", "levelselect.png", tooBigBackground, false, "levelselect.png"},
  };
  // Each case starts again from the full set, so exactly one entry is wrong at a time and the
  // label can only come from that one.
  auto original = files_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files_ = original;
    if (c.remove) {
      files_.erase(c.entry);
    } else {
      // Empty data here makes an entry of zero length, a different case from an entry that is not
      // in the pack.
      files_[c.entry] = c.data;
    }
    writePack();
    screen(1920, 1080);
    EXPECT_EQ(failingLoad([this] { return loadPictures(); }), c.label);
  }
}

TEST_F(AssetLoad, MissingOrForeignPackIsAnUnnamedFailure) {
  screen(1920, 1080);
  // No pack has been written yet. Without a readable pack there is no entry to blame, so the
  // pictures report an empty name; the font and sound loaders use a general label in the same
  // situation.
  EXPECT_EQ(failingLoad([this] { return loadPictures(); }), "");
  // Begins with the signature of a ZIP archive, so the file exists and can be read but is not a
  // pack of either kind.
  platform_.putFile(packPath(), "PK\x03\x04 not ours");
  EXPECT_EQ(failingLoad([this] { return loadPictures(); }), "");
}

TEST_F(AssetLoad, GameFontIsHandedOverFromMemory) {
  writePack();
  ASSERT_EQ(loadFont(), std::nullopt);
  EXPECT_EQ(platform_.fontBytes, files_["TitanOne-Regular.ttf"]);
  // The fallbacks follow it, in their order, under the game font's one log line.
  ASSERT_EQ(platform_.fallbackFonts.size(), std::size(manifest::FallbackFontEntries));
  // The size check above is an assertion, which keeps this index inside both lists.
  for (std::size_t i = 0; i < platform_.fallbackFonts.size(); ++i)
    EXPECT_EQ(platform_.fallbackFonts[i], files_[manifest::FallbackFontEntries[i]]) << i;
  EXPECT_EQ(logLines(), std::vector<std::string>{ok("TitanOne-Regular.ttf")});
}

TEST_F(AssetLoad, AMissingOrEmptyFallbackFontIsAFailureOfTheFont) {
  for (const char* name : manifest::FallbackFontEntries) {
    SCOPED_TRACE(name);
    // Taken before the entry is erased and put back at the end of the round, so that each fallback
    // is tried with all the others intact.
    const Bytes kept = files_[name];
    files_.erase(name);
    writePack();
    EXPECT_EQ(failingLoad([this] { return loadFont(); }), "font") << "no entry";
    // The entry was erased above; the subscript creates it again, this time empty.
    files_[name] = Bytes{};
    writePack();
    EXPECT_EQ(failingLoad([this] { return loadFont(); }), "font") << "empty";
    files_[name] = kept;
  }
}

TEST_F(AssetLoad, GameFontFailuresAreAllLabelledFont) {
  // Must stay ahead of the first writePack, while the pack file does not exist.
  EXPECT_EQ(failingLoad([this] { return loadFont(); }), "font") << "no pack";
  // 15 MB of zeros packs small, but unpacks to one byte more than the font buffer holds.
  for (Bytes font : {Bytes{}, Bytes(15728641, 0)}) {
    files_["TitanOne-Regular.ttf"] = font;
    writePack();
    EXPECT_EQ(failingLoad([this] { return loadFont(); }), "font") << font.size() << " bytes";
  }
  files_.erase("TitanOne-Regular.ttf");
  writePack();
  EXPECT_EQ(failingLoad([this] { return loadFont(); }), "font") << "no entry";
  // Holds for all the failures above together: none of them handed a font to the platform before
  // giving up.
  EXPECT_TRUE(platform_.fontBytes.empty());
}

TEST_F(AssetLoad, SoundsLoadInTheirTableOrder) {
  writePack();
  ASSERT_EQ(loadAllSounds(), std::nullopt);
  std::vector<std::string> expected;
  for (const char* name : SoundEntries) expected.push_back(ok(name));
  EXPECT_EQ(logLines(), expected);
  for (int slot = 0; slot <= 8; ++slot) EXPECT_TRUE(platform_.soundsLoaded[slot]) << slot;
}

TEST_F(AssetLoad, SoundFailuresNameTheEntry) {
  // No entry has been looked up yet, so the report uses the label for all sounds.
  EXPECT_EQ(failingLoad([this] { return loadAllSounds(); }), "music and sfx") << "no pack";

  // RIFF is how a WAV file starts. The entry is present and not empty, so it is the content that
  // gets it refused.
  files_["music_kids_play_loop_01.ogg"] = Bytes{'R', 'I', 'F', 'F'};
  writePack();
  EXPECT_EQ(failingLoad([this] { return loadAllSounds(); }), "music_kids_play_loop_01.ogg");
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 4u) << "the four sounds before it loaded";
  EXPECT_EQ(lines[3], ok("music3.ogg"));

  files_.erase("music_kids_play_loop_01.ogg");
  files_.erase("ui_menu_popup_02.ogg");
  writePack();
  // With the fifth and the ninth sound both gone, the fifth is named: loading stops at the first
  // failure in table order.
  EXPECT_EQ(failingLoad([this] { return loadAllSounds(); }), "music_kids_play_loop_01.ogg");
}

}  // namespace
}  // namespace tilvora

namespace tilvora {
namespace {

// The pack the build made: every entry the game asks for is there and fits its buffer.
TEST(BuiltPack, LoadsCompletelyAtEveryWindowSize) {
  const std::string built = std::string(TILVORA_BUILD_DIR) + "/" + DataPackName;
  // Asserted first, so that a missing build output is reported as such and not as a failed load
  // for every resolution.
  ASSERT_TRUE(std::filesystem::exists(built)) << "the build makes " << built << "; it is missing";
  std::ifstream in(built, std::ios::binary);
  // The file is read once and its bytes are given to a new fake platform for each resolution.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string pack = std::string("/game/") + DataPackName;
  for (const ResolutionEntry& r : ResolutionList) {
    SCOPED_TRACE(r.text);
    FakePlatform platform;
    platform.putFile(pack, bytes);
    // Never opened: the loaders need a log to write to, but its lines are not checked here.
    Log log;
    AutoSlots autoSlots;
    std::array<SpriteId, manifest::TileFaceCount> tileFaces{};
    const Layout layout = computeLayout(r.width, r.height);
    ASSERT_EQ(
        loadSpriteAssets(platform, platform, log, picturesFor(layout), autoSlots, tileFaces, pack),
        std::nullopt);
    EXPECT_EQ(platform.spriteSize(slot::PlayBackground).w, r.width);
    // The font and the sounds do not depend on the window size, so they are loaded at this width
    // alone to save time. The resolution list has to keep an entry 1280 wide, or they would go
    // unchecked.
    if (r.width == 1280) {
      ASSERT_EQ(installGameFont(platform, platform, log, pack), std::nullopt);
      ASSERT_EQ(loadSounds(platform, platform, log, pack), std::nullopt);
      EXPECT_EQ(platform.soundsLoaded.size(), 9u);
    }
  }
}

}  // namespace
}  // namespace tilvora

namespace tilvora {
namespace {

// Start-up turns a loader's failure into the asset report: its FAILED line, one message box, and
// the end of the game without saving.
TEST(AssetReport, AMissingEntryEndsTheGameWithItsName) {
  struct Case {
    const char* entry;
    const char* label;
  };
  // The cases cover the font, the first and a later sound, a background, a single picture and a
  // tile face, so each loader's label is followed through to the report.
  const Case cases[] = {
      {"TitanOne-Regular.ttf", "font"},
      {"music0.ogg", "music0.ogg"},  // the first sound: nothing at all is left to decode
      {"beep_funny_scanning_targeting_02.ogg", "beep_funny_scanning_targeting_02.ogg"},
      {"bgs_16x9.png", "bgs_16x9.png"},
      {"levelselect_arrow.png", "levelselect_arrow.png"},
      {"blue20.png", "tiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TestGameOptions o;
    // Leaves this entry out of the pack that the test game starts from.
    o.missingEntries = {c.entry};
    TestGame t(o);
    EXPECT_FALSE(t.start());
    EXPECT_TRUE(t.fatal);
    ASSERT_EQ(t.fake.messageBoxes.size(), 1u);
    EXPECT_EQ(t.fake.messageBoxes[0].second, t.game.text("tErrorASSET"));
    const std::string log = t.logText();
    ASSERT_FALSE(log.empty());
    // The log ends in a newline, so the search starts one character before it and finds the end of
    // the line before the last. For "A\nB\n" it starts at 2, finds 1, and the text from 2 is
    // "B\n". If there is only one line, npos + 1 wraps to 0 and the whole log is compared.
    EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1), failed(c.label) + "\n");
    // No preferences file may appear: a game that failed to start must not write settings.
    EXPECT_FALSE(t.fake.fileText((t.userDir() / "Tilvora.prefs").string()));
  }
}

TEST(Manifest, EveryEntryOnceWithItsBuffer) {
  // emplace refuses a name that is already there, which is how a duplicate entry is noticed.
  std::map<std::string, manifest::Entry> byName;
  for (const manifest::Entry& e : manifest::entries())
    EXPECT_TRUE(byName.emplace(e.name, e).second) << e.name << " twice";
  // 6 splash pictures, 5 play backgrounds, 2 more backgrounds, 22 pictures, 20 faces, the focus
  // frame, 9 sounds, the font and its fallbacks.
  EXPECT_EQ(byName.size(), 66u + std::size(manifest::FallbackFontEntries));
  // The three buffers are 4 MB for backgrounds, 204800 bytes for small pictures and tile faces,
  // and 15 MB for sounds and fonts. The loader tests go one byte over these same limits.
  const std::pair<const char*, std::size_t> buffers[] = {
      {"bgs_17x9.png", 4194304},
      {"ingame_16x10.png", 4194304},
      {"menuback.png", 4194304},
      {"levelselect.png", 4194304},
      {"logo.png", 204800},
      {"blue07.png", 204800},
      {"music3.ogg", 15728640},
      {"ui_menu_popup_02.ogg", 15728640},
      {"TitanOne-Regular.ttf", 15728640},
      {"m-plus-rounded-1c-japanese-900-normal.woff2", 15728640},
  };
  for (const auto& [name, size] : buffers) {
    SCOPED_TRACE(name);
    // Asserted because at() below throws for an unknown name.
    ASSERT_TRUE(byName.contains(name));
    EXPECT_EQ(manifest::bufferSize(byName.at(name).buffer), size);
  }
  EXPECT_FALSE(byName.contains("ingame_17x9.png")) << "17:9 has no play background of its own";
  EXPECT_EQ(byName.at("TitanOne-Regular.ttf").kind, manifest::EntryKind::Font);
  for (const char* name : manifest::FallbackFontEntries)
    EXPECT_EQ(byName.at(name).kind, manifest::EntryKind::Font) << name;
}

TEST(Manifest, EveryAspectClassLoadsPicturesThePackHas) {
  std::set<std::string> names;
  for (const manifest::Entry& e : manifest::entries()) names.insert(e.name);
  // Steps through the classes as integers, so their constants have to be consecutive with
  // RatioCustom last. A class added after it would not be visited.
  for (int aspect = Ratio3x2; aspect <= RatioCustom; ++aspect) {
    SCOPED_TRACE(aspect);
    EXPECT_TRUE(names.contains(splashPictureName(aspect))) << splashPictureName(aspect);
    // Classes may share a picture. The manifest has no 17:9 play background, so the name returned
    // for such a class has to be that of another one.
    EXPECT_TRUE(names.contains(ingamePictureName(aspect))) << ingamePictureName(aspect);
  }
}

// Compares the manifest with the table of picture sizes that the tests build their packs from, so
// the two cannot drift apart.
TEST(Manifest, TheTestPackIsTheManifest) {
  std::set<std::string> pictures;
  for (const manifest::Entry& e : manifest::entries()) {
    if (e.kind != manifest::EntryKind::Picture) continue;
    pictures.insert(e.name);
    ASSERT_TRUE(pictureSizes().contains(e.name)) << e.name;
    EXPECT_EQ(pictureSizes().at(e.name), e.native) << e.name;
  }
  // Every manifest picture was found in the table above, so equal counts mean that the table has
  // no additional ones.
  EXPECT_EQ(pictures.size(), pictureSizes().size());
}

TEST(Manifest, SoundAndFontSlotsAreEachLoadedOnce) {
  std::set<int> sounds;
  // insert reports false when the slot is already taken. Together with the full set compared
  // below, this rules out both duplicates and gaps.
  for (const manifest::Sound& s : manifest::Sounds) EXPECT_TRUE(sounds.insert(s.slot).second);
  EXPECT_EQ(sounds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  std::set<int> fonts;
  for (const manifest::FontSize& f : manifest::FontSizes) EXPECT_TRUE(fonts.insert(f.slot).second);
  EXPECT_EQ(fonts, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(Manifest, AutomaticSlotsCountUpFromAThousand) {
  AutoSlots slots;
  // next only looks at the coming number, so the first take still returns 1000.
  EXPECT_EQ(slots.next(), 1000);
  EXPECT_EQ(slots.take(), 1000);
  EXPECT_EQ(slots.take(), 1001);
  // A counter can also start further on and then behaves in the same way.
  AutoSlots later(1040);
  EXPECT_EQ(later.take(), 1040);
  EXPECT_EQ(later.next(), 1041);
  // Keeps the two ranges apart: the fixed slots must never grow into the automatic ones.
  EXPECT_GT(slot::FirstAuto, slot::LastFixed);
}

// The fixed slots keep the numbers the screens have always drawn and stored (a level's state is
// its button's slot): the lists they are counted from may only grow at their end.
TEST(Manifest, FixedSlotsKeepTheirNumbers) {
  struct Case {
    const char* name;
    SpriteId slot;
    // Written as a plain number, so it stays put when a constant moves and the difference shows.
    SpriteId number;
  };
  // Idle and hover pictures of a button sit next to each other, hover one above idle. A new slot
  // gets a new row at the end, and no existing number changes.
  const Case cases[] = {
      {"Screenshot", slot::Screenshot, 0},
      {"Shadow", slot::Shadow, 1},
      {"Splash", slot::Splash, 2},
      {"Logo", slot::Logo, 3},
      {"MenuBackground", slot::MenuBackground, 4},
      {"Pointer", slot::Pointer, 5},
      {"LevelSelectBackground", slot::LevelSelectBackground, 6},
      {"PlayBackground", slot::PlayBackground, 7},
      {"ButtonIdleBase", slot::ButtonIdleBase, 8},
      {"ButtonHoverBase", slot::ButtonHoverBase, 9},
      {"MainMenuPanel", slot::MainMenuPanel, 10},
      {"MainMenuPicture", slot::MainMenuPicture, 11},
      {"SettingsPanel", slot::SettingsPanel, 12},
      {"SettingsPicture", slot::SettingsPicture, 13},
      {"CreditsPanel", slot::CreditsPanel, 14},
      {"CreditsPicture", slot::CreditsPicture, 15},
      {"HelpPanel", slot::HelpPanel, 16},
      {"QuitPanel", slot::QuitPanel, 17},
      {"QuitPicture", slot::QuitPicture, 18},
      {"InGameMenuPanel", slot::InGameMenuPanel, 19},
      {"InGameMenuPicture", slot::InGameMenuPicture, 20},
      {"LevelFinishedPanel", slot::LevelFinishedPanel, 21},
      {"LevelFailedPanel", slot::LevelFailedPanel, 22},
      {"CompletedPanel", slot::CompletedPanel, 23},
      {"MenuStartIdle", slot::MenuStartIdle, 24},
      {"MenuStartHover", slot::MenuStartHover, 25},
      {"MenuSettingsIdle", slot::MenuSettingsIdle, 26},
      {"MenuSettingsHover", slot::MenuSettingsHover, 27},
      {"MenuHelpIdle", slot::MenuHelpIdle, 28},
      {"MenuHelpHover", slot::MenuHelpHover, 29},
      {"MenuCreditsIdle", slot::MenuCreditsIdle, 30},
      {"MenuCreditsHover", slot::MenuCreditsHover, 31},
      {"MenuQuitIdle", slot::MenuQuitIdle, 32},
      {"MenuQuitHover", slot::MenuQuitHover, 33},
      {"InGameResumeIdle", slot::InGameResumeIdle, 34},
      {"InGameResumeHover", slot::InGameResumeHover, 35},
      {"InGameRestartIdle", slot::InGameRestartIdle, 36},
      {"InGameRestartHover", slot::InGameRestartHover, 37},
      {"InGameQuitIdle", slot::InGameQuitIdle, 38},
      {"InGameQuitHover", slot::InGameQuitHover, 39},
      {"MusicOnIdle", slot::MusicOnIdle, 40},
      {"MusicOnHover", slot::MusicOnHover, 41},
      {"MusicOffIdle", slot::MusicOffIdle, 42},
      {"MusicOffHover", slot::MusicOffHover, 43},
      {"SoundsOnIdle", slot::SoundsOnIdle, 44},
      {"SoundsOnHover", slot::SoundsOnHover, 45},
      {"SoundsOffIdle", slot::SoundsOffIdle, 46},
      {"SoundsOffHover", slot::SoundsOffHover, 47},
      {"WindowedIdle", slot::WindowedIdle, 48},
      {"WindowedHover", slot::WindowedHover, 49},
      {"FullScreenIdle", slot::FullScreenIdle, 50},
      {"FullScreenHover", slot::FullScreenHover, 51},
      {"BorderlessIdle", slot::BorderlessIdle, 52},
      {"BorderlessHover", slot::BorderlessHover, 53},
      {"SettingsOkIdle", slot::SettingsOkIdle, 54},
      {"SettingsOkHover", slot::SettingsOkHover, 55},
      {"SettingsCancelIdle", slot::SettingsCancelIdle, 56},
      {"SettingsCancelHover", slot::SettingsCancelHover, 57},
      {"HelpBackIdle", slot::HelpBackIdle, 58},
      {"HelpBackHover", slot::HelpBackHover, 59},
      {"CreditsBackIdle", slot::CreditsBackIdle, 60},
      {"CreditsBackHover", slot::CreditsBackHover, 61},
      {"QuitYesIdle", slot::QuitYesIdle, 62},
      {"QuitYesHover", slot::QuitYesHover, 63},
      {"QuitNoIdle", slot::QuitNoIdle, 64},
      {"QuitNoHover", slot::QuitNoHover, 65},
      {"LevelFinishedNextIdle", slot::LevelFinishedNextIdle, 66},
      {"LevelFinishedNextHover", slot::LevelFinishedNextHover, 67},
      {"LevelFinishedMenuIdle", slot::LevelFinishedMenuIdle, 68},
      {"LevelFinishedMenuHover", slot::LevelFinishedMenuHover, 69},
      {"LevelFailedRetryIdle", slot::LevelFailedRetryIdle, 70},
      {"LevelFailedRetryHover", slot::LevelFailedRetryHover, 71},
      {"LevelFailedMenuIdle", slot::LevelFailedMenuIdle, 72},
      {"LevelFailedMenuHover", slot::LevelFailedMenuHover, 73},
      {"CompletedMenuIdle", slot::CompletedMenuIdle, 74},
      {"CompletedMenuHover", slot::CompletedMenuHover, 75},
      {"RowStrip", slot::RowStrip, 76},
      {"LevelSelectBackIdle", slot::LevelSelectBackIdle, 77},
      {"LevelSelectBackHover", slot::LevelSelectBackHover, 78},
      {"LevelSelectArrow", slot::LevelSelectArrow, 79},
      {"PauseIdle", slot::PauseIdle, 80},
      {"PauseHover", slot::PauseHover, 81},
      {"Clock", slot::Clock, 82},
      {"LevelButtonLocked", slot::LevelButtonLocked, 83},
      {"LevelButtonOpen", slot::LevelButtonOpen, 84},
      {"LevelButtonFinished", slot::LevelButtonFinished, 85},
      {"TimeBarBack", slot::TimeBarBack, 86},
      {"TimeBarFront", slot::TimeBarFront, 87},
      {"TileBack", slot::TileBack, 88},
      {"FocusFrame", slot::FocusFrame, 89},
      {"AccessPanel", slot::AccessPanel, 90},
      {"AccessBackIdle", slot::AccessBackIdle, 91},
      {"AccessBackHover", slot::AccessBackHover, 92},
      {"AccessEntryIdle", slot::AccessEntryIdle, 93},
      {"AccessEntryHover", slot::AccessEntryHover, 94},
  };
  for (const Case& c : cases) EXPECT_EQ(c.slot, c.number) << c.name;
  // The settings rows start at slot 40, so this name must move with the first music button.
  EXPECT_EQ(slot::SettingsRows, slot::MusicOnIdle);
  // Has to name the last row of the table. When a fixed slot is added, this line and the table
  // change together.
  EXPECT_EQ(slot::LastFixed, slot::AccessEntryHover);
}

}  // namespace
}  // namespace tilvora
