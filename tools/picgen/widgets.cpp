/*
 * Paints the game's controls, pointer, focus ring, veil and logo as cairo vector shapes, back to
 * front, so that later shapes cover parts of earlier ones. The menu, pause and map-back buttons
 * first flood their picture with the colour of the ground around them, then call chunkyFace for
 * the raised body and put a symbol or hover ring on top. The panel, time bar, focus ring and logo
 * follow the canvas size; the other pictures use fixed coordinates and need a canvas that matches
 * them. Nothing is kept between calls except settings left on the cairo context, such as line cap
 * and join.
 */
#include "widgets.h"

#include <cmath>
#include <numbers>

#include "palette.h"

namespace tilvora::picgen {
namespace {

constexpr double pi = std::numbers::pi;

// A chunky pressable shape: a darker lip below, a vertical gradient face, a soft gloss on top.
void chunkyFace(cairo_t* cr, double x, double y, double w, double h, double r, double lip,
                const Colour& base) {
  // The lip is the whole shape again, moved down by `lip`; the face painted next hides all but a
  // strip along the bottom. The drawn height is therefore h + lip, which callers must leave room
  // for: the menu button's 104 + 7 from y 5 ends at 116.
  roundedRect(cr, x, y + lip, w, h, r);
  setColour(cr, shade(base, 0.62));
  cairo_fill(cr);

  roundedRect(cr, x, y, w, h, r);
  Pattern face = linear(0, y, 0, y + h);
  addStop(face.get(), 0, shade(base, 1.22));
  addStop(face.get(), 0.55, base);
  addStop(face.get(), 1, shade(base, 0.86));
  cairo_set_source(cr, face.get());
  // The path must survive the fill, because the dark outline below strokes the same shape. Half of
  // its 3 units falls outside the given rectangle.
  cairo_fill_preserve(cr);
  setColour(cr, shade(base, 0.55));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // The gloss is pulled in further on rounder shapes, so it stays clear of the curved corners: r
  // 36 gives 10.8, r 28 gives 8.4, and 6 is the floor. Its radius is half its height, which makes
  // the ends full half circles.
  const double inset = std::max(6.0, r * 0.3);
  roundedRect(cr, x + inset, y + 5, w - 2 * inset, h * 0.36, (h * 0.36) / 2);
  Pattern gloss = linear(0, y + 5, 0, y + 5 + h * 0.36);
  addStop(gloss.get(), 0, Colour{1, 1, 1, 0.45});
  addStop(gloss.get(), 1, Colour{1, 1, 1, 0.05});
  cairo_set_source(cr, gloss.get());
  cairo_fill(cr);
}

// Covers the whole picture whatever its size, so it has to come before any other drawing.
void fillBackground(Canvas& canvas, const Colour& c) {
  setColour(canvas.cr(), c);
  cairo_paint(canvas.cr());
}

// Small four-pointed twinkle used around the logo and the open level.
void twinkle(cairo_t* cr, double cx, double cy, double size, const Colour& c) {
  // The inner radius is 0.28 of the outer one, which makes the arms thin: size 11 gives an inner
  // radius of about 3.
  starShape(cr, cx, cy, size, size * 0.28, 4, -pi / 2);
  setColour(cr, c);
  cairo_fill(cr);
}

}  // namespace

void drawPanel(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double h = canvas.height();
  constexpr double frame = 12;
  constexpr double radius = 44;
  constexpr double bandBottom = 100;

  // The inset of 1.5 is half the 3-unit outline, so the whole stroke stays inside the picture.
  roundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius);
  fillWithOutline(cr, palette::titleTeal, palette::deepTeal, 3);

  // A light seam between the title band and the body.
  roundedRect(cr, frame - 3, bandBottom - 3, w - 2 * frame + 6, h - bandBottom - frame + 6,
              radius - frame + 3);
  setColour(cr, rgb(196, 240, 232));
  cairo_fill(cr);

  // The body is 3 units smaller than the seam on every side and covers the rest of it, so only a
  // thin light rim is left. Painting the two in the other order would hide the beige.
  roundedRect(cr, frame, bandBottom, w - 2 * frame, h - bandBottom - frame, radius - frame);
  setColour(cr, palette::panelBeige);
  cairo_fill(cr);

  // A faint inner bevel along the body's edge, kept within a few pixels so every place the
  // game writes on stays plain beige.
  roundedRect(cr, frame + 1.5, bandBottom + 1.5, w - 2 * frame - 3, h - bandBottom - frame - 3,
              radius - frame - 1);
  // With the path 1.5 inside the body and a stroke 3 wide, the bevel covers just the outermost 3
  // units of beige.
  setColour(cr, shade(palette::panelBeige, 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // Rivets at the ends of the title band, well clear of the centred title.
  for (const double x : {34.0, w - 34.0}) {
    ellipse(cr, x, 56, 9, 9);
    fillWithOutline(cr, rgb(214, 246, 240), palette::deepTeal, 2.5);
  }
}

void drawMenuButton(Canvas& canvas, bool active) {
  cairo_t* cr = canvas.cr();
  fillBackground(canvas, palette::panelBeige);
  // Soft contact shadow on the panel, inside the rectangle so its corners stay beige.
  roundedRect(cr, 8, 14, 310, 102, 36);
  setColour(cr, shade(palette::panelBeige, 0.86));
  cairo_fill(cr);
  const Colour base = active ? palette::highlightOrange : palette::textGreen;
  chunkyFace(cr, 5, 5, 316, 104, 36, 7, base);
  if (active) {
    // The hover ring lies 4 units inside the face on all sides, and its radius is 4 less as well
    // (36 to 32), so the gap stays even round the corners. Change it together with the chunkyFace
    // call.
    roundedRect(cr, 9, 9, 308, 96, 32);
    setColour(cr, Colour{1, 0.95, 0.7, 0.9});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

void drawPauseButton(Canvas& canvas, bool active) {
  cairo_t* cr = canvas.cr();
  fillBackground(canvas, palette::playBand);
  const Colour base = active ? rgb(255, 170, 60) : palette::highlightOrange;
  chunkyFace(cr, 8, 6, 112, 106, 28, 8, base);
  // Two bars 17 wide with a gap of 11 span 42 to 87, which centres them on the face (8 to 120) to
  // within half a unit.
  for (const double x : {42.0, 70.0}) {
    roundedRect(cr, x, 32, 17, 54, 6);
    fillWithOutline(cr, palette::cream, shade(base, 0.55), 2.5);
  }
  if (active) {
    // Same rule as the menu button's ring: 4 units in from the face, radius 28 less 4.
    roundedRect(cr, 12, 10, 104, 98, 24);
    setColour(cr, Colour{1, 0.97, 0.75, 0.95});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
}

void drawMapBackButton(Canvas& canvas, bool active) {
  cairo_t* cr = canvas.cr();
  fillBackground(canvas, palette::mapGrass);
  const Colour base = active ? palette::highlightOrange : palette::titleTeal;
  chunkyFace(cr, 8, 6, 112, 106, 28, 8, base);
  // A curled "go back" arrow: a thick arc ending in a head that points left.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // cairo_arc joins itself to any current point with a straight line, so the path has to start
  // empty.
  cairo_new_path(cr);
  // With y pointing down, growing angles run clockwise on screen: the arc leaves the top at (66,
  // 38), bulges right to x 90 and comes back at the bottom (66, 86), where the tail runs left.
  cairo_arc(cr, 66, 62, 24, -pi / 2, pi / 2);
  cairo_line_to(cr, 52, 86);
  const Colour outline = shade(base, 0.5);
  setColour(cr, outline);
  cairo_set_line_width(cr, 19);
  // The same path is stroked twice, 19 wide in the dark colour and then 13 in cream, which leaves
  // an outline of 3 units on each side. The first stroke has to preserve the path for the second.
  cairo_stroke_preserve(cr);
  setColour(cr, palette::cream);
  cairo_set_line_width(cr, 13);
  cairo_stroke(cr);
  // The head is centred on y 38, where the arc begins, and is drawn last so that it covers the
  // round cap of the shaft.
  cairo_move_to(cr, 30, 38);
  cairo_line_to(cr, 58, 18);
  cairo_line_to(cr, 58, 58);
  cairo_close_path(cr);
  fillWithOutline(cr, palette::cream, outline, 3);
  if (active) {
    roundedRect(cr, 12, 10, 104, 98, 24);
    setColour(cr, Colour{1, 0.97, 0.75, 0.95});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
}

void drawClock(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  constexpr double cx = 64;
  constexpr double cy = 66;
  // Two little bells on top make it read as a clock even at 40 pixels.
  for (const double side : {-1.0, 1.0}) {
    // The rotation is applied around each bell's own centre, and `side` mirrors both position and
    // tilt. cairo_restore undoes the transform but keeps the path, so the bell can still be filled
    // afterwards.
    cairo_save(cr);
    cairo_translate(cr, cx + side * 36, cy - 44);
    cairo_rotate(cr, side * 0.6);
    ellipse(cr, 0, 0, 17, 12);
    cairo_restore(cr);
    fillWithOutline(cr, palette::highlightOrange, palette::inkOutline, 3);
  }
  // Drawn after the bells so that the case hides their lower parts. The dial of radius 44 then
  // leaves a teal rim 12 units wide.
  ellipse(cr, cx, cy, 56, 56);
  fillWithOutline(cr, palette::titleTeal, palette::inkOutline, 4);
  ellipse(cr, cx, cy, 44, 44);
  // The highlight sits up and to the left of the centre. The dial's farthest point is about 59.6
  // from there, so the outer radius of 60 reaches full cream just at the lower right edge.
  Pattern face = radial(cx - 10, cy - 12, 4, 60);
  addStop(face.get(), 0, Colour{1, 1, 1, 1});
  addStop(face.get(), 1, palette::cream);
  cairo_set_source(cr, face.get());
  cairo_fill(cr);
  for (int i = 0; i < 12; ++i) {
    // Steps of 30 degrees starting at three o'clock; every third dot is a quarter mark and is
    // drawn larger.
    const double a = i * pi / 6;
    const double r = i % 3 == 0 ? 5 : 3;
    ellipse(cr, cx + 35 * std::cos(a), cy + 35 * std::sin(a), r, r);
    setColour(cr, palette::deepTeal);
    cairo_fill(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, palette::inkOutline);
  // The shorter, thicker stroke is the hour hand, the longer one the minute hand. The hub painted
  // last covers the point where they meet.
  cairo_set_line_width(cr, 7);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx - 16, cy - 14);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 5);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + 4, cy - 30);
  cairo_stroke(cr);
  ellipse(cr, cx, cy, 6, 6);
  setColour(cr, palette::highlightOrange);
  cairo_fill(cr);
}

void drawLevelButton(Canvas& canvas, LevelLook look) {
  cairo_t* cr = canvas.cr();
  const Colour base = look == LevelLook::Locked ? rgb(150, 160, 166)
                      : look == LevelLook::Open ? palette::highlightOrange
                                                : palette::textGreen;
  // A soft shadow on the ground below the badge.
  ellipse(cr, 80, 122, 66, 12);
  setColour(cr, Colour{0.05, 0.15, 0.1, 0.25});
  cairo_fill(cr);
  if (look == LevelLook::Open) {
    // The glow has to go down before the badge, which hides its middle: 8 units show at each side,
    // 6 above and 2 below the lip.
    roundedRect(cr, 4, 2, 152, 122, 44);
    setColour(cr, Colour{1, 0.92, 0.45, 0.55});
    cairo_fill(cr);
  }
  chunkyFace(cr, 12, 8, 136, 104, 36, 10, base);
  const Colour ink = shade(base, 0.5);
  switch (look) {
    case LevelLook::Locked: {
      // Padlock: a shackle over a rounded body with a keyhole.
      cairo_new_path(cr);
      // cairo adds a full turn when the end angle is below the start, so pi to 0 runs over the
      // top, from (63, 52) up to y 35 and down to (97, 52).
      cairo_arc(cr, 80, 52, 17, pi, 0);
      cairo_line_to(cr, 97, 62);
      // The left leg is a separate piece of the same path. Both legs stop at y 62, under the lock
      // body that starts at 58, so their cut ends never show.
      cairo_move_to(cr, 63, 62);
      cairo_line_to(cr, 63, 52);
      setColour(cr, ink);
      cairo_set_line_width(cr, 13);
      cairo_stroke_preserve(cr);
      setColour(cr, rgb(226, 230, 232));
      cairo_set_line_width(cr, 7);
      cairo_stroke(cr);
      roundedRect(cr, 54, 58, 52, 40, 9);
      fillWithOutline(cr, rgb(250, 214, 96), ink, 3.5);
      ellipse(cr, 80, 73, 5.5, 5.5);
      setColour(cr, ink);
      cairo_fill(cr);
      // The slot starts inside the round hole, so both read as one shape; it is filled with the
      // ink colour still set from the circle.
      cairo_move_to(cr, 77, 75);
      cairo_line_to(cr, 83, 75);
      cairo_line_to(cr, 84, 88);
      cairo_line_to(cr, 76, 88);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case LevelLook::Open: {
      // The triangle's centre of mass is at about x 78.7, close to the badge's middle at 80,
      // though its box reaches further right.
      cairo_move_to(cr, 66, 34);
      cairo_line_to(cr, 104, 58);
      cairo_line_to(cr, 66, 82);
      cairo_close_path(cr);
      fillWithOutline(cr, palette::cream, ink, 4);
      twinkle(cr, 26, 20, 11, Colour{1, 1, 1, 0.95});
      twinkle(cr, 140, 96, 8, Colour{1, 1, 1, 0.9});
      break;
    }
    case LevelLook::Finished: {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_move_to(cr, 56, 60);
      cairo_line_to(cr, 74, 78);
      cairo_line_to(cr, 106, 40);
      setColour(cr, ink);
      cairo_set_line_width(cr, 20);
      // Widths of 20 and 12 on one path leave a dark edge of 4 units round the tick.
      cairo_stroke_preserve(cr);
      setColour(cr, palette::cream);
      cairo_set_line_width(cr, 12);
      cairo_stroke(cr);
      starShape(cr, 136, 22, 19, 8.5, 5, -pi / 2);
      fillWithOutline(cr, palette::sunYellow, rgb(170, 110, 20), 2.5);
      break;
    }
  }
}

void drawLevelArrow(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  // Kept as a lambda because cairo_stroke clears the path, and the shape is needed again after the
  // dark outline.
  auto arrowPath = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 56, 10);
    cairo_line_to(cr, 104, 10);
    cairo_line_to(cr, 104, 62);
    cairo_line_to(cr, 134, 62);
    cairo_line_to(cr, 80, 124);
    cairo_line_to(cr, 26, 62);
    cairo_line_to(cr, 56, 62);
    cairo_close_path(cr);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  arrowPath();
  setColour(cr, palette::inkOutline);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  arrowPath();
  setColour(cr, Colour{1, 1, 1, 1});
  cairo_set_line_width(cr, 7);
  // Both strokes straddle the edge and the fill then covers their inner halves, so what remains
  // outside the arrow is 3.5 units of white and 3.5 of dark beyond it.
  cairo_stroke_preserve(cr);
  Pattern fill = linear(0, 10, 0, 124);
  addStop(fill.get(), 0, palette::sunYellow);
  addStop(fill.get(), 1, palette::highlightOrange);
  cairo_set_source(cr, fill.get());
  cairo_fill(cr);
  roundedRect(cr, 64, 16, 10, 40, 5);
  setColour(cr, Colour{1, 1, 1, 0.55});
  cairo_fill(cr);
}

void drawTimeTrack(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  fillBackground(canvas, palette::playBand);
  roundedRect(cr, 2, 4, w - 4, 56, 28);
  setColour(cr, shade(palette::playBand, 1.25));
  cairo_fill(cr);
  roundedRect(cr, 4, 5, w - 8, 52, 26);
  // Dark at the top and lighter below makes the track look sunken, the reverse of chunkyFace. The
  // lighter shape behind it shows 1 unit above and 3 below.
  Pattern inside = linear(0, 5, 0, 57);
  addStop(inside.get(), 0, rgb(8, 40, 42));
  addStop(inside.get(), 0.35, palette::darkTeal);
  addStop(inside.get(), 1, rgb(24, 92, 92));
  cairo_set_source(cr, inside.get());
  cairo_fill(cr);
}

void drawTimeFill(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  // The left end hides under the clock, so only the right end is rounded.
  roundedRect(cr, -40, 10, w - 8 + 40, 44, 22);
  // The gradient runs along the full width, so a colour belongs to a place on the bar: green at
  // the left, yellow just past the middle, orange at the right end.
  Pattern fill = linear(0, 0, w, 0);
  addStop(fill.get(), 0, rgb(96, 196, 60));
  addStop(fill.get(), 0.55, rgb(240, 214, 60));
  addStop(fill.get(), 1, palette::highlightOrange);
  cairo_set_source(cr, fill.get());
  cairo_fill_preserve(cr);
  setColour(cr, Colour{0.1, 0.25, 0.15, 0.45});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The gloss also starts off the picture at -40 and stops at w - 24, 16 units short of the bar's
  // rounded end.
  roundedRect(cr, -40, 15, w - 24 + 40, 13, 6.5);
  setColour(cr, Colour{1, 1, 1, 0.4});
  cairo_fill(cr);
}

void drawPointer(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, 2, 37);
  cairo_line_to(cr, 11.5, 29);
  cairo_line_to(cr, 18, 43);
  cairo_line_to(cr, 25.5, 39.5);
  cairo_line_to(cr, 19, 26);
  cairo_line_to(cr, 31, 25);
  cairo_close_path(cr);
  // Mitred joins keep the tip pointed; round ones would blunt it.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  Pattern fill = linear(0, 2, 0, 43);
  addStop(fill.get(), 0, rgb(255, 214, 120));
  addStop(fill.get(), 1, palette::highlightOrange);
  cairo_set_source(cr, fill.get());
  cairo_fill_preserve(cr);
  setColour(cr, palette::inkOutline);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_move_to(cr, 5.5, 9);
  cairo_line_to(cr, 5.5, 24);
  setColour(cr, Colour{1, 1, 1, 0.8});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void drawFocusFrame(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const double h = canvas.height();
  // A broad band along the picture's edge, over the tile's own rounded outline (the tile is drawn
  // 236 of 256 wide, 7 in), far from the picture in its middle: it stays bold on small tiles.
  roundedRect(cr, 12, 12, w - 24, h - 24, 38);
  setColour(cr, palette::inkOutline);
  cairo_set_line_width(cr, 22);
  // The stroke of 22 centred 12 units in covers 1 to 23 from the edge, and the orange 14 covers 5
  // to 19, leaving 4 units of dark on both sides.
  cairo_stroke_preserve(cr);
  setColour(cr, palette::highlightOrange);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  roundedRect(cr, 24, 24, w - 48, h - 48, 28);
  setColour(cr, Colour{1, 1, 1, 0.85});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Sun-yellow studs on the four corners mark the frame even where a face is orange itself.
  for (const double x : {23.0, w - 23}) {
    for (const double y : {23.0, h - 23}) {
      // The ring's corner has its centre at 50 and radius 38, so the middle of its curve is at
      // about 23.1; studs at 23 therefore sit right on the band.
      ellipse(cr, x, y, 10, 10);
      fillWithOutline(cr, palette::sunYellow, palette::inkOutline, 3);
    }
  }
}

void drawShadow(Canvas& canvas) {
  // The veil thickens from half to about two thirds opaque away from (32, 32). The corner at the
  // origin is about 45.3 away, just inside the outer radius of 46.
  Pattern veil = radial(32, 32, 8, 46);
  addStop(veil.get(), 0, rgb(6, 28, 34, 0.5));
  addStop(veil.get(), 1, rgb(6, 28, 34, 0.68));
  cairo_set_source(canvas.cr(), veil.get());
  cairo_paint(canvas.cr());
}

void drawLogo(Canvas& canvas, const GameFont& font) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width();
  const std::string word = "Tilvora";
  // Sized to leave room for the outline and the shadow inside the picture.
  const double size = 100 * (w - 150) / font.inkWidth(cr, word, 100);
  const double cx = w / 2;
  const double cy = 196;

  // Two playing tiles peeking out behind the word, the game in a glance.
  const auto tile = [cr](double x, double y, double angle, const Colour& c) {
    // The tile is drawn around the origin so that it turns about its own centre; save and restore
    // keep the move and turn away from the word. Positions passed in are fixed and, unlike the
    // word, do not follow the canvas width.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    roundedRect(cr, -62, -62, 124, 124, 22);
    fillWithOutline(cr, c, palette::inkOutline, 6);
    roundedRect(cr, -48, -48, 96, 96, 14);
    setColour(cr, Colour{1, 1, 1, 0.35});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  tile(96, 112, -0.32, palette::titleTeal);
  tile(866, 104, 0.28, palette::textGreen);

  // Round joins stop the 30-unit strokes from growing spikes at sharp letter corners.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  font.centredTextPath(cr, word, size, cx + 9, cy + 14);
  setColour(cr, Colour{0.02, 0.16, 0.18, 0.35});
  cairo_set_line_width(cr, 30);
  // Stroked as wide as the word's own outline, so the shadow has the same silhouette, moved by (9,
  // 14).
  cairo_stroke_preserve(cr);
  cairo_fill(cr);

  font.centredTextPath(cr, word, size, cx, cy);
  setColour(cr, palette::darkTeal);
  cairo_set_line_width(cr, 30);
  cairo_stroke_preserve(cr);
  setColour(cr, Colour{1, 1, 1, 1});
  cairo_set_line_width(cr, 14);
  cairo_stroke_preserve(cr);
  Pattern fill = linear(0, cy - 100, 0, cy + 100);
  addStop(fill.get(), 0, rgb(255, 222, 92));
  addStop(fill.get(), 0.55, rgb(250, 160, 56));
  addStop(fill.get(), 1, rgb(236, 100, 40));
  cairo_set_source(cr, fill.get());
  // Filling last covers the inner halves of both strokes and keeps the letters at full weight,
  // with 7 units of white and 8 of teal around them.
  cairo_fill(cr);

  twinkle(cr, 178, 318, 22, Colour{1, 1, 1, 1});
  twinkle(cr, 800, 322, 16, palette::sunYellow);
  twinkle(cr, 690, 40, 14, Colour{1, 1, 1, 1});
}

}  // namespace tilvora::picgen
