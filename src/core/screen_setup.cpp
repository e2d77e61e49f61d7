/*
 * Makes everything that depends on the size of the screen, at start-up and again after a change of
 * mode or size. An opened screen first gets its layout, which is stored in game.layout; the level
 * buttons, the pictures from the data pack and the screen builds then follow from it, in that
 * order. A re-open closes the old screen, takes over the pending settings and goes through the
 * same opening and preparing, then leaves a flag for the frame loop. Failures to open or load go
 * to the fatal handlers.
 */
#include "core/screen_setup.h"

#include "assets/catalogue.h"
#include "base/product.h"
#include "core/fatal.h"
#include "display/screen.h"
#include "game/stored_levels.h"
#include "store/progress.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

// The row of the manifest's aspect pictures that a class draws; 16:9 for the classes without
// pictures of their own.
const manifest::AspectPictures& aspectPictures(int aspectClass) {
  // The results are row positions in manifest::AspectBackgrounds, so the two must change together.
  // Row 3 is the 16:9 one and serves every class not named here.
  const auto index = [](int cls) -> std::size_t {
    switch (cls) {
      case Ratio3x2:
        return 0;
      case Ratio4x3:
        return 1;
      case Ratio5x4:
        return 2;
      case Ratio16x10:
        return 4;
      case Ratio17x9:
        return 5;
      default:
        return 3;
    }
  };
  return manifest::AspectBackgrounds[index(aspectClass)];
}

// Must stay equal to the default row in aspectPictures.
constexpr std::size_t SixteenByNine = 3;

}  // namespace

const char* splashPictureName(int aspectClass) { return aspectPictures(aspectClass).splash; }

const char* ingamePictureName(int aspectClass) {
  const char* play = aspectPictures(aspectClass).play;
  // A row may have a splash but no play background; the null is then replaced by the 16:9 picture,
  // whose own entry therefore must not be null.
  return play ? play : manifest::AspectBackgrounds[SixteenByNine].play;
}

PictureLayout pictureLayoutFor(const Layout& l) {
  // The pictures are those of the area's shape; a 17:9 screen keeps its own splash, which hangs
  // in its 16:9 area like a picture on a screen a little taller than it. The label lines are
  // the screen's own class's.
  const int splashClass = l.aspectRatio == Ratio17x9 ? Ratio17x9 : l.areaClass;
  return {l.screenWidth,
          l.screenHeight,
          {l.area.x, l.area.y, l.area.w, l.area.h},
          l.guiUnit,
          l.levelButtonWidth,
          l.levelButtonHeight,
          l.timeBarWidth,
          l.tileSize,
          splashPictureName(splashClass),
          splashLabelLine(l.aspectRatio),
          ingamePictureName(l.areaClass),
          ingameLabelLine(l.aspectRatio)};
}

void openScreenOrFail(Game& game) {
  if (!openGameScreen(game.video, game.log, game.layout, game.settings.gameScreen,
                      game.screen.windowPlacement))
    screenFailed(game);
}

void prepareOpenedScreen(Game& game, bool readProgress) {
  // Only the width and height of the old layout are kept; everything else is computed anew, so
  // this has to come before all steps that read the layout.
  game.layout = computeLayout(game.layout.screenWidth, game.layout.screenHeight);
  game.log.line("AspectRatio:", std::to_string(game.layout.aspectRatio));
  game.video.setOrigin(game.layout.area.x, game.layout.area.y);
  layoutLevelButtons(game.levelSelect, game.layout);
  if (readProgress) {
    // Without a folder to save in no file is read, and the levels start from this first-run
    // progress.
    StoredLevels stored = firstRunProgress();
    Paths& paths = game.paths;
    if (paths.saving)
      paths.keepProgressFile = loadProgress(game.files, paths.saveTo, stored).mustBeKept();
    setLevelStates(game.progress, stored);
  }
  const auto failure = loadSpriteAssets(
      game.files, game.pictures, game.log, pictureLayoutFor(game.layout), game.sprites.autoSlots,
      game.sprites.tileFaces, game.paths.packDir() + DataPackName);
  if (failure) assetFailed(game, *failure);
  buildAllScreens(game);
  game.log.line("TileSize: ", std::to_string(game.layout.tileSize));
}

void reopenGameScreen(Game& game) {
  game.video.closeScreen();
  // Copied before the size is chosen, since chooseScreenSize and openScreenOrFail both read the
  // mode from settings.
  game.settings.gameScreen = game.pending.gameScreen;
  game.settings.resolution = game.pending.resolution;
  game.screen.windowPlacement = chooseScreenSize(
      game.layout, game.video, game.log, game.settings.gameScreen, game.settings.resolution, false);
  openScreenOrFail(game);
  // The progress is not read again: the file may be older than the level states in memory and
  // would replace them.
  prepareOpenedScreen(game, false);
  // runFrame skips drawing while this is set and calls enterLoop, which clears it and centres the
  // pointer.
  game.screen.reopened = true;
}

}  // namespace tilvora
