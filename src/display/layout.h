// layout.h -- screen modes, window sizes, aspect classes and every layout value derived from the
// screen size.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/rounding.h"
#include "base/setting_types.h"

namespace tilvora {

enum AspectClass : int {
  Ratio3x2 = 0,
  Ratio4x3 = 1,
  Ratio5x4 = 2,
  Ratio16x9 = 3,
  Ratio16x10 = 4,
  Ratio17x9 = 5,
  Ratio21x9 = 6,
  RatioCustom = 7,
};

struct ResolutionEntry {
  const char* text;
  std::int64_t width;
  std::int64_t height;
};

inline constexpr std::array<ResolutionEntry, WindowSizeCount> ResolutionList = {{
    {"1024x576", 1024, 576},
    {"1280x720", 1280, 720},
    {"1366x768", 1366, 768},
    {"1920x1080", 1920, 1080},
    {"2048x1152", 2048, 1152},
    {"2560x1440", 2560, 1440},
    {"2880x1620", 2880, 1620},
    {"3200x1800", 3200, 1800},
    {"3840x2160", 3840, 2160},
}};

struct Layout {
  std::int64_t screenWidth = 0;
  std::int64_t screenHeight = 0;
  int aspectRatio = 0;
  std::int64_t splashStep = 0;
  std::int64_t guiUnit = 0;
  std::int64_t pauseX = 0;
  std::int64_t pauseY = 0;
  std::int64_t pauseRight = 0;
  std::int64_t pauseBottom = 0;
  std::int64_t levelButtonWidth = 0;
  std::int64_t levelButtonHeight = 0;
  std::int64_t barX = 0;
  std::int64_t barY = 0;
  std::int64_t clockX = 0;
  std::int64_t clockY = 0;
  float designHeight = 0.0f;
  std::int64_t tileSize = 0;
  std::int64_t boardCentreX = 0;
  std::int64_t boardCentreY = 0;
  std::int64_t tileGap = 0;
  std::int64_t timeBarWidth = 0;
};

// The two-decimal quotient text of W / H, and the aspect class it selects.
std::string ratioText(std::int64_t w, std::int64_t h);
int classifyAspect(std::int64_t w, std::int64_t h);

// Fills every layout value for a screen of w x h. Screens wider than 16:10 (17:9, 21:9) and odd
// ratios have no board geometry of their own and are laid out with the 16:9 board. Writes no log;
// the caller logs "AspectRatio:".
Layout computeLayout(std::int64_t w, std::int64_t h);

// The class's "AspectRatio:  ..." label, "" for 21:9, which has none.
std::string aspectLabelLine(int aspectClass);
// The label written before the splash picture and before the play background: only a class with a
// picture entry of its own for that slot writes one ("" otherwise).
std::string splashLabelLine(int aspectClass);
std::string ingameLabelLine(int aspectClass);

}  // namespace tilvora
