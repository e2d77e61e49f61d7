/*
 * Paints the faces and the back of the game's tiles in fixed coordinates of a 256-pixel square;
 * nothing here scales them, so a context of another size must be scaled by the caller. For a face,
 * faceFor turns the number into a colour, a path function and optional details, and paintTileFace
 * lays these over the blank body. Path functions only add to the current path, because paintShape
 * runs them twice, once for the outline and once for the fill. The canvas functions pass their
 * context on to painters that work on any cairo context.
 */
#include "tiles.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>

#include "palette.h"

namespace tilvora::picgen {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180;
constexpr double c = 128;  // centre of the 256-pixel tile

using PathFn = std::function<void(cairo_t*)>;

// Starting a new sub-path makes the first point a move instead of a line from the previous shape,
// and keeps what is already in the path. That lets several polygons, or a polygon and ellipses, be
// filled together.
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  cairo_new_sub_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

// The outline is stroked at twice its width and the fill laid over it, so shapes made of
// several overlapping parts (cloud, flower, fish) get one clean outer outline.
void paintShape(cairo_t* cr, const Colour& colour, const PathFn& path) {
  // Drops leftovers of an earlier path, which would otherwise be outlined as part of this shape.
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, shade(colour, 0.5));
  cairo_set_line_width(cr, 13);
  cairo_stroke(cr);
  // Stroking emptied the path, so it is built again. The fill then hides the inner half of the
  // 13-pixel stroke and 6.5 pixels remain outside.
  path(cr);
  // The gradient is tied to the tile and not to the shape, so all filled faces appear lit from the
  // same height.
  Pattern fill = linear(0, 40, 0, 216);
  addStop(fill.get(), 0, shade(colour, 1.28));
  addStop(fill.get(), 0.5, colour);
  addStop(fill.get(), 1, shade(colour, 0.84));
  cairo_set_source(cr, fill.get());
  cairo_fill(cr);
}

void dot(cairo_t* cr, double x, double y, double r, const Colour& colour) {
  ellipse(cr, x, y, r, r);
  setColour(cr, colour);
  cairo_fill(cr);
}

// The shadow is the same rounded square moved 5 pixels right and 9 down, and the body is drawn
// over it. The body spans 7 to 243, so its centre is at 125, and half of the 7-pixel border lies
// outside that.
void tileBody(cairo_t* cr, const Colour& top, const Colour& bottom, const Colour& border) {
  roundedRect(cr, 12, 16, 236, 236, 40);
  setColour(cr, Colour{0.05, 0.12, 0.1, 0.28});
  cairo_fill(cr);
  roundedRect(cr, 7, 7, 236, 236, 40);
  Pattern fill = linear(0, 7, 0, 243);
  addStop(fill.get(), 0, top);
  addStop(fill.get(), 1, bottom);
  cairo_set_source(cr, fill.get());
  cairo_fill_preserve(cr);
  setColour(cr, border);
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
}

// The recipe for one face. An empty path tells paintTileFace to draw the spiral instead, and empty
// details add nothing.
struct Face {
  Colour colour;
  PathFn path;
  std::function<void(cairo_t*, const Colour&)> details;  // drawn over the filled shape
};

// Valid numbers are 1 to 20; others throw. The lambdas capture nothing, so the returned Face stays
// usable on its own.
Face faceFor(int face) {
  switch (face) {
    case 1:  // circle
      return {rgb(222, 52, 48), [](cairo_t* cr) { ellipse(cr, c, c, 72, 72); }, {}};
    case 2:  // square
      return {rgb(46, 98, 210), [](cairo_t* cr) { roundedRect(cr, 62, 62, 132, 132, 14); }, {}};
    case 3:  // triangle
      return {rgb(58, 168, 64),
              [](cairo_t* cr) {
                polygon(cr, {{c, 46}, {210, 194}, {46, 194}});
              },
              {}};
    case 4:  // star
      return {
          rgb(248, 200, 28), [](cairo_t* cr) { starShape(cr, c, 136, 88, 38, 5, -pi / 2); }, {}};
    case 5:  // heart
      // The right half mirrors the left, with x replaced by 256 - x: 30 and 226, 40 and 216, 92
      // and 164. A change to one half needs the same change in the other.
      return {rgb(240, 104, 168),
              [](cairo_t* cr) {
                cairo_move_to(cr, c, 206);
                cairo_curve_to(cr, 30, 140, 40, 60, 92, 58);
                cairo_curve_to(cr, 112, 56, 124, 70, c, 86);
                cairo_curve_to(cr, 132, 70, 144, 56, 164, 58);
                cairo_curve_to(cr, 216, 60, 226, 140, c, 206);
                cairo_close_path(cr);
              },
              {}};
    case 6:  // diamond
      return {rgb(20, 182, 226),
              [](cairo_t* cr) {
                polygon(cr, {{c, 38}, {196, c}, {c, 218}, {60, c}});
              },
              {}};
    case 7:  // hexagon
      return {rgb(138, 76, 196), [](cairo_t* cr) { regularPolygon(cr, c, c, 80, 6, 0); }, {}};
    case 8:  // crescent
      return {rgb(44, 58, 138),
              [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                // The outer arc runs the long way round the left side, from the upper horn at -62
                // degrees to the lower one at 62.
                cairo_arc_negative(cr, 124, c, 80, -62 * deg, 62 * deg);
                const double px = 124 + 80 * std::cos(62 * deg);
                const double py = 80 * std::sin(62 * deg);
                // The inner edge belongs to a second circle centred 34 pixels right of the horns.
                // Its radius is computed as the distance to a horn, about 78, so the arc from the
                // lower horn back to the upper one meets both exactly. A smaller offset than 34
                // hollows the crescent more deeply.
                const double cx2 = px + 34;
                const double r2 = std::hypot(cx2 - px, py);
                const double a = std::atan2(py, px - cx2);
                cairo_arc(cr, cx2, c, r2, a, 2 * pi - a);
                cairo_close_path(cr);
              },
              {}};
    case 9:  // cross
      return {rgb(104, 112, 126),
              [](cairo_t* cr) {
                // Half the width of an arm and its reach from the centre: the arms are 54 wide and
                // span 50 to 206.
                constexpr double a = 27, e = 78;
                polygon(cr, {{c - a, c - e},
                             {c + a, c - e},
                             {c + a, c - a},
                             {c + e, c - a},
                             {c + e, c + a},
                             {c + a, c + a},
                             {c + a, c + e},
                             {c - a, c + e},
                             {c - a, c + a},
                             {c - e, c + a},
                             {c - e, c - a},
                             {c - a, c - a}});
              },
              {}};
    case 10:  // arrow
      return {
          rgb(250, 128, 30),
          [](cairo_t* cr) {
            polygon(
                cr,
                {{46, 104}, {132, 104}, {132, 62}, {212, c}, {132, 194}, {132, 152}, {46, 152}});
          },
          {}};
    case 11:  // drop
      return {rgb(0, 140, 150),
              [](cairo_t* cr) {
                cairo_move_to(cr, c, 36);
                cairo_curve_to(cr, 150, 80, 194, 112, 194, 152);
                // The half circle starts at (194,152), where the curve before it ends, and runs
                // through the bottom to (62,152), where the next begins, so no straight joints
                // appear.
                cairo_arc(cr, c, 152, 66, 0, pi);
                cairo_curve_to(cr, 62, 112, 106, 80, c, 36);
                cairo_close_path(cr);
              },
              [](cairo_t* cr, const Colour&) {
                ellipse(cr, 104, 160, 12, 22);
                setColour(cr, Colour{1, 1, 1, 0.55});
                cairo_fill(cr);
              }};
    case 12:  // flower
      return {rgb(206, 44, 168),
              [](cairo_t* cr) {
                // Petals of radius 36 sit 46 from the middle. Neighbouring centres are about 54
                // apart, so the petals overlap; the gap of 10 around the middle is hidden by the
                // disc of radius 28 in the details.
                for (int i = 0; i < 5; ++i) {
                  const double a = -pi / 2 + i * 2 * pi / 5;
                  ellipse(cr, c + 46 * std::cos(a), c + 46 * std::sin(a), 36, 36);
                }
              },
              [](cairo_t* cr, const Colour& colour) {
                ellipse(cr, c, c, 28, 28);
                fillWithOutline(cr, palette::sunYellow, shade(colour, 0.5), 5);
              }};
    case 13:  // leaf
      return {rgb(132, 204, 40),
              [](cairo_t* cr) {
                cairo_move_to(cr, 52, 204);
                cairo_curve_to(cr, 48, 110, 104, 52, 206, 50);
                cairo_curve_to(cr, 206, 150, 150, 204, 52, 204);
                cairo_close_path(cr);
              },
              [](cairo_t* cr, const Colour& colour) {
                // The vein stops short of both tips, (52,204) and (206,50), so its round ends stay
                // inside the leaf.
                cairo_move_to(cr, 56, 200);
                cairo_curve_to(cr, 100, 150, 150, 100, 196, 60);
                setColour(cr, shade(colour, 0.55));
                cairo_set_line_width(cr, 6);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
              }};
    case 14:  // lightning
      return {
          rgb(255, 168, 0),
          [](cairo_t* cr) {
            polygon(
                cr,
                {{146, 32}, {72, 142}, {120, 142}, {100, 226}, {186, 108}, {136, 108}, {170, 32}});
          },
          {}};
    case 15:  // house
      return {rgb(160, 94, 46),
              [](cairo_t* cr) {
                polygon(
                    cr,
                    {{c, 42}, {212, 118}, {190, 118}, {190, 206}, {66, 206}, {66, 118}, {44, 118}});
              },
              [](cairo_t* cr, const Colour& colour) {
                // The door ends at 146 + 60 = 206, level with the foot of the walls.
                roundedRect(cr, 108, 146, 40, 60, 8);
                fillWithOutline(cr, palette::sunYellow, shade(colour, 0.5), 5);
              }};
    case 16:  // fish
      return {rgb(250, 120, 104),
              [](cairo_t* cr) {
                ellipse(cr, 112, c, 68, 46);
                // The tail starts at x = 160 inside the body, which reaches 180, so no outline
                // separates them. Overlapping parts must run in the same direction: under cairo's
                // default winding rule opposite ones cancel and leave a hole.
                polygon(cr, {{160, c}, {214, 84}, {214, 172}});
              },
              [](cairo_t* cr, const Colour&) {
                dot(cr, 80, 118, 11, Colour{1, 1, 1, 1});
                dot(cr, 78, 118, 6, palette::inkOutline);
              }};
    case 17:  // bell
      return {rgb(214, 160, 40),
              [](cairo_t* cr) {
                ellipse(cr, c, 194, 18, 18);
                ellipse(cr, c, 46, 13, 13);
                // The bell's two sides mirror each other around x = 128, and both the clapper and
                // the knob reach into the body so that all three share one outline.
                cairo_move_to(cr, c, 52);
                cairo_curve_to(cr, 172, 52, 180, 94, 182, 132);
                cairo_curve_to(cr, 184, 160, 198, 170, 208, 184);
                cairo_line_to(cr, 48, 184);
                cairo_curve_to(cr, 58, 170, 72, 160, 74, 132);
                cairo_curve_to(cr, 76, 94, 84, 52, c, 52);
                cairo_close_path(cr);
              },
              {}};
    case 18:  // cloud
      return {rgb(110, 178, 240),
              [](cairo_t* cr) {
                ellipse(cr, 86, 146, 44, 44);
                ellipse(cr, 132, 114, 56, 56);
                ellipse(cr, 178, 146, 40, 40);
                // The bar gives the cloud a flat base at y = 190, level with the lowest point of
                // the left puff.
                roundedRect(cr, 50, 140, 166, 50, 25);
              },
              {}};
    case 19:  // spiral, stroked rather than filled
      return {rgb(112, 64, 214), {}, {}};
    case 20:  // crown
      return {rgb(232, 74, 92),
              [](cairo_t* cr) {
                polygon(
                    cr,
                    {{50, 186}, {44, 80}, {90, 122}, {c, 58}, {166, 122}, {212, 80}, {206, 186}});
              },
              [](cairo_t* cr, const Colour&) {
                for (const double x : {88.0, c, 168.0}) dot(cr, x, 160, 10, palette::sunYellow);
              }};
    default:
      throw std::out_of_range("no tile face " + std::to_string(face));
  }
}

// Draws an open line, which cannot go through paintShape because that would fill it. The radius
// grows from 8 to 76 over 2.1 turns, about 32 per turn, so the dark stroke of 26 leaves roughly 6
// pixels of tile between the windings. The coloured stroke of 14 on top leaves 6 dark pixels on
// each side.
void spiral(cairo_t* cr, const Colour& colour) {
  cairo_new_path(cr);
  constexpr double turns = 2.1;
  for (int i = 0; i <= 240; ++i) {
    const double t = i / 240.0;
    const double a = t * turns * 2 * pi;
    const double r = 8 + 68 * t;
    cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, shade(colour, 0.5));
  cairo_set_line_width(cr, 26);
  cairo_stroke_preserve(cr);
  setColour(cr, colour);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
}

}  // namespace

void drawTileFace(Canvas& canvas, int face) { paintTileFace(canvas.cr(), face); }

void drawTileBack(Canvas& canvas) { paintTileBack(canvas.cr()); }

void paintTileFace(cairo_t* cr, int face) {
  // The lookup comes before any painting, so an invalid number throws with the context untouched.
  const Face f = faceFor(face);
  tileBody(cr, rgb(255, 253, 248), rgb(244, 236, 222), rgb(200, 178, 146));
  if (f.path) {
    paintShape(cr, f.colour, f.path);
  } else {
    spiral(cr, f.colour);
  }
  if (f.details) f.details(cr, f.colour);
}

void paintTileBack(cairo_t* cr) {
  tileBody(cr, shade(palette::titleTeal, 1.12), shade(palette::titleTeal, 0.86), palette::cream);
  // The clip trims the lattice to the inner square. It is restored before the frame, whose 4-pixel
  // stroke is centred on that same edge and would lose its outer half.
  cairo_save(cr);
  roundedRect(cr, 22, 22, 206, 206, 28);
  cairo_clip(cr);
  // A lattice of small diamonds, the same on every back so no tile gives itself away.
  setColour(cr, Colour{1, 1, 1, 0.16});
  // Rows and columns run past the square on all sides, so cut diamonds fill the right and bottom
  // edges too.
  for (int row = -1; row <= 9; ++row) {
    for (int col = -1; col <= 9; ++col) {
      // Odd rows shift by half a step of 26. Comparing with 0 matters for row -1, where the
      // remainder is -1 and not 1.
      const double x = 22 + col * 26 + (row % 2 == 0 ? 0 : 13);
      const double y = 22 + row * 26;
      polygon(cr, {{x, y - 9}, {x + 9, y}, {x, y + 9}, {x - 9, y}});
    }
  }
  cairo_fill(cr);
  cairo_restore(cr);
  roundedRect(cr, 22, 22, 206, 206, 28);
  setColour(cr, Colour{1, 1, 1, 0.55});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The emblem is centred on the body, 7 + 236/2 = 125, and not on the middle of the picture at
  // 128.
  ellipse(cr, 125, 125, 46, 46);
  fillWithOutline(cr, palette::cream, palette::deepTeal, 5);
  starShape(cr, 125, 125, 32, 9, 4, -pi / 2);
  setColour(cr, palette::titleTeal);
  cairo_fill(cr);
}

}  // namespace tilvora::picgen
