#include "icon.h"

#include <cairo-svg.h>

#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "tiles.h"

namespace tilvora::picgen {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double iconUnits = 512;  // the pair is laid out on a 512-unit square
constexpr double tileUnits = 256;  // a tile is painted in its own 256 units
constexpr int iconFace = 4;        // the yellow star: bright beside the teal back at any size

// One tile of the pair, centred on (x, y) in icon units, turned by `degrees`.
template <typename Paint>
void placeTile(cairo_t* cr, double x, double y, double degrees, double scale, Paint paint) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, degrees * pi / 180);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -tileUnits / 2, -tileUnits / 2);
  paint(cr);
  cairo_restore(cr);
}

// The back leans left behind, the face right in front of it: the moment a pair is turned up.
void paintIcon(cairo_t* cr, double size) {
  cairo_save(cr);
  cairo_scale(cr, size / iconUnits, size / iconUnits);
  constexpr double scale = 1.18;
  placeTile(cr, 189, 200, -13, scale, [](cairo_t* c) { paintTileBack(c); });
  placeTile(cr, 307, 302, 9, scale, [](cairo_t* c) { paintTileFace(c, iconFace); });
  cairo_restore(cr);
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void writeSvg(const std::filesystem::path& path) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_svg_surface_create(path.c_str(), iconUnits, iconUnits));
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    paintIcon(cr.get(), iconUnits);
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string() + ": " +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  }
}

}  // namespace

void writeIcons(const std::filesystem::path& outDir) {
  std::filesystem::create_directories(outDir);
  for (const int size : iconSizes) {
    Canvas canvas(size, size, true);
    paintIcon(canvas.cr(), size);
    canvas.writePng(outDir / ("icon_" + std::to_string(size) + ".png"));
  }
  writeSvg(outDir / "icon.svg");
}

}  // namespace tilvora::picgen
