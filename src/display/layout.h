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

// The part of the screen the game is laid out in, in screen pixels.
struct ScreenArea {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t w = 0;
  std::int64_t h = 0;
  bool operator==(const ScreenArea&) const = default;
};

// Every value but the screen's size, its class and the splash step is measured on the play area,
// from its top-left corner; what is drawn is put on the screen with the area's origin added.
struct Layout {
  std::int64_t screenWidth = 0;
  std::int64_t screenHeight = 0;
  int aspectRatio = 0;  // the screen's own class, as logged
  ScreenArea area;
  int areaClass = 0;  // the class whose pictures and board the area takes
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

// The largest area of a shape with pictures of its own that fits on a w x h screen, centred, and
// that shape's class. A screen of such a shape is its own area. Wider than 16:9: a 16:9 area.
// Between 16:10 and 16:9 the 16:9 rules on the whole screen keep everything whole (the pictures
// hang from the top and their bottom row is carried down), so the screen stays its own area.
// Narrower: the nearest designed shape, 5:4 for portrait screens.
struct AreaChoice {
  ScreenArea area;
  int areaClass;
};
AreaChoice playAreaFor(std::int64_t w, std::int64_t h);

// Fills every layout value for a screen of w x h, on its play area. Writes no log; the caller
// logs "AspectRatio:" with the screen's own class.
Layout computeLayout(std::int64_t w, std::int64_t h);

// The class's "AspectRatio:  ..." label, "" for 21:9, which has none.
std::string aspectLabelLine(int aspectClass);
// The label written before the splash picture and before the play background: only a class with a
// picture entry of its own for that slot writes one ("" otherwise).
std::string splashLabelLine(int aspectClass);
std::string ingameLabelLine(int aspectClass);

}  // namespace tilvora
