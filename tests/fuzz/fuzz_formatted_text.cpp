// Fuzzes the help text markup (n{k} line breaks, c{...} highlights) as the help screen draws it,
// through the fake platform's font measurements: once with the help screen's own margins and once
// with margins, font and line height taken from the input. Each drawn piece is checked against the
// markup rules: which characters of a word are drawn, that the pieces of a word follow each other,
// and that a word starts a new line only when it would end past the right margin.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "fake/fake_platform.h"
#include "i18n/formatted_text.h"

namespace {

using namespace tilvora;

constexpr SpriteId Target = slot::HelpPanel;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

struct Margins {
  int font = HelpFont;
  i64 left = 40;
  i64 top = 180;
  i64 right = 840;
  i64 lineHeight = 48;
};

// Positions are kept a quarter of the 64-bit range from its edges.
i64 clampPosition(i64 v) {
  constexpr i64 Limit = std::numeric_limits<i64>::max() / 4;
  return v < -Limit ? -Limit : v > Limit ? Limit : v;
}

bool isBreak(std::string_view w) {
  return w.size() >= 3 && w.substr(0, 2) == "n{" && w.back() == '}';
}

// What one word draws: the text before its first "c{", then the rest up to the closing "}" (the
// last character when the word ends with it, else its first "}") and what follows; the word's
// space goes with its last piece. Only the first "c{" and that one "}" are markup.
std::vector<std::string> pieces(std::string_view w) {
  std::vector<std::string> out;
  std::string rest(w);
  if (std::size_t k = rest.find("c{"); k != std::string::npos) {
    if (k > 0) out.push_back(rest.substr(0, k));
    rest.erase(0, k + 2);
  }
  if (!rest.empty() && rest.back() == '}') {
    rest.pop_back();
    out.push_back(rest + " ");
  } else if (std::size_t k = rest.find('}'); k != std::string::npos) {
    out.push_back(rest.substr(0, k));
    out.push_back(rest.substr(k + 1) + " ");
  } else {
    out.push_back(rest + " ");
  }
  return out;
}

std::string withoutMarkup(std::string_view w) {
  std::string once;
  for (std::size_t i = 0; i < w.size();) {
    if (w.substr(i, 2) == "c{") {
      i += 2;
    } else {
      once += w[i++];
    }
  }
  std::string plain;
  for (char c : once)
    if (c != '}') plain += c;
  return plain;
}

void check(std::string_view source, const Margins& m) {
  FakePlatform platform;
  createFontSlots(platform);
  const i64 result =
      drawFormattedText(platform, Target, m.font, m.left, m.top, m.right, m.lineHeight, source,
                        TextGreen, HighlightOrange, PanelBeige, TextMode::Opaque);
  const std::vector<TextCall>& drawn = platform.texts;
  auto width = [&](const std::string& s) { return platform.measureText(m.font, s).w; };

  std::size_t call = 0;
  i64 x = m.left;  // where the next word would start on the current line
  i64 y = m.top;
  bool yKnown = true;  // a line break moves y by a number this check does not read
  bool lastDrawn = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = source.find(' ', start);
    const std::string_view word =
        source.substr(start, space == std::string_view::npos ? space : space - start);
    if (isBreak(word)) {
      x = m.left;
      yKnown = false;
      lastDrawn = false;
    } else {
      const std::vector<std::string> expected = pieces(word);
      require(drawn.size() - call >= expected.size());
      const TextCall& first = drawn[call];
      // A word moves to the next line exactly when it would end past the right margin.
      const bool wraps = x + width(withoutMarkup(word)) > m.right;
      require(first.x == (wraps ? m.left : x));
      if (yKnown) require(first.y == (wraps ? clampPosition(y + m.lineHeight) : y));
      x = first.x;
      y = first.y;
      yKnown = true;
      for (const std::string& piece : expected) {
        const TextCall& c = drawn[call++];
        require(c.text == piece && c.x == x && c.y == y);
        require(c.sprite == Target && c.font == m.font && c.back == PanelBeige);
        require(c.front == TextGreen || c.front == HighlightOrange);
        x += width(piece);
      }
      lastDrawn = true;
    }
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  require(call == drawn.size());
  if (lastDrawn) require(result == y);
}

i64 int16At(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, Margins{});

  // Margins, font and line height from the first bytes, the text after them.
  constexpr std::size_t HeaderSize = 9;
  if (size < HeaderSize) return 0;
  Margins m;
  m.font = data[0] % FontSlotCount;
  m.left = int16At(data + 1);
  m.top = int16At(data + 3);
  m.right = int16At(data + 5);
  m.lineHeight = int16At(data + 7);
  check(text.substr(HeaderSize), m);
  return 0;
}
