// Build-time picture generator: draws every picture of the game into one directory.
// Usage: picgen <output directory> <game font file>
//        picgen --icons <output directory>   (the game's icon, kept apart from the data pack)

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "icon.h"
#include "scenes.h"
#include "tiles.h"
#include "widgets.h"

namespace tilvora::picgen {
namespace {

struct Entry {
  std::string name;
  int width;
  int height;
  bool alpha;
  std::function<void(Canvas&)> draw;
};

std::vector<Entry> allEntries(const GameFont& font) {
  std::vector<Entry> entries;
  // Full-screen pictures per aspect class: all 1920 wide, the height giving the ratio.
  const std::vector<std::pair<std::string, int>> classes{
      {"3x2", 1280}, {"4x3", 1440}, {"5x4", 1536}, {"16x9", 1080}, {"16x10", 1200}, {"17x9", 1017}};
  for (const auto& [ratio, height] : classes) {
    entries.push_back({"bgs_" + ratio + ".png", 1920, height, false,
                       [&font](Canvas& c) { drawStudioSplash(c, font); }});
  }
  for (const auto& [ratio, height] : classes) {
    if (ratio == "17x9") continue;  // that class has no play screen
    entries.push_back({"ingame_" + ratio + ".png", 1920, height, false, drawPlayBackground});
  }
  entries.push_back({"menuback.png", 1920, 1536, false, drawMenuBackground});
  entries.push_back({"levelselect.png", 1920, 1536, false, drawLevelMap});
  entries.push_back({"shadow.png", 64, 64, true, drawShadow});
  entries.push_back({"pointer.png", 48, 48, true, drawPointer});
  entries.push_back({"logo.png", 960, 400, true, [&font](Canvas& c) { drawLogo(c, font); }});
  entries.push_back({"credits.png", 880, 1030, true, drawPanel});
  entries.push_back({"quit.png", 700, 585, true, drawPanel});
  entries.push_back({"mainmenu.png", 700, 1162, true, drawPanel});
  entries.push_back({"ingame_menu.png", 700, 737, true, drawPanel});
  entries.push_back({"settings.png", 1000, 868, true, drawPanel});
  entries.push_back({"button.png", 326, 120, false, [](Canvas& c) { drawMenuButton(c, false); }});
  entries.push_back(
      {"button_active.png", 326, 120, false, [](Canvas& c) { drawMenuButton(c, true); }});
  entries.push_back(
      {"gui_pause.png", 128, 128, false, [](Canvas& c) { drawPauseButton(c, false); }});
  entries.push_back(
      {"gui_pause_active.png", 128, 128, false, [](Canvas& c) { drawPauseButton(c, true); }});
  entries.push_back({"gui_clock.png", 128, 128, true, drawClock});
  entries.push_back(
      {"levelselect_back.png", 128, 128, false, [](Canvas& c) { drawMapBackButton(c, false); }});
  entries.push_back({"levelselect_back_active.png", 128, 128, false,
                     [](Canvas& c) { drawMapBackButton(c, true); }});
  entries.push_back({"level_locked.png", 160, 136, true,
                     [](Canvas& c) { drawLevelButton(c, LevelLook::Locked); }});
  entries.push_back(
      {"level_open.png", 160, 136, true, [](Canvas& c) { drawLevelButton(c, LevelLook::Open); }});
  entries.push_back({"level_finished.png", 160, 136, true,
                     [](Canvas& c) { drawLevelButton(c, LevelLook::Finished); }});
  entries.push_back({"levelselect_arrow.png", 160, 136, true, drawLevelArrow});
  entries.push_back({"timeback.png", 681, 64, false, drawTimeTrack});
  entries.push_back({"timefront.png", 681, 64, true, drawTimeFill});
  entries.push_back({"back.png", 256, 256, true, drawTileBack});
  for (int face = 1; face <= faceCount; ++face) {
    char name[16];
    std::snprintf(name, sizeof name, "blue%02d.png", face);
    entries.push_back({name, 256, 256, true, [face](Canvas& c) { drawTileFace(c, face); }});
  }
  return entries;
}

int run(int argc, char** argv) {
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
  const GameFont font(argv[2]);
  for (const Entry& entry : allEntries(font)) {
    Canvas canvas(entry.width, entry.height, entry.alpha);
    entry.draw(canvas);
    canvas.writePng(outDir / entry.name);
  }
  return 0;
}

}  // namespace
}  // namespace tilvora::picgen

int main(int argc, char** argv) {
  try {
    return tilvora::picgen::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picgen: %s\n", e.what());
    return 1;
  }
}
