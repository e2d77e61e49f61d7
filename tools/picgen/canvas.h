// Drawing surface, colours, path shapes and the game font for the build-time picture generator.
// Everything here is a thin RAII layer over cairo and FreeType so the pictures read as plain code.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tilvora::picgen {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0..255 components, as the game's own colour table writes them.
constexpr Colour rgb(int r, int g, int b, double a = 1.0) {
  return Colour{r / 255.0, g / 255.0, b / 255.0, a};
}

// t = 0 gives `from`, t = 1 gives `to`.
Colour mix(const Colour& from, const Colour& to, double t);
// factor < 1 darkens towards black, > 1 lightens towards white.
Colour shade(const Colour& c, double factor);
Colour withAlpha(const Colour& c, double a);

void setColour(cairo_t* cr, const Colour& c);
void addStop(cairo_pattern_t* pattern, double offset, const Colour& c);

// Owns one cairo surface and its context. Opaque canvases are written as RGB PNGs in which
// no pixel is exact black, because the game keys exact black out as transparent.
class Canvas {
 public:
  Canvas(int width, int height, bool alpha);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Throws std::runtime_error when the file cannot be written.
  void writePng(const std::filesystem::path& path);

 private:
  void liftExactBlack();

  int width_;
  int height_;
  bool alpha_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Owns a cairo pattern for the length of a scope.
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
Pattern linear(double x0, double y0, double x1, double y1);
Pattern radial(double cx, double cy, double r0, double r1);

// Paths (they only build the path; the caller fills or strokes it).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void regularPolygon(cairo_t* cr, double cx, double cy, double radius, int corners, double rotation);
void starShape(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
               double rotation);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path and strokes it with an outline, keeping the path for neither.
void fillWithOutline(cairo_t* cr, const Colour& fill, const Colour& outline, double lineWidth);

// The game font, loaded once from its file by FreeType (which reads the stored WOFF2 as is).
class GameFont {
 public:
  explicit GameFont(const std::filesystem::path& file);
  GameFont(const GameFont&) = delete;
  GameFont& operator=(const GameFont&) = delete;
  ~GameFont();

  // Adds the outline of `text` to the current path, centred on (cx, cy) by its ink box.
  void centredTextPath(cairo_t* cr, const std::string& text, double size, double cx,
                       double cy) const;
  // Width of the ink box of `text` at `size`.
  double inkWidth(cairo_t* cr, const std::string& text, double size) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tilvora::picgen
