// formatted_text.h -- lays out a marked-up text (n{k} line breaks, c{...} highlights) word by word
// into a sprite, wrapping at a right margin.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/pictures.h"

namespace tilvora {

// The value of an n{...} token: an optional sign, then decimal digits, "$" and hex digits, or "%"
// and binary digits, read up to the first other character; 0 without digits.
i64 markupNumber(std::string_view digits);

// Draws source into target from (left, top), wrapping words that would end past right, and
// returns the top of the current line after the last word.
i64 drawFormattedText(Pictures& pictures, SpriteId target, int fontSlot, i64 left, i64 top,
                      i64 right, i64 lineHeight, std::string_view source, Colour textColour,
                      Colour highlightColour, Colour backColour, TextMode mode);

// The layout alone, with the measuring and drawing supplied by the caller (used to check that a
// language's help text fits with real font measurements).
struct TextPainter {
  std::function<i64(const std::string&)> width;
  // Draws text at (x, y) in colour and returns the x just right of it.
  std::function<i64(i64 x, i64 y, const std::string& text, Colour colour)> draw;
};
i64 layoutFormattedText(const TextPainter& painter, i64 left, i64 top, i64 right, i64 lineHeight,
                        std::string_view source, Colour textColour, Colour highlightColour);

}  // namespace tilvora
