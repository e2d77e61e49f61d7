// langpack -- the language files and the language pack Tilvora.languages, made from the English
// text table (po/Tilvora.texts) and each translation's catalogue, compiled by msgfmt from its PO
// file. The pack is a ZIP archive of the language files and a small PNG flag per language.
//
// usage: langpack pot <texts> <output.pot>
//          the game's texts as gettext entries, each with its text key as the context
//        langpack pack <output> <language-folder> <texts> <catalogue.mo>...
//          every language file (English from the table) into the folder and into the pack
#include <archive.h>
#include <archive_entry.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

// Two equal bands, one above the other.
void bicolour(cairo_t* cr, Rgb top, Rgb bottom) {
  rectangle(cr, 0, 0, FlagWidth, FlagHeight / 2.0 + 0.5, top);
  rectangle(cr, 0, FlagHeight / 2.0, FlagWidth, FlagHeight / 2.0, bottom);
}

// A Nordic cross on a grid of gridWidth x gridHeight units: the bars `width` units wide, their
// left and top edges `x` and `y` units in.
void nordicCross(cairo_t* cr, double gridWidth, double gridHeight, double x, double y, double width,
                 Rgb c) {
  const double u = FlagWidth / gridWidth, v = FlagHeight / gridHeight;
  rectangle(cr, x * u, 0, width * u, FlagHeight, c);
  rectangle(cr, 0, y * v, FlagWidth, width * v, c);
}

// A five-pointed star of circumradius r around (x, y), its first point at angle `first`
// (radians, 0 pointing right).
void star(cairo_t* cr, double x, double y, double r, double first, Rgb c) {
  const double inner = r * std::sin(M_PI / 10) / std::sin(3 * M_PI / 10);
  paint(cr, c);
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? r : inner, angle = first + i * M_PI / 5;
    cairo_line_to(cr, x + radius * std::cos(angle), y + radius * std::sin(angle));
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

void disc(cairo_t* cr, double x, double y, double r, Rgb c) {
  paint(cr, c);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Czechia: white over red, the blue wedge reaching half way across.
void czechia(cairo_t* cr) {
  bicolour(cr, hex(0xFFFFFF), hex(0xD7141A));
  paint(cr, hex(0x11457E));
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, FlagWidth / 2.0, FlagHeight / 2.0);
  cairo_line_to(cr, 0, FlagHeight);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Turkey, measured in the flag's height G: the crescent's circles of radius G/4 at G/2 from the
// hoist and of radius G/5 a sixteenth further, the star of radius G/8 pointing at the hoist.
void turkey(cairo_t* cr) {
  const double g = FlagHeight;
  rectangle(cr, 0, 0, FlagWidth, FlagHeight, hex(0xE30A17));
  disc(cr, g / 2, g / 2, g / 4, hex(0xFFFFFF));
  disc(cr, g / 2 + g / 16, g / 2, g / 5, hex(0xE30A17));
  star(cr, g * 0.729, g / 2, g / 8, M_PI, hex(0xFFFFFF));
}

// Norway: the white-bordered blue cross on a 22 x 16 grid.
void norway(cairo_t* cr) {
  rectangle(cr, 0, 0, FlagWidth, FlagHeight, hex(0xBA0C2F));
  nordicCross(cr, 22, 16, 6, 6, 4, hex(0xFFFFFF));
  nordicCross(cr, 22, 16, 7, 7, 2, hex(0x00205B));
}

// Portugal: green and red at 2 : 3, with the yellow armillary sphere on the border and the
// shield, white within red, at its centre.
void portugal(cairo_t* cr) {
  const double x = FlagWidth * 0.4, y = FlagHeight / 2.0, r = FlagHeight / 4.0;
  rectangle(cr, 0, 0, x, FlagHeight, hex(0x006600));
  rectangle(cr, x, 0, FlagWidth - x, FlagHeight, hex(0xFF0000));
  paint(cr, hex(0xFFE000));
  cairo_set_line_width(cr, 1.6);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_move_to(cr, x - r, y);
  cairo_line_to(cr, x + r, y);
  cairo_stroke(cr);
  rectangle(cr, x - 4, y - 5, 8, 9, hex(0xFF0000));
  disc(cr, x, y + 4, 4, hex(0xFF0000));
  rectangle(cr, x - 2.5, y - 3.5, 5, 7, hex(0xFFFFFF));
  disc(cr, x, y + 3.5, 2.5, hex(0xFFFFFF));
}

// Greece: nine stripes, blue first, on a 27 x 18 grid, and the blue canton of five stripes with
// the white cross one stripe wide.
void greece(cairo_t* cr) {
  const double u = FlagWidth / 27.0, v = FlagHeight / 18.0;
  const Rgb blue = hex(0x0D5EAF), white = hex(0xFFFFFF);
  for (int i = 0; i < 9; ++i)
    rectangle(cr, 0, 2 * i * v, FlagWidth, 2 * v + 0.5, i % 2 ? white : blue);
  rectangle(cr, 0, 0, 10 * u, 10 * v, blue);
  rectangle(cr, 4 * u, 0, 2 * u, 10 * v, white);
  rectangle(cr, 0, 4 * v, 10 * u, 2 * v, white);
}

// Japan: the red disc, three fifths of the height across, at the centre.
void japan(cairo_t* cr) {
  rectangle(cr, 0, 0, FlagWidth, FlagHeight, hex(0xFFFFFF));
  disc(cr, FlagWidth / 2.0, FlagHeight / 2.0, FlagHeight * 0.3, hex(0xBC002D));
}

// Each language's flag, by the language's id.
struct FlagOf {
  std::string_view id;
  void (*draw)(cairo_t*);
};
const FlagOf Flags[] = {
    {"en_GB", unionFlag},
    {"de_DE",
     [](cairo_t* cr) { tricolour(cr, true, hex(0x000000), hex(0xDD0000), hex(0xFFCE00)); }},
    {"fr_FR",
     [](cairo_t* cr) { tricolour(cr, false, hex(0x0055A4), hex(0xFFFFFF), hex(0xEF4135)); }},
    {"es_ES", spain},
    {"it_IT",
     [](cairo_t* cr) { tricolour(cr, false, hex(0x009246), hex(0xFFFFFF), hex(0xCE2B37)); }},
    {"nl_NL",
     [](cairo_t* cr) { tricolour(cr, true, hex(0xAE1C28), hex(0xFFFFFF), hex(0x21468B)); }},
    {"pt_BR", brazil},
    {"sv_SE", sweden},
    {"pl_PL", [](cairo_t* cr) { bicolour(cr, hex(0xFFFFFF), hex(0xDC143C)); }},
    {"cs_CZ", czechia},
    {"tr_TR", turkey},
    {"ro_RO",
     [](cairo_t* cr) { tricolour(cr, false, hex(0x002B7F), hex(0xFCD116), hex(0xCE1126)); }},
    {"hu_HU",
     [](cairo_t* cr) { tricolour(cr, true, hex(0xCE2939), hex(0xFFFFFF), hex(0x477050)); }},
    {"da_DK",
     [](cairo_t* cr) {
       rectangle(cr, 0, 0, FlagWidth, FlagHeight, hex(0xC8102E));
       nordicCross(cr, 37, 28, 12, 12, 4, hex(0xFFFFFF));
     }},
    {"nb_NO", norway},
    {"fi_FI",
     [](cairo_t* cr) {
       rectangle(cr, 0, 0, FlagWidth, FlagHeight, hex(0xFFFFFF));
       nordicCross(cr, 18, 11, 5, 4, 3, hex(0x002F6C));
     }},
    {"pt_PT", portugal},
    {"ru_RU",
     [](cairo_t* cr) { tricolour(cr, true, hex(0xFFFFFF), hex(0x0039A6), hex(0xD52B1E)); }},
    {"uk_UA", [](cairo_t* cr) { bicolour(cr, hex(0x0057B7), hex(0xFFD700)); }},
    {"el_GR", greece},
    {"ja_JP", japan},
};

bool drawFlag(cairo_t* cr, const std::string& id) {
  const auto* flag = std::find_if(std::begin(Flags), std::end(Flags),
                                  [&id](const FlagOf& f) { return f.id == id; });
  if (flag == std::end(Flags)) return false;
  flag->draw(cr);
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

std::optional<std::string> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool fail(const std::string& message) {
  std::fprintf(stderr, "langpack: %s\n", message.c_str());
  return false;
}
int failed(const std::string& message) {
  fail(message);
  return 1;
}

// The English table: groups and keys in the order of every language file, with the notes for
// translators ("#." lines) that stand above a key.
struct TextKey {
  std::string name;
  std::string english;
  std::string note;
  int line = 0;
};
struct TextGroup {
  std::string name;
  std::vector<TextKey> keys;
};
struct TextTable {
  std::string path;
  std::vector<TextGroup> groups;
};

std::optional<TextTable> readTable(const fs::path& path) {
  const std::optional<std::string> bytes = readBytes(path);
  if (!bytes) {
    fail("cannot read " + path.string());
    return std::nullopt;
  }
  TextTable table{path.generic_string(), {}};
  std::set<std::string> seen;
  std::string note;
  int number = 0;
  for (std::size_t start = 0; start < bytes->size();) {
    std::size_t end = bytes->find('\n', start);
    if (end == std::string::npos) end = bytes->size();
    const std::string line = bytes->substr(start, end - start);
    start = end + 1;
    ++number;
    const std::string where = path.string() + ":" + std::to_string(number) + ": ";
    if (line.empty()) continue;
    if (line.rfind("#.", 0) == 0) {
      if (!note.empty()) note += ' ';
      note.append(line, line.size() > 2 && line[2] == ' ' ? 3 : 2);
      continue;
    }
    if (line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      table.groups.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos || equals == 0 || table.groups.empty()) {
      fail(where + "neither a [group], a note nor \"key = text\" under a group");
      return std::nullopt;
    }
    TextKey key{line.substr(0, equals), line.substr(equals + 3), note, number};
    note.clear();
    if (!seen.insert(key.name).second) {
      fail(where + "the key " + key.name + " stands twice");
      return std::nullopt;
    }
    table.groups.back().keys.push_back(std::move(key));
  }
  return table;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// Without a header: xgettext reads this beside the desktop files and writes the one template.
std::string templateEntries(const TextTable& table) {
  std::string pot;
  for (const TextGroup& group : table.groups)
    for (const TextKey& key : group.keys) {
      if (!key.note.empty()) pot += "#. " + key.note + "\n";
      pot += "#: " + table.path + ":" + std::to_string(key.line) + "\n";
      pot += "msgctxt " + quoted(key.name) + "\nmsgid " + quoted(key.english) + "\nmsgstr \"\"\n\n";
    }
  return pot;
}

// A compiled catalogue (GNU .mo): the translated texts by context; entries without a context
// (the desktop entry's and the metadata's) and plural entries are not the game's.
std::optional<std::map<std::string, std::string>> readCatalogue(const fs::path& path) {
  const std::optional<std::string> bytes = readBytes(path);
  if (!bytes) {
    fail("cannot read " + path.string());
    return std::nullopt;
  }
  const std::string& b = *bytes;
  auto word = [&](std::size_t at, bool swap) -> std::optional<std::uint32_t> {
    if (at > b.size() || b.size() - at < 4) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
      v |= byte << (8 * (swap ? 3 - i : i));
    }
    return v;
  };
  const std::optional<std::uint32_t> magic = word(0, false);
  const bool swap = magic == 0xde120495u;
  const std::optional<std::uint32_t> count = word(8, swap), originals = word(12, swap),
                                     translations = word(16, swap);
  if ((!swap && magic != 0x950412deu) || !count || !originals || !translations) {
    fail(path.string() + " is not a compiled catalogue");
    return std::nullopt;
  }
  auto string = [&](std::uint32_t table, std::uint32_t i) -> std::optional<std::string> {
    const auto length = word(table + 8 * i, swap), offset = word(table + 8 * i + 4, swap);
    if (!length || !offset || *offset > b.size() || b.size() - *offset < *length)
      return std::nullopt;
    return b.substr(*offset, *length);
  };
  std::map<std::string, std::string> texts;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::string> original = string(*originals, i),
                                     translation = string(*translations, i);
    if (!original || !translation) {
      fail(path.string() + " is damaged");
      return std::nullopt;
    }
    const std::size_t separator = original->find('\x04');
    if (separator == std::string::npos || original->find('\0') != std::string::npos) continue;
    texts[original->substr(0, separator)] = *translation;
  }
  return texts;
}

// A language file in the game's layout: a byte-order mark, a comment naming the language, the
// groups of the table with a blank line between them. A key the translation lacks is left out,
// and the game shows the English text for it.
std::string languageFile(const TextTable& table, const std::map<std::string, std::string>& texts) {
  auto name = texts.find("tLangFileNAME");
  std::string file = "\xEF\xBB\xBF; Tilvora user texts: " + name->second + "\n";
  bool first = true;
  for (const TextGroup& group : table.groups) {
    if (!first) file += "\n";
    first = false;
    file += "[" + group.name + "]\n";
    for (const TextKey& key : group.keys)
      if (auto text = texts.find(key.name); text != texts.end())
        file += key.name + " = " + text->second + "\n";
  }
  return file;
}

bool plainId(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// What a language file cannot hold, or what would make a pack that lies about its languages.
bool checkTranslation(const std::string& source, const TextTable& table,
                      const std::map<std::string, std::string>& texts) {
  for (const char* key : {"tLangFileNAME", "tLangFileLANGID"}) {
    auto text = texts.find(key);
    if (text == texts.end() || text->second.empty())
      return fail(source + ": " + key + " is not translated; every language needs it");
  }
  if (!plainId(texts.at("tLangFileLANGID")))
    return fail(source + ": tLangFileLANGID \"" + texts.at("tLangFileLANGID") +
                "\" is not an id such as de_DE");
  for (const TextGroup& group : table.groups)
    for (const TextKey& key : group.keys)
      if (auto text = texts.find(key.name);
          text != texts.end() && text->second.find_first_of("\r\n") != std::string::npos)
        return fail(source + ": the text of " + key.name + " has a line break, which a " +
                    "language file cannot hold");
  return true;
}

bool writeFile(const fs::path& path, const std::string& bytes) {
  const fs::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) return fail("cannot write " + partial.string());
  }
  std::error_code ec;
  fs::rename(partial, path, ec);
  if (ec) return fail("cannot rename to " + path.string() + ": " + ec.message());
  return true;
}

int makeTemplate(const fs::path& tablePath, const fs::path& output) {
  const std::optional<TextTable> table = readTable(tablePath);
  if (!table) return 1;
  return writeFile(output, templateEntries(*table)) ? 0 : 1;
}

// Every language is made and checked before anything is written, so that a bad translation
// leaves neither a pack nor a language file behind.
int makePack(const fs::path& output, const fs::path& folder, const fs::path& tablePath,
             const std::vector<fs::path>& catalogues) {
  std::error_code ec;
  fs::remove(output, ec);
  fs::remove_all(folder, ec);
  const std::optional<TextTable> table = readTable(tablePath);
  if (!table) return 1;
  std::map<std::string, std::string> english;
  for (const TextGroup& group : table->groups)
    for (const TextKey& key : group.keys) english[key.name] = key.english;
  std::vector<std::pair<std::string, std::string>> files;  // id, bytes
  if (!checkTranslation(tablePath.string(), *table, english)) return 1;
  files.emplace_back(english.at("tLangFileLANGID"), languageFile(*table, english));
  std::set<std::string> ids = {files.front().first};
  for (const fs::path& catalogue : catalogues) {
    std::optional<std::map<std::string, std::string>> texts = readCatalogue(catalogue);
    if (!texts || !checkTranslation(catalogue.string(), *table, *texts)) return 1;
    const std::string& id = texts->at("tLangFileLANGID");
    if (!ids.insert(id).second)
      return failed(catalogue.string() + ": tLangFileLANGID " + id + " belongs to another " +
                    "language already");
    files.emplace_back(id, languageFile(*table, *texts));
  }

  fs::create_directories(folder, ec);
  for (const auto& [id, bytes] : files)
    if (!writeFile(folder / (id + ".language"), bytes)) return 1;

  // Written beside the output and renamed, so a failed run never leaves half a pack.
  const fs::path partial = output.string() + ".part";
  Writer zip;
  archive_write_set_format_zip(zip.a);
  archive_write_zip_set_compression_deflate(zip.a);
  if (archive_write_open_filename(zip.a, partial.c_str()) != ARCHIVE_OK)
    return failed("cannot create " + partial.string() + ": " + archive_error_string(zip.a));
  bool ok = true;
  for (const auto& [id, bytes] : files) {
    ok = ok && zip.add(id + ".language", bytes);
    if (std::string png = flagPng(id); ok && !png.empty()) ok = zip.add(id + ".flag", png);
  }
  if (archive_write_close(zip.a) != ARCHIVE_OK) ok = false;
  if (!ok) {
    fail(std::string("writing failed: ") + archive_error_string(zip.a));
    fs::remove(partial, ec);
    return 1;
  }
  fs::rename(partial, output, ec);
  if (ec) return failed("cannot rename to " + output.string() + ": " + ec.message());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "pot") return makeTemplate(args[1], args[2]);
  if (args.size() >= 4 && args[0] == "pack")
    return makePack(args[1], args[2], args[3], {args.begin() + 4, args.end()});
  std::fprintf(stderr,
               "usage: langpack pot <texts> <output.pot>\n"
               "       langpack pack <output> <language-folder> <texts> <catalogue.mo>...\n");
  return 2;
}
