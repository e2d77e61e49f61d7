#include "core/loop.h"

#include <algorithm>

#include "assets/audio.h"
#include "core/fatal.h"
#include "core/game.h"
#include "game/gameplay.h"
#include "game/stored_levels.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

constexpr std::uint64_t FrameMs = 1000 / 60;  // a frame lasts more than 16 whole milliseconds

bool windowedMode(const Game& game) {
  return game.settings.gameScreen == 1 || game.settings.gameScreen == 2;
}

void presentPaced(Game& game) {
  game.platform.present();
  std::uint64_t now = game.platform.ticksMs();
  if (now - game.lastPresentMs <= FrameMs)
    game.platform.sleepMs(static_cast<int>(FrameMs + 1 - (now - game.lastPresentMs)));
  game.lastPresentMs = game.platform.ticksMs();
}

void handleWindowEvents(Game& game) {
  while (auto event = game.platform.pollWindowEvent()) {
    if (!windowedMode(game)) continue;  // a full-screen display has no window events
    switch (*event) {
      case WindowEvent::Repaint:
        game.platform.present();
        break;
      case WindowEvent::Minimised:
        if (game.settings.gameScreen == 1) pauseMusic(game);
        break;
      case WindowEvent::Restored:
      case WindowEvent::Activated:
        resumeMusic(game);
        break;
      case WindowEvent::Deactivated:
        if (game.settings.gameScreen != 2) break;
        pauseMusic(game);
        if (game.skipNextIconify)
          game.skipNextIconify = false;
        else
          game.platform.iconifyWindow();
        break;
      case WindowEvent::Close:
        game.quitRequested = true;
        break;
    }
  }
  // SIGINT, SIGTERM and a session logout end the game like the window's close, in every mode.
  if (game.platform.quitRequested()) game.quitRequested = true;
}

void inactiveFrame(Game& game) {
  const int slot = game.screenState <= Playing ? game.play.musicSlot : static_cast<int>(MenuMusic);
  if (trackPlaying(game, slot)) game.platform.pauseSound(slot, game.musicChannel);
  game.platform.capturePointer(false);
  game.pointerLostToInactive = true;
  game.platform.sleepMs(100);
  presentPaced(game);
}

void readPointer(Game& game) {
  game.input = game.platform.readInput();
  if (!game.pointerReleased) {
    game.pointerX += game.input.motionX;
    game.pointerY += game.input.motionY;
  }
  game.pointerX = std::clamp<std::int64_t>(game.pointerX, 0, game.layout.screenWidth - 1);
  game.pointerY = std::clamp<std::int64_t>(game.pointerY, 0, game.layout.screenHeight - 1);
}

void drawState(Game& game) {
  switch (game.screenState) {
    case Splash:
      game.platform.drawSprite(2, 0, 0, DrawMode::Opaque);
      break;
    case SplashSlide:
      drawMenuScreen(game);
      game.platform.drawSprite(2, 0, game.splashOffsetY, DrawMode::Opaque);
      break;
    case LevelSelectScreen:
      drawLevelSelect(game);
      break;
    default:
      if (game.screenState >= Dealing) {
        drawPlayScreen(game);
        if (game.screenState >= InGameMenu) drawDialog(game);
      } else {
        drawMenuScreen(game);
      }
  }
}

void splashStep(Game& game) {
  if (game.screenState == Splash && ++game.frameCounter > 100) {
    game.frameCounter = 0;
    game.screenState = SplashSlide;
  }
  if (game.screenState == SplashSlide) {
    if (++game.frameCounter >= 25) {
      game.frameCounter = 0;
      game.screenState = MainMenu;
      game.platform.freeSprite(2);  // the splash picture is no longer needed
    } else {
      game.splashOffsetY += game.layout.splashStep;
    }
  }
}

void timedLogic(Game& game) {
  switch (game.screenState) {
    case Splash:
    case SplashSlide:
      splashStep(game);
      break;
    case LevelSelectScreen:
      levelSelectStep(game);
      break;
    case Dealing:
      dealingStep(game);
      break;
    case Playing:
      if (game.play.timerRunning) playStep(game);
      break;
    default:
      break;
  }
}

void hoverAndClick(Game& game) {
  const bool leftDown = game.input.leftDown;
  const bool click = leftDown && game.clickArmed;
  game.clickArmed = !leftDown;
  switch (game.screenState) {
    case Splash:
    case SplashSlide:
    case Dealing:
      break;  // a press here is used up without effect
    case LevelSelectScreen:
      levelSelectInput(game, click);
      break;
    case Playing:
      if (game.play.timerRunning) playInput(game, click);
      break;
    default:
      menuInput(game, click);
  }
}

// A key acts in the frame in which it is first seen up after having been seen down.
bool released(Game& game, Key key) {
  KeyLatch& latch = game.keyLatches[static_cast<std::size_t>(key)];
  const bool down = game.input.down(key);
  const bool fired = latch.wasDown && !down;
  latch.wasDown = down;
  return fired;
}

void toggleMusic(Game& game) {
  const int track = trackOfState(game);
  if (game.settings.music != 0) {
    stopTrack(game, track);
    game.settings.music = 0;
  } else {
    startTrack(game, track);
    game.settings.music = 1;
  }
}

void globalInput(Game& game) {
  if (windowedMode(game)) {
    if (game.input.rightDown && game.rightArmed) {
      game.pointerReleased = !game.pointerReleased;
      game.platform.capturePointer(!game.pointerReleased);
    }
    game.rightArmed = !game.input.rightDown;
  }
  const bool f2 = released(game, Key::F2);
  const bool m = released(game, Key::M);
  const bool n = released(game, Key::N);
  const bool escape = released(game, Key::Escape);
  if (f2) takeScreenshot(game);
  if (m && game.screenState != SettingsScreen) toggleMusic(game);
  if (n && game.screenState != SettingsScreen) game.settings.sounds = game.settings.sounds ? 0 : 1;
  if (escape) handleEscape(game);
  if (game.input.down(Key::KeypadPlus) && game.settings.musicVolume < 100) {
    ++game.settings.musicVolume;
    applyVolume(game);
  }
  if (game.input.down(Key::KeypadMinus) && game.settings.musicVolume >= 1) {
    --game.settings.musicVolume;
    applyVolume(game);
  }
}

}  // namespace

void enterLoop(Game& game) {
  // Every screen is created hidden, so that nothing half-built is seen; it shows up now.
  game.platform.showWindow();
  game.platform.capturePointer(!game.pointerReleased);
  if (!game.reopened) {
    if (game.settings.music != 0) startTrack(game, MenuMusic);
    return;
  }
  game.reopened = false;
  game.pointerX = game.layout.screenWidth / 2;
  game.pointerY = game.layout.screenHeight / 2;
  game.frameCounter = 0;
  game.screenState = SplashSlide;
}

bool runFrame(Game& game) {
  handleWindowEvents(game);
  presentPaced(game);
  if (windowedMode(game) && !game.platform.screenActive()) {
    inactiveFrame(game);
  } else {
    if (game.pointerLostToInactive) {
      // Back from another window: follow the mouse again unless the player let the pointer go.
      game.pointerLostToInactive = false;
      if (!game.pointerReleased) game.platform.capturePointer(true);
    }
    drawState(game);
    readPointer(game);
    if (game.screenState >= MainMenu)
      game.platform.drawSprite(5, game.pointerX, game.pointerY, DrawMode::Alpha);
    timedLogic(game);
    readPointer(game);
    hoverAndClick(game);
    globalInput(game);
    ++game.framesDrawn;
  }
  if (game.quitAfterFrames > 0 && game.framesDrawn >= game.quitAfterFrames) game.quitRequested = true;
  if (game.quitRequested) {
    endNormally(game);
    return false;
  }
  if (game.reopened) enterLoop(game);
  return true;
}

void runGame(Game& game) {
  enterLoop(game);
  while (runFrame(game)) {
  }
}

void endNormally(Game& game) {
  saveSettings(game.platform, game.settings, game.saveTo);
  StoredLevels stored{};
  for (std::size_t i = 0; i < stored.size(); ++i)
    stored[i] = storedLevelOf(static_cast<LevelState>(game.levelSelect.records[i + 1].picture));
  saveProgress(game.platform, game.saveTo, stored);
  endProgram(game);
}

}  // namespace tilvora
