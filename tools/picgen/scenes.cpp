/*
 * Paints the full-screen pictures from back to front on a canvas's cairo context: later shapes
 * cover earlier ones, so the order of the blocks in a draw function is part of the picture. The
 * helpers share one rhythm: build a path, set a colour, fill, and the fill empties the path for
 * the next shape. Hills and the things standing on them are computed from the same wave lists,
 * which keeps trees and flowers on the ground. Random placement comes from a seeded generator, so
 * the number and order of its draws decide where things land. The level map takes its spots from
 * the game's own level table.
 */
#include "scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "game/level_select.h"
#include "palette.h"

namespace tilvora::picgen {
namespace {

constexpr double pi = std::numbers::pi;

// A small fixed generator so every build scatters trees and flowers in the same places.
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : state_(seed) {}
  // Advances the state and returns a fraction from 0 up to, but not including, 1. The unsigned
  // multiplication wraps at 32 bits by design. Dropping the low 8 bits leaves a 24-bit number, at
  // most 16777215, so dividing by 16777216 can't reach 1.
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
  }
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint32_t state_;
};

struct Point {
  double x, y;
};

// Five overlapping puffs go into one path and are filled together, so the translucent colour
// doesn't build up where they overlap. The first pass is a bluish underside at half the opacity,
// shifted down by 6 units (7.2 pixels at scale 1.2); the white pass then leaves just its lower rim
// clearly visible.
void puffyCloud(cairo_t* cr, double x, double y, double scale, double alpha) {
  const std::array<std::array<double, 3>, 5> puffs{
      {{-70, 10, 42}, {-24, -18, 56}, {34, -10, 48}, {78, 12, 36}, {0, 14, 44}}};
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& p : puffs) {
      ellipse(cr, x + p[0] * scale, y + (p[1] + (pass == 0 ? 6 : 0)) * scale, p[2] * scale,
              p[2] * scale);
    }
    setColour(cr, pass == 0 ? Colour{0.55, 0.7, 0.85, alpha * 0.5} : Colour{1, 1, 1, alpha});
    cairo_fill(cr);
  }
}

// A rolling hill line from x = 0 to width, filled down to the bottom.
void hill(cairo_t* cr, double width, double height, double base,
          std::initializer_list<std::array<double, 3>> waves, const Colour& top,
          const Colour& bottom) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, height);
  // The outline is sampled every 8 pixels, so the last sample falls exactly on the right edge when
  // the width is a multiple of 8, as 1920 is.
  for (int x = 0; x <= width; x += 8) {
    double y = base;
    for (const auto& w : waves) y += w[0] * std::sin(x * w[1] + w[2]);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, width, height);
  cairo_close_path(cr);
  // The gradient starts 80 above the base line. A crest can rise by at most the sum of the wave
  // amplitudes, for example 40 + 22 = 62, so it stays inside the gradient; a taller wave would get
  // a flat top colour.
  Pattern fill = linear(0, base - 80, 0, height);
  addStop(fill.get(), 0, top);
  addStop(fill.get(), 1, bottom);
  cairo_set_source(cr, fill.get());
  cairo_fill(cr);
}

// Gives the ridge height at one x. The formula must stay the same as the one in hill(), and
// callers must pass the same base and waves, or trees and flowers will float above the ridge or
// sink into it.
double hillY(double x, double base, std::initializer_list<std::array<double, 3>> waves) {
  double y = base;
  for (const auto& w : waves) y += w[0] * std::sin(x * w[1] + w[2]);
  return y;
}

// groundY is the foot of the trunk, and everything else scales with size. The trunk rises 0.9 of
// size while the crown's lower edge is at 1.15 - 0.62 = 0.53, so the crown, painted second, hides
// the trunk's top.
void roundTree(cairo_t* cr, double x, double groundY, double size, const Colour& leaf) {
  roundedRect(cr, x - size * 0.12, groundY - size * 0.9, size * 0.24, size * 0.9, size * 0.08);
  setColour(cr, rgb(122, 84, 52));
  cairo_fill(cr);
  ellipse(cr, x, groundY - size * 1.15, size * 0.62, size * 0.62);
  setColour(cr, leaf);
  cairo_fill(cr);
  ellipse(cr, x - size * 0.18, groundY - size * 1.32, size * 0.26, size * 0.22);
  setColour(cr, Colour{1, 1, 1, 0.18});
  cairo_fill(cr);
}

void pineTree(cairo_t* cr, double x, double groundY, double size, const Colour& leaf) {
  roundedRect(cr, x - size * 0.08, groundY - size * 0.4, size * 0.16, size * 0.4, 3);
  setColour(cr, rgb(110, 76, 48));
  cairo_fill(cr);
  // The tiers go from top to bottom, each 0.38 of size lower and wider than the last. Being 0.62
  // tall they overlap, and the lowest ends at 0.94 - 0.62 = 0.32 above the ground, just covering
  // the top of the 0.4 trunk.
  for (int i = 0; i < 3; ++i) {
    const double top = groundY - size * (1.7 - i * 0.38);
    const double half = size * (0.34 + i * 0.12);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + half, top + size * 0.62);
    cairo_line_to(cr, x - half, top + size * 0.62);
    cairo_close_path(cr);
  }
  setColour(cr, leaf);
  cairo_fill(cr);
}

// Five petals sit 72 degrees apart at distance r with radius 0.8 r, so the flower reaches 1.8 r
// from its centre. The yellow middle is filled last to cover the place where the petals meet.
void flowerDot(cairo_t* cr, double x, double y, double r, const Colour& petal) {
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * pi / 5;
    ellipse(cr, x + r * std::cos(a), y + r * std::sin(a), r * 0.8, r * 0.8);
  }
  setColour(cr, petal);
  cairo_fill(cr);
  ellipse(cr, x, y, r * 0.6, r * 0.6);
  setColour(cr, palette::sunYellow);
  cairo_fill(cr);
}

// Smooth curve through points (Catmull-Rom turned into cubic Béziers).
void smoothPath(cairo_t* cr, const std::vector<Point>& p) {
  // The list must hold at least one point, since the first is read unconditionally. The path is
  // left open and unpainted, so the caller can stroke it several times.
  cairo_new_path(cr);
  cairo_move_to(cr, p[0].x, p[0].y);
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    // At either end there is no further neighbour, so the end point stands in for it. With just
    // two points the curve becomes a straight line.
    const Point& p0 = p[i == 0 ? 0 : i - 1];
    const Point& p1 = p[i];
    const Point& p2 = p[i + 1];
    const Point& p3 = p[std::min(i + 2, p.size() - 1)];
    // The control points lie a sixth of the way along the chord between each point's neighbours.
    // Two adjoining segments therefore use the same direction at their shared point, and the curve
    // passes through it without a corner.
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
}

}  // namespace

// Layers a radial backdrop, faint rings, a round emblem and the studio name, placed relative to
// the canvas size, though the emblem itself has a fixed radius.
void drawStudioSplash(Canvas& canvas, const GameFont& font) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double h = canvas.height();
  Pattern back = radial(w / 2, h * 0.45, 40, std::hypot(w, h) * 0.6);
  addStop(back.get(), 0, rgb(34, 196, 184));
  addStop(back.get(), 0.6, palette::titleTeal);
  addStop(back.get(), 1, rgb(0, 104, 100));
  cairo_set_source(cr, back.get());
  cairo_paint(cr);

  // Soft rings spreading from the middle, like a stone dropped in brackish water.
  for (int i = 1; i <= 6; ++i) {
    ellipse(cr, w / 2, h * 0.45, 200.0 + i * 150, 200.0 + i * 150);
    // Opacity falls as the rings grow, from 0.062 at radius 350 to 0.022 at radius 1100. A seventh
    // or eighth ring would still be faintly positive, but a ninth would go below zero.
    setColour(cr, Colour{1, 1, 1, 0.07 - i * 0.008});
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
  }

  const double ex = w / 2;
  const double ey = h / 2 - 110;
  constexpr double r = 150;
  ellipse(cr, ex + 8, ey + 12, r, r);
  setColour(cr, Colour{0, 0.15, 0.15, 0.3});
  cairo_fill(cr);
  ellipse(cr, ex, ey, r, r);
  setColour(cr, palette::cream);
  cairo_fill(cr);
  // The clip confines the sky, sun and waves to a circle of radius 136. It must be undone before
  // the border, whose 14-wide stroke at radius 143 spans 136 to 150 and so covers the clip's edge
  // exactly.
  cairo_save(cr);
  ellipse(cr, ex, ey, r - 14, r - 14);
  cairo_clip(cr);
  Pattern sky = linear(0, ey - r, 0, ey + r);
  addStop(sky.get(), 0, rgb(255, 236, 190));
  addStop(sky.get(), 1, rgb(255, 208, 150));
  cairo_set_source(cr, sky.get());
  cairo_paint(cr);
  ellipse(cr, ex, ey + 10, 62, 62);
  setColour(cr, palette::highlightOrange);
  cairo_fill(cr);
  const std::array<Colour, 3> waves{rgb(70, 200, 188), palette::titleTeal, palette::deepTeal};
  for (int i = 0; i < 3; ++i) {
    // Each wave starts 38 lower than the one before and is filled down past the clip circle, so
    // later, darker waves leave a band of the earlier ones showing. The i * 1.7 phase keeps their
    // crests from lining up.
    const double top = ey + 18 + i * 38;
    cairo_new_path(cr);
    cairo_move_to(cr, ex - r, ey + r);
    for (double x = ex - r; x <= ex + r; x += 4) {
      cairo_line_to(cr, x, top + 12 * std::sin((x - ex) / 26.0 + i * 1.7));
    }
    cairo_line_to(cr, ex + r, ey + r);
    cairo_close_path(cr);
    setColour(cr, waves[static_cast<std::size_t>(i)]);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  ellipse(cr, ex, ey, r - 7, r - 7);
  setColour(cr, palette::darkTeal);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);

  const std::string name = "brackwyn game studio";
  // The name is measured at size 100 and scaled to fit 1500 pixels, with 118 as the upper limit. A
  // measured width of 1600 gives 93.75, while 1000 would give 150 and is cut to 118. The inner max
  // avoids division by zero if nothing is measured.
  const double size = std::min(118.0, 1500.0 / std::max(1.0, font.inkWidth(cr, name, 100)) * 100);
  const double ty = ey + r + 120;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  font.centredTextPath(cr, name, size, w / 2 + 5, ty + 7);
  setColour(cr, Colour{0, 0.12, 0.12, 0.35});
  cairo_set_line_width(cr, 16);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  // The dark stroke goes first and the cream fill over it, hiding the inner half of the 16-wide
  // line. That leaves an 8-pixel outline outside the letters and keeps their shapes at full
  // weight.
  font.centredTextPath(cr, name, size, w / 2, ty);
  setColour(cr, palette::darkTeal);
  cairo_set_line_width(cr, 16);
  cairo_stroke_preserve(cr);
  setColour(cr, palette::cream);
  cairo_fill(cr);
}

// Paints sky, sun, clouds and then three hill layers from far to near, each planted before the
// next is drawn. Landscape heights are measured up from the bottom edge, so a taller canvas adds
// sky without moving the scenery.
void drawMenuBackground(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double h = canvas.height();
  // Screens of other shapes show only the lower part, so the sky simply runs on upwards.
  Pattern sky = linear(0, 0, 0, h - 420);
  addStop(sky.get(), 0, rgb(70, 156, 222));
  addStop(sky.get(), 0.55, palette::skyTop);
  addStop(sky.get(), 1, palette::skyHorizon);
  cairo_set_source(cr, sky.get());
  cairo_paint(cr);

  const double sunX = 1480;
  const double sunY = h - 820;
  Pattern glow = radial(sunX, sunY, 60, 420);
  addStop(glow.get(), 0, Colour{1, 0.95, 0.7, 0.8});
  addStop(glow.get(), 1, Colour{1, 0.95, 0.7, 0});
  cairo_set_source(cr, glow.get());
  cairo_paint(cr);
  ellipse(cr, sunX, sunY, 96, 96);
  setColour(cr, rgb(255, 226, 120));
  cairo_fill(cr);

  puffyCloud(cr, 1180, h - 930, 1.2, 0.92);
  puffyCloud(cr, 1760, h - 760, 0.9, 0.9);
  puffyCloud(cr, 820, h - 720, 0.7, 0.75);
  puffyCloud(cr, 260, h - 1010, 0.8, 0.7);
  puffyCloud(cr, 1500, h - 1250, 0.9, 0.6);

  // Each list of {amplitude, frequency, phase} is named because hill() and hillY() both need it.
  // Change the waves here, not at one of the calls.
  const std::initializer_list<std::array<double, 3>> far{{40, 0.0042, 0.5}, {22, 0.011, 2.0}};
  const std::initializer_list<std::array<double, 3>> mid{{46, 0.0031, 2.2}, {18, 0.009, 0.4}};
  const std::initializer_list<std::array<double, 3>> near{{34, 0.0026, 4.0}, {12, 0.012, 1.0}};
  hill(cr, w, h, h - 440, far, rgb(150, 204, 186), rgb(120, 184, 160));
  // The pines stand 20 below the ridge line so that no gap shows under the trunks on a slope. They
  // come before the middle hill, which covers whatever reaches behind it.
  for (double x = 1060; x < w; x += 70) {
    pineTree(cr, x, hillY(x, h - 440, far) + 20, 60 + 14 * std::sin(x), rgb(86, 150, 120));
  }
  hill(cr, w, h, h - 300, mid, rgb(138, 206, 96), rgb(104, 178, 72));
  const std::array<double, 7> treeX{1000, 1130, 1210, 1420, 1560, 1700, 1840};
  for (std::size_t i = 0; i < treeX.size(); ++i) {
    const double x = treeX[i];
    roundTree(cr, x, hillY(x, h - 300, mid) + 30, 70.0 + 16.0 * static_cast<double>(i % 3),
              i % 2 ? rgb(74, 160, 70) : rgb(92, 176, 64));
  }
  hill(cr, w, h, h - 150, near, rgb(112, 192, 70), rgb(78, 156, 56));

  Scatter scatter(7);
  const std::array<Colour, 4> petals{palette::cream, rgb(255, 150, 180), palette::sunYellow,
                                     rgb(190, 150, 255)};
  for (int i = 0; i < 70; ++i) {
    // The draws run x, y, then radius for each flower. Adding, removing or reordering one moves
    // every flower after it.
    const double x = scatter.range(20, w - 20);
    const double y = hillY(x, h - 150, near) + scatter.range(30, 140);
    flowerDot(cr, x, y, scatter.range(4, 7), petals[static_cast<std::size_t>(i) % petals.size()]);
  }
}

void drawLevelMap(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double h = canvas.height();
  setColour(cr, palette::mapGrass);
  cairo_paint(cr);

  // Level spots: top-left corners of the 160x136 buttons in the game's 3840x3072 design, with y
  // measured from the bottom; this picture is that design at half size.
  const auto& spots = tilvora::LevelDesignPoints;
  // Turns each spot into its button's centre in picture coordinates. Half of the 160x136 button at
  // half size gives the offsets 40 and 34, and subtracting from 3072 flips y to run downwards: a
  // spot at (1000, 2072) becomes (540, 534).
  std::vector<Point> centres;
  centres.reserve(spots.size());
  for (const auto& s : spots)
    centres.push_back(
        {static_cast<double>(s.x) / 2 + 40, (3072 - static_cast<double>(s.y)) / 2 + 34});

  // The back button lives over the top-right corner: nothing may be drawn there.
  const auto inCornerZone = [w](double x, double y) { return x > w - 230 && y < 700; };
  // Tells whether a point is closer than margin to the line from centre to centre. t is the
  // nearest position along a segment, clamped so that points beyond an end are measured to that
  // end: for (0,0)-(100,0), the point (130,40) gives t = 1 and distance 50. Neighbouring centres
  // must differ, because the squared length is the divisor.
  const auto nearPath = [&centres](double x, double y, double margin) {
    for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
      const Point a = centres[i];
      const Point b = centres[i + 1];
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double t =
          std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      if (std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) < margin) return true;
    }
    return false;
  };

  Scatter scatter(2024);
  // Lighter and darker meadow patches.
  for (int i = 0; i < 40; ++i) {
    // The three draws come before the skip, so each round uses the same amount of the random
    // sequence. The trees and flowers below continue that sequence, so a change here moves them as
    // well.
    const double x = scatter.range(0, w);
    const double y = scatter.range(0, h);
    const double r = scatter.range(60, 170);
    if (x + r > w - 260 && y - r < 720) continue;
    ellipse(cr, x, y, r * 1.4, r);
    setColour(cr, i % 2 ? Colour{1, 1, 0.8, 0.12} : Colour{0.1, 0.35, 0.1, 0.08});
    cairo_fill(cr);
  }

  // A pond in the open ground below the middle, and a second one at the far right.
  for (const auto& [px, py, rx, ry] :
       std::array<std::array<double, 4>, 2>{{{820, 1380, 170, 100}, {1790, 1420, 140, 80}}}) {
    ellipse(cr, px, py, rx + 16, ry + 12);
    setColour(cr, palette::sand);
    cairo_fill(cr);
    ellipse(cr, px, py, rx, ry);
    Pattern water = radial(px - rx * 0.3, py - ry * 0.3, 10, rx * 1.2);
    addStop(water.get(), 0, rgb(150, 220, 246));
    addStop(water.get(), 1, rgb(66, 158, 214));
    cairo_set_source(cr, water.get());
    cairo_fill(cr);
    ellipse(cr, px - rx * 0.3, py - ry * 0.35, rx * 0.3, ry * 0.12);
    setColour(cr, Colour{1, 1, 1, 0.45});
    cairo_fill(cr);
  }

  // The winding road from level to level, with a few bends so it does not look ruled.
  std::vector<Point> road;
  for (std::size_t i = 0; i < centres.size(); ++i) {
    road.push_back(centres[i]);
    if (i + 1 < centres.size()) {
      const Point a = centres[i];
      const Point b = centres[i + 1];
      // Gaps over 220 get an extra midpoint, pushed at right angles to the line and to alternating
      // sides. The push is 12 percent of the length, capped at 70: from (0,0) to (500,0) with an
      // odd i the midpoint is (250,60), with an even i (250,-60).
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      if (len > 220) {
        const double bend = (i % 2 ? 1 : -1) * std::min(70.0, len * 0.12);
        road.push_back({(a.x + b.x) / 2 - (b.y - a.y) / len * bend,
                        (a.y + b.y) / 2 + (b.x - a.x) / len * bend});
      }
    }
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  smoothPath(cr, road);
  // One path is stroked in ever narrower layers, so each shows as a rim around the next: 58 for
  // the shadow, 48 for the edge, 38 for the surface. The preserving strokes keep the path alive
  // until the dashes, which use it up.
  setColour(cr, Colour{0.1, 0.3, 0.1, 0.18});
  cairo_set_line_width(cr, 58);
  cairo_stroke_preserve(cr);
  setColour(cr, palette::darkSand);
  cairo_set_line_width(cr, 48);
  cairo_stroke_preserve(cr);
  setColour(cr, palette::sand);
  cairo_set_line_width(cr, 38);
  cairo_stroke_preserve(cr);
  // Round caps add half the line width at both ends, so a 2-long dash looks 12 long and the 26 gap
  // shrinks to 16.
  const std::array<double, 2> dashes{2, 26};
  cairo_set_dash(cr, dashes.data(), 2, 0);
  setColour(cr, rgb(250, 236, 206));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  // The dash pattern stays set on the context, and without this reset the tree and clearing
  // outlines below would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);

  // Trees and flower patches wherever the road and the spots leave room.
  std::vector<std::array<double, 3>> trees;
  // Candidates are drawn at random and dropped when they don't fit. The limit on tries guarantees
  // an end even if there is no room for 115 trees.
  for (int i = 0; i < 1400 && trees.size() < 115; ++i) {
    const double x = scatter.range(20, w - 20);
    const double y = scatter.range(30, h - 20);
    const double r = scatter.range(24, 42);
    if (inCornerZone(x + r, y - r) || nearPath(x, y, 70 + r)) continue;
    // These centres repeat the pond table above and must be changed with it. Multiplying the
    // vertical distance by 1.6 roughly evens out the flat ponds, so one radius can serve for each.
    if (std::hypot(x - 820, (y - 1380) * 1.6) < 230 || std::hypot(x - 1790, (y - 1420) * 1.6) < 200)
      continue;
    bool crowded = false;
    for (const auto& t : trees) crowded |= std::hypot(t[0] - x, t[1] - y) < t[2] + r + 6;
    if (!crowded) trees.push_back({x, y, r});
  }
  // Sorting by y paints the lower trees last, so a tree covers the shadow that one above it casts
  // downwards.
  std::sort(trees.begin(), trees.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const auto& [x, y, r] = trees[i];
    ellipse(cr, x + r * 0.25, y + r * 0.35, r, r * 0.8);
    setColour(cr, Colour{0.05, 0.25, 0.05, 0.22});
    cairo_fill(cr);
    ellipse(cr, x, y, r, r);
    fillWithOutline(cr, i % 3 == 0 ? rgb(70, 150, 62) : rgb(88, 168, 66), rgb(48, 112, 48), 3);
    ellipse(cr, x - r * 0.3, y - r * 0.3, r * 0.4, r * 0.32);
    setColour(cr, Colour{1, 1, 0.8, 0.22});
    cairo_fill(cr);
  }
  const std::array<Colour, 3> petals{palette::cream, rgb(255, 150, 180), palette::sunYellow};
  for (int i = 0, placed = 0; i < 1500 && placed < 160; ++i) {
    const double x = scatter.range(10, w - 10);
    const double y = scatter.range(10, h - 10);
    if (inCornerZone(x, y) || nearPath(x, y, 60)) continue;
    // The radius is drawn just for flowers that are kept, and the colour follows placed rather
    // than i, so rejected tries don't upset the even cycle of petals.
    flowerDot(cr, x, y, scatter.range(3, 5),
              petals[static_cast<std::size_t>(placed) % petals.size()]);
    ++placed;
  }

  // A sandy clearing under each level button. The picture is scaled to the screen's width, so a
  // clearing that would run over the left or right edge is narrowed and set inward instead: its
  // rim, outline and shadow stay a few pixels inside the picture while the button keeps its place.
  constexpr double plateRadiusX = 76;
  constexpr double plateRadiusY = 58;
  constexpr double outline = 5;
  constexpr double shadowDx = 4;
  constexpr double shadowGrow = 2;
  constexpr double edgeMargin = 8;
  for (const Point& c : centres) {
    // With a width of 1920 the clearing may span 10.5 to 1906. A centre at x = 60 would start at
    // -16, so left becomes 10.5 and right stays 136, giving a middle of 73.25 and a radius of
    // 62.75. The right limit reserves 6 for the shadow, which sticks out further than half the
    // outline.
    const double left = std::max(c.x - plateRadiusX, edgeMargin + outline / 2);
    const double right =
        std::min(c.x + plateRadiusX, w - edgeMargin - std::max(outline / 2, shadowDx + shadowGrow));
    const double x = (left + right) / 2;
    const double rx = (right - left) / 2;
    ellipse(cr, x + shadowDx, c.y + 16, rx + shadowGrow, plateRadiusY + shadowGrow);
    setColour(cr, Colour{0.1, 0.3, 0.1, 0.22});
    cairo_fill(cr);
    ellipse(cr, x, c.y + 8, rx, plateRadiusY);
    fillWithOutline(cr, rgb(244, 222, 178), palette::darkSand, outline);
    ellipse(cr, x, c.y + 8, rx - 16, plateRadiusY - 14);
    setColour(cr, Colour{1, 1, 1, 0.2});
    cairo_fill(cr);
  }
}

void drawPlayBackground(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double h = canvas.height();
  // The header band holds the timer and the pause button; it stays one flat colour so their
  // square pictures blend in.
  const double band = w * 2 / 30;

  Pattern felt = radial(w / 2, h * 0.55, 80, std::hypot(w, h) * 0.62);
  addStop(felt.get(), 0, rgb(74, 160, 104));
  addStop(felt.get(), 0.7, rgb(50, 130, 84));
  addStop(felt.get(), 1, rgb(32, 96, 64));
  cairo_set_source(cr, felt.get());
  cairo_paint(cr);

  // A faint woven diamond texture on the cloth.
  setColour(cr, Colour{1, 1, 1, 0.035});
  cairo_set_line_width(cr, 2);
  // Both diagonals fall at 45 degrees, so starting a full height beyond either side lets them
  // reach the bottom corners. They form one path with a single stroke, which keeps the crossings
  // from turning brighter.
  for (double d = -h; d < w + h; d += 36) {
    cairo_move_to(cr, d, band);
    cairo_line_to(cr, d + h, band + h);
    cairo_move_to(cr, d, band);
    cairo_line_to(cr, d - h, band + h);
  }
  cairo_stroke(cr);

  // Stitching around the edge of the cloth.
  roundedRect(cr, 28, band + 24, w - 56, h - band - 52, 36);
  const std::array<double, 2> stitch{14, 10};
  cairo_set_dash(cr, stitch.data(), 2, 0);
  setColour(cr, Colour{1, 0.95, 0.8, 0.35});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  // Leafy sprigs in the lower corners, where no board ever reaches.
  for (const double side : {-1.0, 1.0}) {
    const double x = side < 0 ? 120 : w - 120;
    const double y = h - 70;
    for (int i = 0; i < 5; ++i) {
      // Minus a quarter turn points straight up, and side fans the leaves towards the nearer edge,
      // from about 14 to 78 degrees off vertical.
      const double a = -pi / 2 + side * (0.25 + i * 0.28);
      // The leaf is built in turned coordinates, starting at the sprig's root and reaching 80
      // outwards. cairo keeps the finished path when the transform is restored, so the fill
      // afterwards still lands in the right place.
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, a);
      ellipse(cr, 40, 0, 40, 14);
      cairo_restore(cr);
      setColour(cr, i % 2 ? rgb(120, 196, 90) : rgb(96, 176, 74));
      cairo_fill(cr);
    }
  }

  Pattern drop = linear(0, band, 0, band + 26);
  addStop(drop.get(), 0, Colour{0, 0.1, 0.08, 0.35});
  addStop(drop.get(), 1, Colour{0, 0.1, 0.08, 0});
  cairo_set_source(cr, drop.get());
  cairo_rectangle(cr, 0, band, w, 26);
  cairo_fill(cr);
  // The header is painted after the cloth and its shadow so that its opaque colour replaces the
  // felt gradient there. The light strip then takes the band's own last 5 pixels, for example 123
  // to 128 at a width of 1920.
  cairo_rectangle(cr, 0, 0, w, band);
  setColour(cr, palette::playBand);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, band - 5, w, 5);
  setColour(cr, rgb(80, 196, 186));
  cairo_fill(cr);
}

}  // namespace tilvora::picgen
