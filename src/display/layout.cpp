// layout.cpp -- aspect classes and the layout values derived from the screen size.
#include "display/layout.h"

#include <cmath>
#include <cstdio>

namespace tilvora {

namespace {

struct BoardGeometry {
  std::int64_t tileSize;
  std::int64_t centreX;
  std::int64_t centreY;
};

// Every class's board is laid out on the height of the screen, centred across its width; the
// heights were measured on the background pictures drawn for that ratio.
BoardGeometry boardFor(int aspectClass, std::int64_t w, std::int64_t h) {
  switch (aspectClass) {
    case Ratio3x2:
      return {(h * 721 / 960) / 6, w / 2, h * 498 / 960};
    case Ratio4x3:
      return {(h * 1197 / 1536) / 7, w / 2, h * 794 / 1536};
    // The heights are whole pixels before the tile size is taken from them.
    case Ratio5x4:
      // NOLINTNEXTLINE(bugprone-integer-division)
      return {nearest(static_cast<double>(h * 1625 / 2048) / 7.5), w / 2, h * 1057 / 2048};
    case Ratio16x10:
      // NOLINTNEXTLINE(bugprone-integer-division)
      return {nearest(static_cast<double>(h * 1177 / 1600) / 5.5), w / 2, h * 833 / 1600};
    default:
      // 16:9, and the ratios without backgrounds of their own, which use the 16:9 pictures.
      // NOLINTNEXTLINE(bugprone-integer-division)
      return {nearest(static_cast<double>(h * 1526 / 2160) / 5.5), w / 2, h * 1135 / 2160};
  }
}

struct Shape {
  int aspectClass;
  std::int64_t across;
  std::int64_t down;
};

// The shapes an area may take below 16:10, narrowest first.
constexpr Shape NarrowShapes[] = {
    {Ratio5x4, 5, 4}, {Ratio4x3, 4, 3}, {Ratio3x2, 3, 2}, {Ratio16x10, 16, 10}};

bool designedClass(int aspectClass) {
  return aspectClass == Ratio3x2 || aspectClass == Ratio4x3 || aspectClass == Ratio5x4 ||
         aspectClass == Ratio16x9 || aspectClass == Ratio16x10;
}

// The largest area of the shape on the screen, centred: as wide as the screen when the shape is
// wider than the screen, else as high.
AreaChoice centredArea(const Shape& s, std::int64_t w, std::int64_t h) {
  ScreenArea a;
  if (w * s.down <= h * s.across) {
    a.w = w;
    a.h = w * s.down / s.across;
  } else {
    a.w = h * s.across / s.down;
    a.h = h;
  }
  a.x = (w - a.w) / 2;
  a.y = (h - a.h) / 2;
  return {a, s.aspectClass};
}

}  // namespace

AreaChoice playAreaFor(std::int64_t w, std::int64_t h) {
  const int own = classifyAspect(w, h);
  const ScreenArea whole{0, 0, w, h};
  if (designedClass(own) || w <= 0 || h <= 0) return {whole, own};
  if (w * 9 > h * 16) return centredArea({Ratio16x9, 16, 9}, w, h);
  if (w * 10 >= h * 16) return {whole, Ratio16x9};
  if (h > w) return centredArea(NarrowShapes[0], w, h);
  const double ratio = static_cast<double>(w) / static_cast<double>(h);
  const Shape* nearestShape = &NarrowShapes[0];
  for (const Shape& s : NarrowShapes) {
    const double distance =
        std::fabs(ratio - static_cast<double>(s.across) / static_cast<double>(s.down));
    const double best = std::fabs(ratio - static_cast<double>(nearestShape->across) /
                                              static_cast<double>(nearestShape->down));
    if (distance < best) nearestShape = &s;
  }
  return centredArea(*nearestShape, w, h);
}

std::string ratioText(std::int64_t w, std::int64_t h) {
  if (h == 0) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(w) / static_cast<double>(h));
  return text;
}

int classifyAspect(std::int64_t w, std::int64_t h) {
  const std::string text = ratioText(w, h);
  if (text == "1.50") return Ratio3x2;
  if (text == "1.33") return Ratio4x3;
  if (text == "1.25") return Ratio5x4;
  if (text == "1.77" || text == "1.78") return Ratio16x9;
  if (text == "1.60") return Ratio16x10;
  if (text == "1.89" || text == "1.90") return Ratio17x9;
  if (text == "2.37" || text == "2.38" || text == "2.39") return Ratio21x9;
  return RatioCustom;
}

Layout computeLayout(std::int64_t screenW, std::int64_t screenH) {
  Layout l;
  l.screenWidth = screenW;
  l.screenHeight = screenH;
  l.aspectRatio = classifyAspect(screenW, screenH);
  const AreaChoice choice = playAreaFor(screenW, screenH);
  l.area = choice.area;
  l.areaClass = choice.areaClass;
  // The splash covers the whole screen and slides off it, whatever the area.
  l.splashStep = screenH / 25;
  const std::int64_t w = l.area.w;
  const std::int64_t h = l.area.h;
  l.guiUnit = w / 30;
  l.pauseX = nearest(static_cast<double>(w) - 1.2 * static_cast<double>(l.guiUnit));
  l.pauseY = l.guiUnit / 2;
  l.pauseRight = l.pauseX + l.guiUnit;
  l.pauseBottom = l.pauseY + l.guiUnit;
  l.levelButtonWidth = w * 160 / 3840;
  l.levelButtonHeight = l.levelButtonWidth * 136 / 160;
  l.timeBarWidth = l.guiUnit * 681 / 64;
  l.barX = w / 2 - l.timeBarWidth / 2;
  l.barY = l.guiUnit / 2;
  l.clockX = l.barX - l.guiUnit / 2;
  l.clockY = l.guiUnit / 2;
  l.designHeight = static_cast<float>(static_cast<double>(w * 3072) / 3840.0);

  const BoardGeometry board = boardFor(l.areaClass, w, h);
  // The board is placed by half tile sizes, which must stay whole pixels.
  l.tileSize = board.tileSize % 2 != 0 ? board.tileSize - 1 : board.tileSize;
  l.boardCentreX = board.centreX;
  l.boardCentreY = board.centreY;
  l.tileGap = l.tileSize / 10;
  return l;
}

std::string aspectLabelLine(int aspectClass) {
  switch (aspectClass) {
    case Ratio3x2:
      return "AspectRatio:  3:2";
    case Ratio4x3:
      return "AspectRatio:  4:3";
    case Ratio5x4:
      return "AspectRatio:  5:4";
    case Ratio16x9:
      return "AspectRatio:  16:9";
    case Ratio16x10:
      return "AspectRatio:  16:10";
    case Ratio17x9:
      return "AspectRatio:  17:9";
    case RatioCustom:
      return "AspectRatio:  custom";
    default:
      return "";
  }
}

std::string splashLabelLine(int aspectClass) { return aspectLabelLine(aspectClass); }

std::string ingameLabelLine(int aspectClass) {
  // 17:9 has a splash picture of its own but borrows the 16:9 play background unannounced.
  if (aspectClass == Ratio17x9) return "";
  return aspectLabelLine(aspectClass);
}

}  // namespace tilvora
