#include "core/loop.h"

#include <algorithm>

#include "assets/manifest.h"
#include "core/fatal.h"
#include "core/screenshot.h"
#include "ui/access_screen.h"
#include "ui/focus.h"
#include "ui/saving.h"
#include "ui/screen_table.h"
#include "ui/settings_screen.h"

namespace tilvora {

namespace {

constexpr std::uint64_t FrameMs = 1000 / 60;  // a frame lasts more than 16 whole milliseconds

bool windowedMode(const Settings& settings) {
  return settings.gameScreen == ScreenMode::Windowed ||
         settings.gameScreen == ScreenMode::Borderless;
}

void presentPaced(Game& game) {
  FrameClock& clock = game.clock;
  game.video.present();
  std::uint64_t now = game.host.ticksMs();
  if (now - clock.lastPresentMs <= FrameMs)
    game.host.sleepMs(static_cast<int>(FrameMs + 1 - (now - clock.lastPresentMs)));
  clock.lastPresentMs = game.host.ticksMs();
}

void handleWindowEvents(Game& game) {
  while (auto event = game.video.pollWindowEvent()) {
    if (!windowedMode(game.settings)) continue;  // a full-screen display has no window events
    switch (*event) {
      case WindowEvent::Repaint:
        game.video.present();
        break;
      case WindowEvent::Minimised:
        if (game.settings.gameScreen == ScreenMode::Windowed)
          game.audio.pauseMusic(game.play.musicSlot);
        break;
      case WindowEvent::Restored:
      case WindowEvent::Activated:
        game.audio.resumeMusic();
        break;
      case WindowEvent::Deactivated:
        if (game.settings.gameScreen != ScreenMode::Borderless) break;
        game.audio.pauseMusic(game.play.musicSlot);
        if (game.screen.skipNextIconify)
          game.screen.skipNextIconify = false;
        else
          game.video.iconifyWindow();
        break;
      case WindowEvent::Close:
        game.screen.quitRequested = true;
        break;
      case WindowEvent::Filled:
        if (game.settings.gameScreen != ScreenMode::Windowed) break;
        takeFullScreen(game);
        break;
    }
    // The events still waiting were the closed window's.
    if (game.screen.reopened) break;
  }
  // SIGINT, SIGTERM and a session logout end the game like the window's close, in every mode.
  if (game.host.quitRequested()) game.screen.quitRequested = true;
}

// Losing the focus pauses the music as minimising does, whatever the screen shows: the menu music
// and the level track, never the result and completion music.
void inactiveFrame(Game& game) {
  game.audio.pauseMusic(game.play.musicSlot);
  game.input.capturePointer(false);
  game.pointer.lostToInactive = true;
  game.host.sleepMs(100);
  presentPaced(game);
}

// The frame reads the mouse and keys twice, before the pointer is drawn and again before the hover;
// the first reading is kept, so that a press it saw counts even when the second no longer shows it.
void readPointer(Game& game, bool first) {
  Pointer& pointer = game.pointer;
  pointer.input = game.input.readInput();
  if (first) pointer.firstReading = pointer.input;
  if (!pointer.released) {
    const InputSnapshot& in = pointer.input;
    // An absolute move puts the pointer where the system's pointer went; a mouse moves it.
    if (in.pointerPlaced) {
      pointer.x = in.placedX;
      pointer.y = in.placedY;
    }
    pointer.x += in.motionX;
    pointer.y += in.motionY;
    // The mouse moves the pointer: the screen is the pointer's again.
    if (in.pointerPlaced || in.motionX != 0 || in.motionY != 0) game.focus.shown = false;
  }
  pointer.x = std::clamp<std::int64_t>(pointer.x, 0, game.layout.screenWidth - 1);
  pointer.y = std::clamp<std::int64_t>(pointer.y, 0, game.layout.screenHeight - 1);
}

// While the keys or a controller are in use the focus shows where input lands, not the pointer.
void drawPointer(Game& game) {
  if (!currentRow(game).pointerShown || game.focus.shown) return;
  // Zoomed only when it is not drawn at its own size (a large screen, a larger choice).
  const Size own = game.pictures.spriteSize(slot::Pointer);
  // On the settings screens the pointer shows the size being chosen.
  const ScreenState state = game.screen.state;
  const bool choosing =
      state == ScreenState::SettingsScreen || state == ScreenState::AccessibilityScreen;
  const Size drawn =
      pointerDrawnSize(own, game.layout.screenHeight,
                       choosing ? game.pending.pointerSize : game.settings.pointerSize);
  const bool zoom = drawn.w != own.w || drawn.h != own.h;
  if (zoom || game.pointer.zoomed) game.pictures.zoomSprite(slot::Pointer, drawn.w, drawn.h);
  game.pointer.zoomed = zoom;
  game.video.drawOnScreen(slot::Pointer, game.pointer.x, game.pointer.y, DrawMode::Alpha);
}

void timedLogic(Game& game) {
  if (auto step = currentRow(game).step) step(game);
}

// A press is the first frame that sees the left button down. A press and release since the last
// frame count as a press as well, a tap too quick to be seen down: that frame clicks, and the next
// one sees the button up.
void hoverAndClick(Game& game) {
  Pointer& pointer = game.pointer;
  const InputSnapshot& first = pointer.firstReading;
  const bool leftDown = pointer.input.leftDown;
  const bool tapped = first.leftTapped || pointer.input.leftTapped;
  const bool click = tapped || ((first.leftDown || leftDown) && pointer.clickArmed);
  pointer.clickArmed = !leftDown;
  serveScreenInput(game, click);
}

// A key acts in the frame in which it is first seen up after having been seen down, and in the
// frame after a tap: down and up again since the last frame.
bool released(Pointer& pointer, GlobalKey control) {
  KeyLatch& latch = pointer.keyLatches[static_cast<std::size_t>(control)];
  const KeyName key = keyOf(control);
  const InputSnapshot& first = pointer.firstReading;
  const bool down = pointer.input.down(key);
  const bool tapped = first.tapped(key) || pointer.input.tapped(key);
  const bool fired = tapped || ((latch.wasDown || first.down(key)) && !down);
  latch.wasDown = down;
  return fired;
}

void toggleMusic(Game& game) {
  const int track = trackSlot(game.play, currentRow(game).music);
  if (game.settings.music.on()) {
    game.audio.stopTrack(track);
    game.settings.music = SwitchedOff;
  } else {
    game.audio.startTrack(track);
    game.settings.music = SwitchedOn;
  }
}

void globalInput(Game& game) {
  Pointer& pointer = game.pointer;
  if (windowedMode(game.settings)) {
    if (pointer.input.rightDown && pointer.rightArmed) {
      pointer.released = !pointer.released;
      game.input.capturePointer(!pointer.released);
    }
    pointer.rightArmed = !pointer.input.rightDown;
  }
  const bool f2 = released(pointer, GlobalKey::Screenshot);
  const bool m = released(pointer, GlobalKey::Music);
  const bool n = released(pointer, GlobalKey::Sounds);
  const bool escape = released(pointer, GlobalKey::Escape);
  if (f2) takeScreenshot(game);
  if (m && currentRow(game).soundKeys) toggleMusic(game);
  if (n && currentRow(game).soundKeys) game.settings.sounds = Switch{!game.settings.sounds.on()};
  // The controller's B or Back let go in the same frame already asked for this Escape.
  if (escape && !game.focus.backAsked)
    if (auto escapeAction = currentRow(game).escape) escapeAction(game);
  Settings& s = game.settings;
  if (pointer.input.down(keyOf(GlobalKey::VolumeUp)) && s.musicVolume < MusicVolumeMax) {
    ++s.musicVolume;
    game.audio.applyVolume();
  }
  if (pointer.input.down(keyOf(GlobalKey::VolumeDown)) && s.musicVolume > MusicVolumeMin) {
    --s.musicVolume;
    game.audio.applyVolume();
  }
}

}  // namespace

void enterLoop(Game& game) {
  // From here on a lost display ends the run as a quit request does, with what it has saved.
  game.video.onDisplayLost([&game] { saveForQuit(game); });
  // Every screen is created hidden, so that nothing half-built is seen; it shows up now.
  game.video.showWindow();
  // Full screen has no right button to take the pointer back with: a pointer let go in a window
  // is captured again when the game comes back in full screen.
  if (!windowedMode(game.settings)) game.pointer.released = false;
  game.input.capturePointer(!game.pointer.released);
  ScreenFlow& flow = game.screen;
  flow.pictured = false;
  if (!flow.reopened) {
    if (game.settings.music.on()) game.audio.startTrack(MenuMusic);
    return;
  }
  flow.reopened = false;
  game.pointer.x = game.layout.screenWidth / 2;
  game.pointer.y = game.layout.screenHeight / 2;
  flow.frameCounter = 0;
  enterScreen(game, ScreenState::SplashSlide);
}

namespace {

// Presenting, then the frame drawn and served, or the wait of an inactive screen.
void presentAndServe(Game& game) {
  presentPaced(game);
  // A window never shown has no focus to lose yet: its first frame is a whole one, drawn, stepped
  // and served, or a compositor that waits for a picture would never show it.
  if (game.screen.pictured && windowedMode(game.settings) && !game.video.screenActive()) {
    inactiveFrame(game);
  } else {
    if (game.pointer.lostToInactive) {
      // Back from another window: follow the mouse again unless the player let the pointer go.
      game.pointer.lostToInactive = false;
      if (!game.pointer.released) game.input.capturePointer(true);
    }
    const ScreenRow& drawn = currentRow(game);
    drawn.draw(game);
    if (drawn.afterDraw) drawn.afterDraw(game);
    drawFocusFrame(game);
    readPointer(game, true);
    drawPointer(game);
    // What the next screen shows is made while this one stands, not in the frame that changes.
    for (SpriteId next : drawn.ahead) game.pictures.prepareSprite(next);
    timedLogic(game);
    readPointer(game, false);
    hoverAndClick(game);
    globalInput(game);
    // Left for another screen: what this one made ahead for a screen not taken need not stay.
    const ScreenRow& now = currentRow(game);
    for (SpriteId next : drawn.ahead) {
      if (&now != &drawn && std::find(now.ahead.begin(), now.ahead.end(), next) == now.ahead.end())
        game.pictures.unprepareSprite(next);
    }
    ++game.clock.framesDrawn;
    game.screen.pictured = true;
  }
}

}  // namespace

bool runFrame(Game& game) {
  handleWindowEvents(game);
  // A sound device lost and found again is told once each in the log.
  for (const std::string& news : game.sounds.deviceNews()) game.log.line("Sound device:", news);
  // The desktop's contrast and motion, as they arrive: the bus is never waited for.
  DesktopNews desktop = game.desktop.pollDesktop();
  for (const std::string& note : desktop.notes) game.log.line("Desktop settings:", note);
  if (desktop.look) followDesktop(game, *desktop.look);
  // Re-opened for the window manager's full screen: nothing of the closed screen is drawn.
  if (!game.screen.reopened) presentAndServe(game);
  const FrameClock& clock = game.clock;
  if (clock.quitAfterFrames > 0 && clock.framesDrawn >= clock.quitAfterFrames)
    game.screen.quitRequested = true;
  if (game.screen.quitRequested) {
    endNormally(game);
    return false;
  }
  if (game.screen.reopened) enterLoop(game);
  return true;
}

void runGame(Game& game) {
  enterLoop(game);
  while (runFrame(game)) {
  }
}

void saveForQuit(Game& game) {
  saveSettingsOf(game);
  saveProgressOf(game);
}

void endNormally(Game& game) {
  // Saved once: a display that goes away while the platform shuts down saves nothing more.
  game.video.onDisplayLost({});
  saveForQuit(game);
  endProgram(game);
}

}  // namespace tilvora
