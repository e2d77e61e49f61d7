// formatted_text.h -- lays out a marked-up text (n{k} line breaks, c{...} highlights) word by word
// into a sprite, wrapping at a right margin.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pictures.h"

namespace tilvora {

// The value of an n{...} token: an optional sign, then decimal digits, "$" and hex digits, or "%"
// and binary digits, read up to the first other character; 0 without digits.
i64 markupNumber(std::string_view digits);

// The byte offsets inside a text where a line may break (Unicode's line breaking rules for its
// language); none without one.
using LineBreaks = std::function<std::vector<std::size_t>(const std::string&)>;

// Draws source into target from (left, top), wrapping words that would end past right, and
// returns the top of the current line after the last word. A word wider than a whole line (text
// of a script without spaces) is broken where lineBreaks allows; every other word stays whole.
i64 drawFormattedText(Pictures& pictures, SpriteId target, int fontSlot, i64 left, i64 top,
                      i64 right, i64 lineHeight, std::string_view source, Colour textColour,
                      Colour highlightColour, Colour backColour, TextMode mode,
                      const LineBreaks& lineBreaks = {});

// The layout alone, with the measuring and drawing supplied by the caller (used to check that a
// language's help text fits with real font measurements).
struct TextPainter {
  std::function<i64(const std::string&)> width;
  // Draws text at (x, y) in colour and returns the x just right of it.
  std::function<i64(i64 x, i64 y, const std::string& text, Colour colour)> draw;
  LineBreaks lineBreaks;
};
i64 layoutFormattedText(const TextPainter& painter, i64 left, i64 top, i64 right, i64 lineHeight,
                        std::string_view source, Colour textColour, Colour highlightColour);

}  // namespace tilvora
