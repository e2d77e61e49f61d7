// game.h -- the one game context: every record of the running game, passed explicitly so that a
// test can build a fresh game in a line.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "base/log.h"
#include "base/product.h"
#include "assets/fonts.h"
#include "display/layout.h"
#include "game/board.h"
#include "game/level_select.h"
#include "game/levels.h"
#include "i18n/language_pack.h"
#include "platform/platform.h"
#include "store/settings.h"
#include "ui/menus.h"

namespace tilvora {

enum ScreenState : int {
  Splash = 0,
  SplashSlide = 1,
  MainMenu = 2,
  LevelSelectScreen = 3,
  Help = 4,
  Credits = 5,
  SettingsScreen = 6,
  QuitDialog = 7,
  Dealing = 8,
  Playing = 9,
  InGameMenu = 10,
  InGameQuit = 11,
  LevelFinished = 12,
  LevelFailed = 13,
  AllCompleted = 14,
};

// Thrown after a fatal report has been shown and the platform shut down; main returns 1.
struct FatalExit : std::runtime_error {
  FatalExit() : std::runtime_error("fatal report shown") {}
};

// Latch of a key that acts on release.
struct KeyLatch {
  bool wasDown = false;
};

struct Game {
  explicit Game(Platform& p) : platform(p) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Platform& platform;

  // start-up and paths
  std::string gameDir;
  std::string dataDir;  // where the packs are read; empty means gameDir
  std::string userDir;
  std::string saveTo;
  std::string logDate;
  std::vector<std::string> args;
  Log log;

  Settings settings;
  PendingSettings pending;

  // display
  Layout layout;
  bool reopened = false;  // the loop is entered after a re-open of the screen

  // loop
  int screenState = Splash;
  bool quitRequested = false;
  std::int64_t frameCounter = 0;
  std::int64_t splashOffsetY = 0;
  int musicChannel = 0;
  bool skipNextIconify = false;
  std::uint64_t lastPresentMs = 0;
  std::int64_t framesDrawn = 0;
  std::int64_t quitAfterFrames = 0;  // 0: run until the player quits

  // pointer and input
  bool pointerReleased = false;
  bool pointerLostToInactive = false;  // released by an inactive screen, not by the player
  bool clickArmed = true;
  bool rightArmed = true;
  std::int64_t pointerX = 0;
  std::int64_t pointerY = 0;
  InputSnapshot input;
  std::array<KeyLatch, KeyCount> keyLatches{};

  // languages and texts
  Languages languages;
  int languagePos = 0;

  // sprites
  std::array<int, 20> tileFaces{};
  int nextAutoSprite = 1000;

  // menus and gameplay
  Menus menus;
  LevelSelect levelSelect;
  int currentLevel = 1;
  Board board;
  PlayState play;
  std::mt19937_64 random;
  bool randomSeeded = false;

  const std::string& text(std::string_view key) { return languages.texts.text(key); }
  int newSpriteId() { return nextAutoSprite++; }
};

}  // namespace tilvora
