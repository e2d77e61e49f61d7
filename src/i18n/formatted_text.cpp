#include "i18n/formatted_text.h"

#include <limits>
#include <vector>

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

// Where the highlight marks are not, the byte of word that each byte of its plain text is.
std::vector<std::size_t> plainToWord(std::string_view word) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < word.size();) {
    if (word.substr(i, 2) == "c{") {
      i += 2;
    } else if (word[i] == '}') {
      ++i;
    } else {
      at.push_back(i++);
    }
  }
  at.push_back(word.size());
  return at;
}

// A word too wide for a line, cut where its language lets a line break: the first piece as long
// as fits in `first`, each further one as long as fits in `line`; a piece that fits nowhere is
// kept whole to its next break. One piece when the word has no place to break.
std::vector<std::string> piecesOf(const TextPainter& painter, std::string_view word, i64 first,
                                  i64 line) {
  const std::string plain = removeAll(removeAll(word, "c{"), "}");
  std::vector<std::size_t> breaks = painter.lineBreaks(plain);
  breaks.push_back(plain.size());
  const std::vector<std::size_t> at = plainToWord(word);
  std::vector<std::string> pieces;
  std::size_t start = 0;  // in plain
  i64 room = first;
  std::size_t next = 0;  // the first break after start
  while (start < plain.size()) {
    while (next < breaks.size() && breaks[next] <= start) ++next;
    if (next >= breaks.size()) break;
    // The furthest break whose piece fits; the first after start when none does.
    std::size_t end = breaks[next];
    for (std::size_t b = next; b < breaks.size(); ++b) {
      if (breaks[b] > plain.size()) break;
      if (painter.width(plain.substr(start, breaks[b] - start)) > room) break;
      end = breaks[b];
    }
    const std::size_t from = start == 0 ? 0 : at[start];
    const std::size_t to = end >= plain.size() ? word.size() : at[end];
    pieces.emplace_back(word.substr(from, to - from));
    start = end;
    room = line;
  }
  return pieces;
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
    std::size_t space = source.find(' ', start);
    std::string_view word = source.substr(
        start, space == std::string_view::npos ? std::string_view::npos : space - start);

    if (startsWith(word, "n{") && endsWith(word, "}")) {
      i64 lines = markupNumber(word.substr(2, word.size() - 3));
      x = left;
      i64 step = 0;
      if (__builtin_mul_overflow(lines, lineHeight, &step))
        step = (lines < 0) != (lineHeight < 0) ? -Limit : Limit;
      y = clampPosition(y + clampPosition(step));
    } else {
      // One piece of a word (the whole word, but for a word wider than a line), highlights and
      // all, and the text drawn after it.
      auto drawPiece = [&](std::string rest, const char* after) {
        if (std::size_t k = rest.find("c{"); k != std::string::npos) {
          if (k > 0) draw(rest.substr(0, k));
          colour = highlightColour;
          rest = rest.substr(k + 2);
        }
        if (std::size_t k = rest.find('}'); k != std::string::npos) {
          if (endsWith(rest, "}")) {
            rest.pop_back();
            draw(rest + after);
            colour = textColour;
          } else {
            draw(rest.substr(0, k));
            colour = textColour;
            draw(rest.substr(k + 1) + after);
          }
        } else {
          draw(rest + after);
        }
      };
      std::string plain = removeAll(removeAll(word, "c{"), "}");
      const i64 wide = painter.width(plain);
      std::vector<std::string> pieces;
      if (left + wide > right && painter.lineBreaks)
        pieces = piecesOf(painter, word, right - x, right - left);
      if (pieces.size() > 1) {
        // Filled line by line from where the line stands; each line after the first from left.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
          if (i > 0 || x + painter.width(removeAll(removeAll(pieces[i], "c{"), "}")) > right) {
            if (i > 0 || x > left) {
              x = left;
              y = clampPosition(y + lineHeight);
            }
          }
          drawPiece(pieces[i], i + 1 == pieces.size() ? " " : "");
        }
      } else {
        if (x + wide > right) {
          x = left;
          y = clampPosition(y + lineHeight);
        }
        drawPiece(std::string(word), " ");
      }
    }

    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return y;
}

i64 drawFormattedText(Pictures& pictures, SpriteId target, int fontSlot, i64 left, i64 top,
                      i64 right, i64 lineHeight, std::string_view source, Colour textColour,
                      Colour highlightColour, Colour backColour, TextMode mode,
                      const LineBreaks& lineBreaks) {
  TextPainter painter{
      [&](const std::string& text) { return pictures.measureText(fontSlot, text).w; },
      [&](i64 x, i64 y, const std::string& text, Colour colour) {
        return pictures.drawText(target, fontSlot, x, y, text, colour, backColour, mode);
      },
      lineBreaks};
  return layoutFormattedText(painter, left, top, right, lineHeight, source, textColour,
                             highlightColour);
}

}  // namespace tilvora
