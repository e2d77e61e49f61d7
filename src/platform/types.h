// types.h -- the plain types the roles of the platform share with the game: whole numbers,
// colours, sizes, rectangles, the screen modes and the ids of sprites and images.
#pragma once

#include <cstdint>

namespace tilvora {

using i64 = std::int64_t;

// A colour packed as red | green << 8 | blue << 16 | alpha << 24. Colours "without alpha" have 0
// in the top byte and are treated as opaque by every drawing operation.
using Colour = std::uint32_t;
constexpr Colour rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }
constexpr Colour rgba(unsigned r, unsigned g, unsigned b, unsigned a) {
  return r | g << 8 | b << 16 | static_cast<Colour>(a) << 24;
}

struct Size {
  i64 w = 0;
  i64 h = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  i64 x = 0;
  i64 y = 0;
  i64 w = 0;
  i64 h = 0;
  bool operator==(const Rect&) const = default;
};

// How a picture is carried beyond an edge: mirrored at it (the whole picture, back and forth), its
// edge row or column repeated, or the strip along the edge, an eighth of the picture deep,
// mirrored back and forth.
enum class EdgeFill { Mirror, Repeat, MirrorStrip };

// An image made larger: its part `kept` lands at (x, y) of a sheet of `sheet`, and the rest of the
// sheet is that part carried out, to the left and right, above and below, as often as it takes.
struct CarryOut {
  Rect kept;
  Size sheet;
  i64 x = 0;
  i64 y = 0;
  EdgeFill across = EdgeFill::Mirror;
  EdgeFill above = EdgeFill::Mirror;
  EdgeFill below = EdgeFill::Mirror;
  // How much darker the carried part is than the kept one: 0 (not at all) to 255 (black).
  int shade = 0;
};

// How the screen is shown: the number is the one the settings file keeps.
enum class ScreenMode { Fullscreen = 0, Windowed = 1, Borderless = 2 };

// Sprite and image ids are chosen by the game (fixed slots 0..89, automatic slots above 1000).
using SpriteId = int;
using ImageId = int;

}  // namespace tilvora
