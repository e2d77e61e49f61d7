// screen_state.h -- what the frame loop shows and serves: the screen state and the counters the
// splash, the slide and a shown mismatch share.
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace tilvora {

enum class ScreenState : int {
  Splash = 0,
  SplashSlide = 1,
  MainMenu = 2,
  LevelSelect = 3,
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
  AccessibilityScreen = 15,  // opened from the settings screen
  Count,                     // not a state: the number of states
};

inline constexpr int ScreenStateCount = static_cast<int>(ScreenState::Count);
static_assert(ScreenStateCount == 16, "sixteen screen states, numbered 0 to 15");

struct ScreenFlow {
  ScreenState state = ScreenState::Splash;
  bool quitRequested = false;
  std::int64_t frameCounter = 0;   // the splash, the slide and the wait after a mismatch
  std::int64_t splashOffsetY = 0;  // 0 at start, never reset afterwards
  bool skipNextIconify = false;    // set by a re-open, used up by the next focus loss (borderless)
  bool reopened = false;           // the loop is entered again after a re-open of the screen
  // The screen opened last has had a frame drawn on it. Until then it is not an inactive screen
  // but one not shown yet: a compositor shows and focuses a window only once it has a picture.
  bool pictured = false;
  // Where the next screen's window goes (a window made smaller to fit goes on the first monitor).
  WindowPlacement windowPlacement = WindowPlacement::DesktopCentre;
};

}  // namespace tilvora
