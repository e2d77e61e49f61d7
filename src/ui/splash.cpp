#include "ui/splash.h"

#include "assets/manifest.h"
#include "ui/screen_table.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

constexpr i64 SplashFramePreparingTheMenu = 60;

}  // namespace

void drawSplash(Game& game) { game.video.drawOnScreen(slot::Splash, 0, 0, DrawMode::Opaque); }

// With reduced motion the splash gives way to the menu at once; the slide's frames keep their
// count, so the menu takes input when it would after the slide.
void drawSlide(Game& game) {
  drawMenuBackdrop(game);
  drawPanelAndButtons(game, currentRow(game));
  if (!game.settings.reducedMotion.on())
    game.video.drawOnScreen(slot::Splash, 0, game.screen.splashOffsetY, DrawMode::Opaque);
}

void splashStep(Game& game) {
  ScreenFlow& flow = game.screen;
  if (flow.state == ScreenState::Splash && ++flow.frameCounter > 100) {
    flow.frameCounter = 0;
    enterScreen(game, ScreenState::SplashSlide);
  }
  // The menu's backdrop is made while the splash stands still, not in the slide's first frame.
  if (flow.state == ScreenState::Splash && flow.frameCounter == SplashFramePreparingTheMenu)
    game.pictures.prepareSprite(slot::MenuBackground);
  if (flow.state != ScreenState::SplashSlide) return;
  if (++flow.frameCounter >= 25) {
    flow.frameCounter = 0;
    // The main menu was built idle; entering it keeps it so, its focus on the first button.
    enterScreen(game, ScreenState::MainMenu);
  } else {
    flow.splashOffsetY += game.layout.splashStep;
  }
}

void leaveSlide(Game& game) {
  game.pictures.freeSprite(slot::Splash);  // the splash picture is no longer needed
}

}  // namespace tilvora
