// Build-time picture generator: draws every picture the asset manifest names into one directory.
// Usage: picgen <output directory> <game font file>
//        picgen --icons <output directory>   (the game's icon, kept apart from the data pack)

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/manifest.h"
#include "canvas.h"
#include "icon.h"
#include "scenes.h"
#include "tiles.h"
#include "widgets.h"

namespace tilvora::picgen {
namespace {

using Draw = std::function<void(Canvas&)>;

// One picture still to be made: its file name under the output directory, its canvas size in
// pixels, whether the canvas has alpha, and the function that paints it. Nothing is painted while
// entries are collected; run calls the function later.
struct Entry {
  std::string name;
  int width;
  int height;
  bool alpha;
  Draw draw;
};

// The drawing of each single picture, by the slot the game loads it into.
std::map<SpriteId, Draw> singlePictureDrawings(const GameFont& font) {
  // The logo drawing holds the font by reference, so neither this map nor an Entry copied from it
  // may be used once the GameFont is gone.
  return {
      {slot::Shadow, drawShadow},
      {slot::Pointer, drawPointer},
      {slot::Logo, [&font](Canvas& c) { drawLogo(c, font); }},
      {slot::CreditsPicture, drawPanel},
      {slot::QuitPicture, drawPanel},
      {slot::MainMenuPicture, drawPanel},
      {slot::InGameMenuPicture, drawPanel},
      {slot::SettingsPicture, drawPanel},
      {slot::ButtonIdleBase, [](Canvas& c) { drawMenuButton(c, false); }},
      {slot::ButtonHoverBase, [](Canvas& c) { drawMenuButton(c, true); }},
      {slot::PauseIdle, [](Canvas& c) { drawPauseButton(c, false); }},
      {slot::PauseHover, [](Canvas& c) { drawPauseButton(c, true); }},
      {slot::Clock, drawClock},
      {slot::LevelSelectBackIdle, [](Canvas& c) { drawMapBackButton(c, false); }},
      {slot::LevelSelectBackHover, [](Canvas& c) { drawMapBackButton(c, true); }},
      {slot::LevelButtonLocked, [](Canvas& c) { drawLevelButton(c, LevelLook::Locked); }},
      {slot::LevelButtonOpen, [](Canvas& c) { drawLevelButton(c, LevelLook::Open); }},
      {slot::LevelButtonFinished, [](Canvas& c) { drawLevelButton(c, LevelLook::Finished); }},
      {slot::LevelSelectArrow, drawLevelArrow},
      {slot::TimeBarBack, drawTimeTrack},
      {slot::TimeBarFront, drawTimeFill},
      {slot::TileBack, drawTileBack},
      {slot::FocusFrame, drawFocusFrame},
  };
}

// The drawing of each background of its own, by its slot.
std::map<SpriteId, Draw> backgroundDrawings() {
  return {{slot::MenuBackground, drawMenuBackground}, {slot::LevelSelectBackground, drawLevelMap}};
}

Entry entryOf(std::string name, Size size, bool alpha, Draw draw) {
  return {std::move(name), static_cast<int>(size.w), static_cast<int>(size.h), alpha,
          std::move(draw)};
}

// The returned reference points into the map, so the map has to outlive it; allEntries keeps its
// maps in locals and entryOf takes a copy. A slot without a drawing throws, and the name serves
// just the message.
template <typename Map>
const Draw& drawingFor(const Map& drawings, SpriteId id, const char* name) {
  auto it = drawings.find(id);
  if (it == drawings.end()) throw std::runtime_error(std::string("no drawing for ") + name);
  return it->second;
}

// Every picture the manifest names, each with the drawing for its slot, at its native size.
// Backgrounds are drawn without alpha.
std::vector<Entry> allEntries(const GameFont& font) {
  static_assert(faceCount == manifest::TileFaceCount);
  std::vector<Entry> entries;
  for (const manifest::AspectPictures& a : manifest::AspectBackgrounds) {
    entries.push_back(
        entryOf(a.splash, a.native, false, [&font](Canvas& c) { drawStudioSplash(c, font); }));
    // A null play name adds no play entry, while the splash above is added either way.
    if (a.play) entries.push_back(entryOf(a.play, a.native, false, drawPlayBackground));
  }
  const auto backgrounds = backgroundDrawings();
  for (const manifest::Background& b : manifest::Backgrounds) {
    // Backgrounds with another source are skipped before the lookup, so they need no drawing in
    // the map.
    if (b.source != manifest::BackgroundSource::Entry) continue;
    entries.push_back(entryOf(b.name, b.native, false, drawingFor(backgrounds, b.slot, b.name)));
  }
  const auto singles = singlePictureDrawings(font);
  for (const manifest::Picture& p : manifest::SinglePictures)
    entries.push_back(entryOf(p.name, p.native, p.withAlpha, drawingFor(singles, p.slot, p.name)));
  for (int face = 1; face <= manifest::TileFaceCount; ++face) {
    // The face number is captured by value because the drawing runs after this loop has ended.
    entries.push_back(entryOf(manifest::tileFaceName(face), manifest::TileFaceNative, true,
                              [face](Canvas& c) { drawTileFace(c, face); }));
  }
  // These share the map of the single pictures, so an equal slot gives the same drawing under
  // another name and size.
  for (const manifest::Picture& p : manifest::QuietPictures)
    entries.push_back(entryOf(p.name, p.native, p.withAlpha, drawingFor(singles, p.slot, p.name)));
  return entries;
}

int run(int argc, char** argv) {
  // This test has to come first: the icon call also has three arguments and would otherwise be
  // read as an output directory called "--icons" and a font file.
  if (argc == 3 && std::string(argv[1]) == "--icons") {
    writeIcons(argv[2]);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output directory> <game font file>\n", argv[0]);
    std::fprintf(stderr, "       %s --icons <output directory>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::filesystem::create_directories(outDir);
  // The font must exist before the entries are built and stay until the last one is drawn, since
  // some drawings refer to it.
  const GameFont font(argv[2]);
  // The whole list is built before the first canvas, so a missing drawing stops the run with no
  // picture written. A later failure leaves the pictures already saved in place.
  for (const Entry& entry : allEntries(font)) {
    Canvas canvas(entry.width, entry.height, entry.alpha);
    entry.draw(canvas);
    canvas.writePng(outDir / entry.name);
  }
  return 0;
}

}  // namespace
}  // namespace tilvora::picgen

// Exit codes are 0 for success, 1 for an exception reported here and 2 for wrong usage.
int main(int argc, char** argv) {
  try {
    return tilvora::picgen::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picgen: %s\n", e.what());
    return 1;
  }
}
