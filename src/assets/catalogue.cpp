#include "assets/catalogue.h"

#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_buffer.h"
#include "assets/fonts.h"
#include "assets/pack_reader.h"
#include "core/data_dirs.h"
#include "core/fatal.h"
#include "core/game.h"

namespace tilvora {

namespace {

constexpr ImageId BackgroundImage = 1;

enum class Zoom { None, Screen, Logo, GuiUnit, LevelButton, TimeBar, Tile };

struct Picture {
  const char* entry;
  int slot;
  bool withAlpha;
  Zoom zoom;
  std::vector<int> copies;
};

// The single pictures in their load order; copies are made right after their source is logged.
const Picture SinglePictures[] = {
    {"shadow.png", 1, true, Zoom::Screen, {}},
    {"pointer.png", 5, true, Zoom::None, {}},
    {"logo.png", 3, true, Zoom::Logo, {}},
    {"credits.png", 15, true, Zoom::None, {14, 16}},
    {"quit.png", 18, true, Zoom::None, {17}},
    {"mainmenu.png", 11, true, Zoom::None, {10}},
    {"ingame_menu.png", 20, true, Zoom::None, {19}},
    {"settings.png", 13, true, Zoom::None, {12, 21, 22, 23}},
    {"button.png", 8, false, Zoom::None, {}},
    {"button_active.png", 9, false, Zoom::None, {}},
    {"gui_pause.png", 80, false, Zoom::GuiUnit, {}},
    {"gui_pause_active.png", 81, false, Zoom::GuiUnit, {}},
    {"gui_clock.png", 82, true, Zoom::GuiUnit, {}},
    {"levelselect_back.png", 77, false, Zoom::GuiUnit, {}},
    {"levelselect_back_active.png", 78, false, Zoom::GuiUnit, {}},
    {"level_locked.png", 83, true, Zoom::LevelButton, {}},
    {"level_open.png", 84, true, Zoom::LevelButton, {}},
    {"levelselect_arrow.png", 79, true, Zoom::LevelButton, {}},
    {"timeback.png", 86, false, Zoom::TimeBar, {}},
    {"timefront.png", 87, true, Zoom::TimeBar, {}},
    {"level_finished.png", 85, true, Zoom::LevelButton, {}},
    {"back.png", 88, true, Zoom::Tile, {}},
};

void applyZoom(Game& game, int slot, Zoom zoom) {
  const Layout& l = game.layout;
  Platform& p = game.platform;
  switch (zoom) {
    case Zoom::None:
      break;
    case Zoom::Screen:
      p.zoomSprite(slot, l.screenWidth, l.screenHeight);
      break;
    case Zoom::Logo: {
      // The width is a whole quarter of the screen in hundredths; the height keeps the picture's
      // proportions from the exact quarter.
      const Size s = p.spriteSize(slot);
      const i64 h = s.w > 0 ? nearest(l.screenWidth / 100.0 * 25 * static_cast<double>(s.h) /
                                      static_cast<double>(s.w))
                            : 0;
      p.zoomSprite(slot, l.screenWidth / 100 * 25, h);
      break;
    }
    case Zoom::GuiUnit:
      p.zoomSprite(slot, l.guiUnit, l.guiUnit);
      break;
    case Zoom::LevelButton:
      p.zoomSprite(slot, l.levelButtonWidth, l.levelButtonHeight);
      break;
    case Zoom::TimeBar:
      p.zoomSprite(slot, l.timeBarWidth, l.guiUnit);
      break;
    case Zoom::Tile:
      p.zoomSprite(slot, l.tileSize, l.tileSize);
      break;
  }
}

struct Background {
  const char* group;
  int slot;
  bool bottomAligned;
};

void loadBackground(Game& game, PackReader& pack, const Background& bg, const std::string& entry,
                    const std::string& labelLine) {
  Platform& p = game.platform;
  const i64 w = game.layout.screenWidth;
  const i64 h = game.layout.screenHeight;
  AssetBuffer buffer(BackgroundBufferSize);
  if (!buffer) assetFailed(game, std::string("memory - ") + bg.group);
  // A class without a picture of its own for this slot cannot show the screen at all.
  if (entry.empty()) assetFailed(game, std::string("image - ") + bg.group);
  if (!labelLine.empty()) game.log.writeLogLine(labelLine);
  auto size = pack.extract(entry, buffer.span());
  if (!size || *size == 0) assetFailed(game, entry);
  if (!p.decodeImage(BackgroundImage, buffer.first(*size)))
    assetFailed(game, std::string("image - ") + bg.group);
  Size image = p.imageSize(BackgroundImage);
  if (image.w != w && image.w > 0) {
    const float height =
        static_cast<float>(w) * static_cast<float>(image.h) / static_cast<float>(image.w);
    p.resizeImage(BackgroundImage, w, nearest(height));
    image = p.imageSize(BackgroundImage);
  }
  if (bg.bottomAligned) {
    // Resting on the bottom edge; what the picture does not cover stays transparent.
    p.createSprite(bg.slot, w, h);
    p.drawImageIntoSprite(bg.slot, BackgroundImage, 0, h - image.h);
  } else {
    p.createSprite(bg.slot, w, image.h);
    p.drawImageIntoSprite(bg.slot, BackgroundImage, 0, 0);
  }
  p.freeImage(BackgroundImage);
  game.log.asset(bg.group, true);
}

void loadPicture(Game& game, PackReader& pack, const Picture& picture) {
  AssetBuffer buffer(PictureBufferSize);
  if (!buffer) assetFailed(game, picture.entry);
  auto size = pack.extract(picture.entry, buffer.span());
  if (!size || *size == 0) assetFailed(game, picture.entry);
  // A picture that does not decode would leave a hole in a screen: report it like a missing one.
  if (!game.platform.loadSprite(picture.slot, buffer.first(*size), picture.withAlpha))
    assetFailed(game, picture.entry);
  applyZoom(game, picture.slot, picture.zoom);
  game.log.asset(picture.entry, true);
  for (int copy : picture.copies) game.platform.copySprite(copy, picture.slot);
}

void loadTileFaces(Game& game, PackReader& pack) {
  for (int i = 1; i <= 20; ++i) {
    AssetBuffer buffer(PictureBufferSize);
    if (!buffer) assetFailed(game, "tiles");
    char name[16];
    std::snprintf(name, sizeof name, "blue%02d.png", i);
    auto size = pack.extract(name, buffer.span());
    if (!size || *size == 0) assetFailed(game, "tiles");
    const int slot = game.newSpriteId();
    if (!game.platform.loadSprite(slot, buffer.first(*size), true)) assetFailed(game, "tiles");
    game.tileFaces[static_cast<std::size_t>(i - 1)] = slot;
    game.platform.zoomSprite(slot, game.layout.tileSize, game.layout.tileSize);
    game.log.asset("tiles", true);
  }
}

}  // namespace

void loadSpriteAssets(Game& game) {
  auto pack = PackReader::open(packFolder(game.gameDir, game.dataDir) + DataPackName);
  if (!pack) assetFailed(game, "");
  const int aspect = game.layout.aspectRatio;
  loadBackground(game, *pack, {"bgs", 2, false}, splashPictureName(aspect),
                 splashLabelLine(aspect));
  loadBackground(game, *pack, {"menuback", 4, true}, "menuback.png", "");
  loadBackground(game, *pack, {"levelselect", 6, true}, "levelselect.png", "");
  loadBackground(game, *pack, {"ingame", 7, false}, ingamePictureName(aspect),
                 ingameLabelLine(aspect));
  for (const Picture& picture : SinglePictures) loadPicture(game, *pack, picture);
  loadTileFaces(game, *pack);
  pack.reset();
  createFontSlots(game);
  game.platform.createSprite(76, 920, 60);
  game.platform.fillSprite(76, {0, 0, 920, 60}, PanelBeige);
}

}  // namespace tilvora
