/*
 * Turns the current layout into rectangles for the back button and the level spots, then hit-tests
 * points and moves the arrow against them. Layout has to run before the arrow is aimed, because
 * aiming copies a record's position; after a new layout the arrow must be aimed again. Until the
 * first layout the records are zero rectangles, which no point hits.
 */
#include "game/level_select.h"

#include "game/hit.h"

namespace tilvora {

namespace {

bool inside(const LevelButton& b, std::int64_t px, std::int64_t py) {
  return insideOpenRect(b.left, b.top, b.right, b.bottom, px, py);
}

void placeRecord(LevelButton& b, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  b.x = b.left = x;
  b.y = b.top = y;
  b.right = x + w;
  b.bottom = y + h;
}

}  // namespace

void layoutLevelButtons(LevelSelect& select, const Layout& l) {
  auto& records = select.records;
  placeRecord(records[0], l.pauseX, l.pauseY, l.guiUnit, l.guiUnit);
  // Anchored to the bottom of the area, as the background picture is.
  const double designHeight = static_cast<double>(l.designHeight);
  for (std::size_t k = 1; k < records.size(); ++k) {
    const DesignPoint& p = LevelDesignPoints[k - 1];
    // Multiplying before the integer division keeps the fraction until the end: a width of 1920
    // and x 31 give 59520 / 3840 = 15.
    const std::int64_t x = l.area.w * p.x / 3840;
    const std::int64_t y =
        nearest(static_cast<double>(l.area.h) - designHeight * static_cast<double>(p.y) / 3072.0);
    placeRecord(records[k], x, y, l.levelButtonWidth, l.levelButtonHeight);
  }
}

void aimArrow(LevelSelect& ls, const Progress& progress, std::int64_t arrowHeight) {
  const int level = progress.firstOpenLevel();
  if (level == 0) {
    // Nothing left to point at: an arrow from an earlier visit (or an earlier screen size) would
    // stand over a finished level.
    ls.arrowVisible = false;
    return;
  }
  const LevelButton& b = ls.records[static_cast<std::size_t>(level)];
  ls.arrowX = b.left;
  ls.arrowTop = b.top - arrowHeight;
  ls.arrowY = ls.arrowTop;
  ls.arrowDown = true;
  // The bottom is built from the truncated step so the bounce lands on it exactly: height 100
  // gives step 5 and a travel of 90. Below 18 the step is 0 and the arrow stands still.
  ls.arrowStep = arrowHeight / 18;
  ls.arrowBottom = ls.arrowTop + 18 * ls.arrowStep;
  ls.arrowVisible = true;
}

void bounceArrow(LevelSelect& ls) {
  if (!ls.arrowVisible) return;
  if (ls.arrowDown) {
    if (ls.arrowY >= ls.arrowBottom)
      ls.arrowDown = false;
    else
      ls.arrowY += ls.arrowStep;
  } else {
    if (ls.arrowY <= ls.arrowTop)
      ls.arrowDown = true;
    else
      ls.arrowY -= ls.arrowStep;
  }
}

int recordUnderPointer(const LevelSelect& select, std::int64_t px, std::int64_t py) {
  const auto& records = select.records;
  // The lowest index wins where rectangles overlap, so the back button comes before any level.
  for (std::size_t i = 0; i < records.size(); ++i)
    if (inside(records[i], px, py)) return static_cast<int>(i);
  return -1;
}

bool overBackButton(const LevelSelect& select, std::int64_t px, std::int64_t py) {
  return inside(select.records[0], px, py);
}

}  // namespace tilvora
