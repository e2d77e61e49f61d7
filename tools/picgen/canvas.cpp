/*
 * Wraps cairo and FreeType for drawing pictures: colour arithmetic, an image surface that ends as
 * a PNG, gradients, path shapes and text outlines. Callers draw through a Canvas's context, where
 * the shape and text functions only add to the current path and a later fill or stroke paints it.
 * Writing the PNG comes last, and on an opaque canvas it first changes exact black pixels. Font
 * ownership passes through cairo, which releases the FreeType face when its own last reference
 * goes.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace tilvora::picgen {

// Blends alpha along with the colour and does not clamp `t`, so values outside 0 to 1 extrapolate.
// From 0.2 to 0.6 at t = 0.25 gives 0.3.
Colour mix(const Colour& from, const Colour& to, double t) {
  return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Alpha is kept in both directions. Up to 1 the components are multiplied; above 1 the excess is
// the share of white, so 1.25 turns 0.4 into 0.55, and 2 or more gives plain white.
Colour shade(const Colour& c, double factor) {
  if (factor <= 1.0) return Colour{c.r * factor, c.g * factor, c.b * factor, c.a};
  const double t = std::min(1.0, factor - 1.0);
  return mix(c, Colour{1, 1, 1, c.a}, t);
}

Colour withAlpha(const Colour& c, double a) { return Colour{c.r, c.g, c.b, a}; }

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void addStop(cairo_pattern_t* pattern, double offset, const Colour& c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

// The context is created from `surface_`, which works because the header declares `surface_`
// before `cr_`; members are initialised in declaration order.
Canvas::Canvas(int width, int height, bool alpha)
    : width_(width),
      height_(height),
      alpha_(alpha),
      surface_(cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width,
                                          height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot create a " + std::to_string(width) + "x" +
                             std::to_string(height) + " drawing surface");
  }
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Raises exact black to 1, 1, 1, a step too small to see. The mask ignores the top byte, which
// carries no colour in this format. Cairo must be flushed before its pixels are touched directly
// and told afterwards that they changed.
void Canvas::liftExactBlack() {
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    // Rows are found by the stride in bytes, since cairo may pad a row beyond four bytes per
    // pixel.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      if ((row[x] & 0x00FFFFFFu) == 0) row[x] = 0xFF010101u;
    }
  }
  cairo_surface_mark_dirty(surface_);
}

// On an opaque canvas this alters the surface itself, not a copy, so anything drawn later lies
// over the lifted pixels.
void Canvas::writePng(const std::filesystem::path& path) {
  if (!alpha_) liftExactBlack();
  cairo_surface_flush(surface_);
  const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string() + ": " +
                             cairo_status_to_string(status));
  }
}

Pattern linear(double x0, double y0, double x1, double y1) {
  return Pattern(cairo_pattern_create_linear(x0, y0, x1, y1));
}

// Both circles share one centre, so the gradient runs evenly outwards from r0 to r1.
Pattern radial(double cx, double cy, double r0, double r1) {
  return Pattern(cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1));
}

// The radius is capped at half the shorter side: 40 by 10 with r = 8 uses 5, giving round ends.
// The arcs run clockwise from the top right, and cairo joins each to the one before with a
// straight line, which forms the sides.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  constexpr double quarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
  cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
  cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
  cairo_close_path(cr);
}

// The new sub-path makes the first line_to act as a move, so no stray line comes from an earlier
// shape. Rotation is in radians, and with 0 the first corner lies to the right of the centre.
void regularPolygon(cairo_t* cr, double cx, double cy, double radius, int corners,
                    double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < corners; ++i) {
    const double a = rotation + 2 * std::numbers::pi * i / corners;
    cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  cairo_close_path(cr);
}

// Alternates outer and inner corners, starting with an outer one: 5 points make 10 corners, 36
// degrees apart. A rotation of -pi/2 puts the first point at the top.
void starShape(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
               double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double a = rotation + std::numbers::pi * i / points;
    cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  cairo_close_path(cr);
}

// Scales a unit circle, so neither radius may be zero. The path survives the restore while the
// scaling does not, so a later stroke has an even width all round.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// The stroke is centred on the path, so a width of 4 covers 2 units of the fill and reaches 2
// units outside it. The final stroke clears the path.
void fillWithOutline(cairo_t* cr, const Colour& fill, const Colour& outline, double lineWidth) {
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, outline);
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

struct GameFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairoFace = nullptr;

  ~Impl() {
    // cairo may keep the face in its caches; the FreeType face goes with the last reference.
    if (cairoFace)
      cairo_font_face_destroy(cairoFace);
    else if (face)
      FT_Done_Face(face);
  }
};

namespace {
// Cairo identifies user data by the address of the key; its contents are not used.
const cairo_user_data_key_t faceKey{};
void releaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
}  // namespace

GameFont::GameFont(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType did not start");
  if (FT_New_Face(impl_->library, file.c_str(), 0, &impl_->face) != 0) {
    throw std::runtime_error("cannot read the font " + file.string());
  }
  impl_->cairoFace = cairo_ft_font_face_create_for_ft_face(impl_->face, 0);
  // Cairo does not own a face passed to it this way. Attaching it as user data makes releaseFace
  // run when the cairo face is finally destroyed, so the FreeType face outlives any use by cairo.
  if (cairo_font_face_set_user_data(impl_->cairoFace, &faceKey, impl_->face, releaseFace) !=
      CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot hand the font to cairo");
  }
  // The FreeType library handle lives as long as the program: cairo may still hold the face.
}

GameFont::~GameFont() = default;

void GameFont::centredTextPath(cairo_t* cr, const std::string& text, double size, double cx,
                               double cy) const {
  cairo_set_font_face(cr, impl_->cairoFace);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Bearings run from the text origin to the ink's top left corner, so they are subtracted to
  // centre the ink. With cx = 100, x_bearing = 2 and width = 40 the origin is 78 and the ink spans
  // 80 to 120.
  cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2);
  cairo_text_path(cr, text.c_str());
}

// Measures the ink without side bearings or trailing spaces, in the context's user units. It
// leaves this font and size set on `cr`.
double GameFont::inkWidth(cairo_t* cr, const std::string& text, double size) const {
  cairo_set_font_face(cr, impl_->cairoFace);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.width;
}

}  // namespace tilvora::picgen
