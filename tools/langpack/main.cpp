// langpack -- writes the language pack Tilvora.languages: a ZIP archive of the language files
// given on the command line and a small PNG flag for each language, drawn here.
//
// usage: langpack <output> <id>.language...
#include <archive.h>
#include <archive_entry.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int FlagWidth = 64;
constexpr int FlagHeight = 40;

struct Rgb {
  double r, g, b;
};
constexpr Rgb hex(unsigned v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
void paint(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void rectangle(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  paint(cr, c);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// Three equal bands, across (horizontal) or side by side.
void tricolour(cairo_t* cr, bool horizontal, Rgb a, Rgb b, Rgb c) {
  const Rgb colours[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    if (horizontal)
      rectangle(cr, 0, FlagHeight * i / 3.0, FlagWidth, FlagHeight / 3.0 + 0.5, colours[i]);
    else
      rectangle(cr, FlagWidth * i / 3.0, 0, FlagWidth / 3.0 + 0.5, FlagHeight, colours[i]);
  }
}

// The Union Flag on a 60 x 30 grid, stretched to the flag size; the red saltire is counterchanged
// by clipping each quadrant to the half that lies clockwise of the white diagonal.
void unionFlag(cairo_t* cr) {
  const Rgb blue = hex(0x012169), red = hex(0xC8102E), white = hex(0xFFFFFF);
  cairo_save(cr);
  cairo_scale(cr, FlagWidth / 60.0, FlagHeight / 30.0);
  rectangle(cr, 0, 0, 60, 30, blue);
  auto diagonals = [&](double width, Rgb c) {
    paint(cr, c);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 60, 30);
    cairo_move_to(cr, 0, 30);
    cairo_line_to(cr, 60, 0);
    cairo_stroke(cr);
  };
  diagonals(6, white);
  cairo_save(cr);
  const double clip[4][3][2] = {{{30, 15}, {60, 15}, {60, 30}},
                                {{30, 15}, {30, 30}, {0, 30}},
                                {{30, 15}, {0, 15}, {0, 0}},
                                {{30, 15}, {30, 0}, {60, 0}}};
  for (const auto& triangle : clip) {
    cairo_move_to(cr, triangle[0][0], triangle[0][1]);
    cairo_line_to(cr, triangle[1][0], triangle[1][1]);
    cairo_line_to(cr, triangle[2][0], triangle[2][1]);
    cairo_close_path(cr);
  }
  cairo_clip(cr);
  diagonals(4, red);
  cairo_restore(cr);
  rectangle(cr, 25, 0, 10, 30, white);
  rectangle(cr, 0, 10, 60, 10, white);
  rectangle(cr, 27, 0, 6, 30, red);
  rectangle(cr, 0, 12, 60, 6, red);
  cairo_restore(cr);
}

// Brazil on its 20 x 14 grid: the yellow rhombus 1.7 units from the edges, the blue globe of
// radius 3.5 and the white band across it.
void brazil(cairo_t* cr) {
  cairo_save(cr);
  cairo_scale(cr, FlagWidth / 20.0, FlagHeight / 14.0);
  rectangle(cr, 0, 0, 20, 14, hex(0x009C3B));
  paint(cr, hex(0xFFDF00));
  cairo_move_to(cr, 1.7, 7);
  cairo_line_to(cr, 10, 1.7);
  cairo_line_to(cr, 18.3, 7);
  cairo_line_to(cr, 10, 12.3);
  cairo_close_path(cr);
  cairo_fill(cr);
  paint(cr, hex(0x002776));
  cairo_arc(cr, 10, 7, 3.5, 0, 2 * M_PI);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  paint(cr, hex(0xFFFFFF));
  cairo_set_line_width(cr, 0.5);
  cairo_arc(cr, 8, 15, 8.5, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Sweden: the Nordic cross on a 16 x 10 grid (5 + 2 + 9 across, 4 + 2 + 4 down).
void sweden(cairo_t* cr) {
  const double u = FlagWidth / 16.0, v = FlagHeight / 10.0;
  rectangle(cr, 0, 0, FlagWidth, FlagHeight, hex(0x006AA7));
  rectangle(cr, 5 * u, 0, 2 * u, FlagHeight, hex(0xFECC02));
  rectangle(cr, 0, 4 * v, FlagWidth, 2 * v, hex(0xFECC02));
}

// Spain's civil flag: red, yellow twice as tall, red.
void spain(cairo_t* cr) {
  rectangle(cr, 0, 0, FlagWidth, FlagHeight, hex(0xAA151B));
  rectangle(cr, 0, FlagHeight / 4.0, FlagWidth, FlagHeight / 2.0, hex(0xF1BF00));
}

bool drawFlag(cairo_t* cr, const std::string& id) {
  if (id == "en_GB") {
    unionFlag(cr);
  } else if (id == "de_DE") {
    tricolour(cr, true, hex(0x000000), hex(0xDD0000), hex(0xFFCE00));
  } else if (id == "fr_FR") {
    tricolour(cr, false, hex(0x0055A4), hex(0xFFFFFF), hex(0xEF4135));
  } else if (id == "es_ES") {
    spain(cr);
  } else if (id == "it_IT") {
    tricolour(cr, false, hex(0x009246), hex(0xFFFFFF), hex(0xCE2B37));
  } else if (id == "nl_NL") {
    tricolour(cr, true, hex(0xAE1C28), hex(0xFFFFFF), hex(0x21468B));
  } else if (id == "pt_BR") {
    brazil(cr);
  } else if (id == "sv_SE") {
    sweden(cr);
  } else {
    return false;
  }
  return true;
}

// The flag of a language as PNG bytes; empty for a language without a known flag.
std::string flagPng(const std::string& id) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, FlagWidth, FlagHeight), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  if (!drawFlag(cr.get(), id)) return {};
  cairo_surface_flush(surface.get());
  std::string png;
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface.get(), append, &png) != CAIRO_STATUS_SUCCESS)
    return {};
  return png;
}

struct Writer {
  archive* a = archive_write_new();
  ~Writer() { archive_write_free(a); }

  bool add(const std::string& name, const std::string& data) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                    archive_entry_free);
    archive_entry_set_pathname(e.get(), name.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(data.size()));
    archive_entry_set_mtime(e.get(), 0, 0);  // the same inputs give the same pack
    if (archive_write_header(a, e.get()) != ARCHIVE_OK) return false;
    return archive_write_data(a, data.data(), data.size()) == static_cast<la_ssize_t>(data.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: langpack <output> <id>.language...\n");
    return 2;
  }
  const fs::path output = argv[1];
  // Written beside the output and renamed, so a failed run never leaves half a pack.
  const fs::path partial = output.string() + ".part";
  Writer zip;
  archive_write_set_format_zip(zip.a);
  archive_write_zip_set_compression_deflate(zip.a);
  if (archive_write_open_filename(zip.a, partial.c_str()) != ARCHIVE_OK) {
    std::fprintf(stderr, "langpack: cannot create %s: %s\n", partial.c_str(),
                 archive_error_string(zip.a));
    return 1;
  }
  bool ok = true;
  for (int i = 2; i < argc && ok; ++i) {
    const fs::path source = argv[i];
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "langpack: cannot read %s\n", source.c_str());
      ok = false;
      break;
    }
    const std::string id = source.stem().string();
    ok = zip.add(id + ".language", bytes);
    if (std::string png = flagPng(id); ok && !png.empty()) ok = zip.add(id + ".flag", png);
  }
  if (archive_write_close(zip.a) != ARCHIVE_OK) ok = false;
  if (!ok) {
    std::fprintf(stderr, "langpack: writing failed: %s\n", archive_error_string(zip.a));
    fs::remove(partial);
    return 1;
  }
  std::error_code ec;
  fs::rename(partial, output, ec);
  if (ec) {
    std::fprintf(stderr, "langpack: cannot rename to %s: %s\n", output.c_str(),
                 ec.message().c_str());
    return 1;
  }
  return 0;
}
