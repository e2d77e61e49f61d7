/*
 * Splits the source at single spaces and places the words one after another with a pen at (x, y).
 * A word is either a break token, which moves the pen down, or text, which is measured without its
 * markup, wrapped if it would pass the right margin and then drawn in up to three pieces. The
 * current colour carries over from word to word, so a highlight can span several.
 * drawFormattedText runs the same layout with Pictures doing the measuring and drawing.
 */
#include "i18n/formatted_text.h"

#include <limits>

namespace tilvora {

namespace {

// A quarter of the 64-bit maximum, so two clamped values can be added without overflow.
constexpr i64 Limit = std::numeric_limits<i64>::max() / 4;

// Positions stay far from the 64-bit edges, whatever numbers a hand-written text carries.
i64 clampPosition(i64 v) { return v < -Limit ? -Limit : v > Limit ? Limit : v; }

bool startsWith(std::string_view s, std::string_view head) {
  return s.size() >= head.size() && s.substr(0, head.size()) == head;
}
bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Every non-overlapping occurrence of what, left to right in one pass.
std::string removeAll(std::string_view s, std::string_view what) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s.substr(i, what.size()) == what) {
      i += what.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

i64 markupNumber(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  // The sign comes before the base prefix: "-$10" is -16, while "$-10" stops at the "-" and gives
  // 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i < s.size() && s[i] == '%') {
    base = 2;
    ++i;
  }
  i64 value = 0;
  for (; i < s.size() && digitValue(s[i]) < base; ++i) {
    // Saturates instead of overflowing: once value exceeds Limit / base, each further digit leaves
    // it at Limit. "$1F" gives 1 * 16 + 15 = 31.
    value = value > Limit / base ? Limit : value * base + digitValue(s[i]);
  }
  return negative ? -value : value;
}

i64 layoutFormattedText(const TextPainter& painter, i64 left, i64 top, i64 right, i64 lineHeight,
                        std::string_view source, Colour textColour, Colour highlightColour) {
  i64 x = left;
  i64 y = top;
  Colour colour = textColour;
  auto draw = [&](const std::string& text) { x = clampPosition(painter.draw(x, y, text, colour)); };

  std::size_t start = 0;
  for (;;) {
    // Two spaces in a row give an empty word between them, which is drawn as one space.
    std::size_t space = source.find(' ', start);
    std::string_view word = source.substr(
        start, space == std::string_view::npos ? std::string_view::npos : space - start);

    if (startsWith(word, "n{") && endsWith(word, "}")) {
      // The 3 counts "n{" and "}". With a lineHeight of 20, "n{2}" moves y down by 40; "n{}"
      // counts as 0 and only returns x to the left margin.
      i64 lines = markupNumber(word.substr(2, word.size() - 3));
      x = left;
      i64 step = 0;
      if (__builtin_mul_overflow(lines, lineHeight, &step))
        step = (lines < 0) != (lineHeight < 0) ? -Limit : Limit;
      y = clampPosition(y + clampPosition(step));
    } else {
      std::string plain = removeAll(removeAll(word, "c{"), "}");
      // The width leaves out the space drawn after the word, so a word may end exactly at right.
      if (x + painter.width(plain) > right) {
        x = left;
        y = clampPosition(y + lineHeight);
      }
      std::string rest(word);
      if (std::size_t k = rest.find("c{"); k != std::string::npos) {
        if (k > 0) draw(rest.substr(0, k));
        colour = highlightColour;
        rest = rest.substr(k + 2);
      }
      if (std::size_t k = rest.find('}'); k != std::string::npos) {
        // A brace at the end of the word is dropped and the following space still belongs to the
        // highlight; otherwise the text after the brace is drawn in textColour.
        if (endsWith(rest, "}")) {
          rest.pop_back();
          draw(rest + " ");
          colour = textColour;
        } else {
          draw(rest.substr(0, k));
          colour = textColour;
          draw(rest.substr(k + 1) + " ");
        }
      } else {
        draw(rest + " ");
      }
    }

    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return y;
}

i64 drawFormattedText(Pictures& pictures, SpriteId target, int fontSlot, i64 left, i64 top,
                      i64 right, i64 lineHeight, std::string_view source, Colour textColour,
                      Colour highlightColour, Colour backColour, TextMode mode) {
  TextPainter painter{
      [&](const std::string& text) { return pictures.measureText(fontSlot, text).w; },
      [&](i64 x, i64 y, const std::string& text, Colour colour) {
        return pictures.drawText(target, fontSlot, x, y, text, colour, backColour, mode);
      }};
  return layoutFormattedText(painter, left, top, right, lineHeight, source, textColour,
                             highlightColour);
}

}  // namespace tilvora
