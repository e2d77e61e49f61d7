// Formatted text: the word-by-word layout with line breaks, highlights and wrapping, on the fake
// platform (each character is half the font size wide).
#include "i18n/formatted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/fake_platform.h"

namespace tilvora {
namespace {

constexpr Colour Green = rgba(100, 176, 38, 255);
constexpr Colour Orange = rgba(246, 130, 52, 255);
constexpr Colour Beige = rgb(234, 221, 199);
constexpr SpriteId Panel = 16;
constexpr int Font = 4;

struct Piece {
  i64 x;
  i64 y;
  std::string text;
  Colour colour;
  bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << "{" << p.x << "," << p.y << ",\"" << p.text << "\","
            << (p.colour == Green    ? "green"
                : p.colour == Orange ? "orange"
                                     : "?")
            << "}";
}

// Characters are 10 px wide: font size 20.
class FormattedText : public ::testing::Test {
 protected:
  FormattedText() { platform.createFont(Font, 20); }

  i64 draw(std::string_view source, i64 left = 40, i64 top = 180, i64 right = 840) {
    return drawFormattedText(platform, Panel, Font, left, top, right, 48, source, Green, Orange,
                             Beige, TextMode::Opaque);
  }
  std::vector<Piece> pieces() const {
    std::vector<Piece> out;
    for (const TextCall& t : platform.texts) out.push_back({t.x, t.y, t.text, t.front});
    return out;
  }

  FakePlatform platform;
};

TEST_F(FormattedText, HighlightsOneWordAmongOthers) {
  EXPECT_EQ(draw("A c{B} C"), 180);
  EXPECT_EQ(pieces(),
            (std::vector<Piece>{
                {40, 180, "A ", Green}, {60, 180, "B ", Orange}, {80, 180, "C ", Green}}));
}

TEST_F(FormattedText, HighlightSpansWordsAndTheirSpaces) {
  draw("c{two words} after");
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, "two ", Orange},
                                          {80, 180, "words ", Orange},
                                          {140, 180, "after ", Green}}));
}

TEST_F(FormattedText, LineBreakTokens) {
  EXPECT_EQ(draw("x n{2} y"), 180 + 96);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, "x ", Green}, {40, 276, "y ", Green}}));

  platform.texts.clear();
  EXPECT_EQ(draw("n{1} first"), 228);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 228, "first ", Green}}));

  platform.texts.clear();
  // n{0} only returns to the margin; a final break counts in the result.
  EXPECT_EQ(draw("ab n{0} cd n{1}"), 228);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, "ab ", Green}, {40, 180, "cd ", Green}}));
}

TEST_F(FormattedText, NumbersOfLineBreaks) {
  struct Case {
    const char* word;
    i64 y;
  };
  for (Case c : {Case{"n{+3}", 180 + 144}, Case{"n{-1}", 132}, Case{"n{$2}", 276},
                 Case{"n{%11}", 324}, Case{"n{}", 180}, Case{"n{x}", 180}, Case{"n{1x}", 228},
                 Case{"n{-$1}", 132}, Case{"n{99999999999999999999999}", 0}}) {
    platform.texts.clear();
    i64 y = draw(std::string(c.word) + " z");
    if (c.y != 0) {
      EXPECT_EQ(y, c.y) << c.word;
    }
    ASSERT_EQ(platform.texts.size(), 1u) << c.word;
    EXPECT_EQ(platform.texts[0].text, "z ") << c.word;
    EXPECT_EQ(platform.texts[0].x, 40) << c.word;
  }
}

TEST_F(FormattedText, MarkupNumberReading) {
  struct Case {
    const char* text;
    i64 value;
  };
  for (Case c : {Case{"2", 2}, Case{"+7", 7}, Case{"-4", -4}, Case{"$1A", 26}, Case{"$ff", 255},
                 Case{"%101", 5}, Case{"%12", 1}, Case{"", 0}, Case{"abc", 0}, Case{"12x3", 12},
                 Case{"$", 0}, Case{"-%10", -2}, Case{" 1", 0}})
    EXPECT_EQ(markupNumber(c.text), c.value) << c.text;
}

TEST_F(FormattedText, OddWordsAreDrawnAsText) {
  // "n{2" lacks its brace: an ordinary word.
  draw("n{2 ok");
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, "n{2 ", Green}, {80, 180, "ok ", Green}}));

  platform.texts.clear();
  // Two spaces give an empty word, drawn as a lone space.
  draw("a  b");
  EXPECT_EQ(pieces(), (std::vector<Piece>{
                          {40, 180, "a ", Green}, {60, 180, " ", Green}, {70, 180, "b ", Green}}));

  platform.texts.clear();
  EXPECT_EQ(draw(""), 180);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, " ", Green}}));
}

TEST_F(FormattedText, MarkupInsideAWord) {
  draw("abc{de}f");
  EXPECT_EQ(pieces(),
            (std::vector<Piece>{
                {40, 180, "ab", Green}, {60, 180, "de", Orange}, {80, 180, "f ", Green}}));

  platform.texts.clear();
  // Only the first "c{" and the final "}" act; the others are drawn.
  draw("c{ac{b} x");
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, "ac{b ", Orange}, {90, 180, "x ", Green}}));

  platform.texts.clear();
  draw("c{a}b}");
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, "a}b ", Orange}}));

  platform.texts.clear();
  // Without a final "}", the first one closes the highlight.
  draw("c{x}y}z w");
  EXPECT_EQ(pieces(),
            (std::vector<Piece>{
                {40, 180, "x", Orange}, {50, 180, "y}z ", Green}, {90, 180, "w ", Green}}));

  platform.texts.clear();
  // A "}" with no highlight open keeps the normal colour; an open "c{" lasts to the end.
  draw("a}b c{d e");
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 180, "a", Green},
                                          {50, 180, "b ", Green},
                                          {70, 180, "d ", Orange},
                                          {90, 180, "e ", Orange}}));
}

TEST_F(FormattedText, WrapsAtTheRightMarginWithoutTheSpace) {
  // "bbbb" ends exactly at 100: it stays; one character more moves it down.
  draw("aaaaa bbbb", 0, 0, 100);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{0, 0, "aaaaa ", Green}, {60, 0, "bbbb ", Green}}));

  platform.texts.clear();
  EXPECT_EQ(draw("aaaaa bbbbb", 0, 0, 100), 48);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{0, 0, "aaaaa ", Green}, {0, 48, "bbbbb ", Green}}));

  platform.texts.clear();
  // Markup is left out of the measured width.
  draw("aaaaa c{bbbb}", 0, 0, 100);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{0, 0, "aaaaa ", Green}, {60, 0, "bbbb ", Orange}}));

  platform.texts.clear();
  // A word wider than the margin moves down once, even from the line start, then overflows.
  EXPECT_EQ(draw("abcdefghijkl mn", 0, 0, 100), 96);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{0, 48, "abcdefghijkl ", Green}, {0, 96, "mn ", Green}}));
}

// Unicode's line breaks as the help screen asks for them, by the fake's text role (ICU).
TEST_F(FormattedText, AWordWiderThanALineBreaksWhereItsLanguageAllows) {
  auto breaks = [this](const char* language) {
    return LineBreaks([this, language](const std::string& s) {
      return platform.textRules.lineBreaks(s, language);
    });
  };
  auto drawIn = [&](const char* language, std::string_view source, i64 right) {
    platform.texts.clear();
    return drawFormattedText(platform, Panel, Font, 40, 180, right, 48, source, Green, Orange,
                             Beige, TextMode::Opaque, breaks(language));
  };
  // あいうえおかきくけこ。: five characters a line, and the full stop never starts one.
  EXPECT_EQ(drawIn("ja_JP",
                   "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A"
                   "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93\xE3\x80\x82",
                   90),
            276);
  EXPECT_EQ(pieces(),
            (std::vector<Piece>{
                {40, 180, "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A", Green},
                {40, 228, "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91", Green},
                {40, 276, "\xE3\x81\x93\xE3\x80\x82 ", Green}}));

  // After a word on the line, the first piece fills what is left of it; a highlight runs on
  // across the pieces and ends where its mark does.
  drawIn(
      "ja_JP",
      "ab c{\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B\xE3\x81\x8D}x",
      110);
  EXPECT_EQ(pieces(), (std::vector<Piece>{
                          {40, 180, "ab ", Green},
                          {70, 180, "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88", Orange},
                          {40, 228, "\xE3\x81\x8A\xE3\x81\x8B\xE3\x81\x8D", Orange},
                          {70, 228, "x ", Green}}));
  // A word that fits a fresh line moves down whole, as any word does.
  drawIn("ja_JP", "ab \xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A", 110);
  EXPECT_EQ(
      pieces(),
      (std::vector<Piece>{
          {40, 180, "ab ", Green},
          {40, 228, "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A ", Green}}));

  // Text with spaces keeps its lines exactly, breaks or none.
  const char* latin = "find every pair before the time runs out";
  drawIn("en_GB", latin, 200);
  const std::vector<Piece> withBreaks = pieces();
  platform.texts.clear();
  draw(latin, 40, 180, 200);
  EXPECT_EQ(withBreaks, pieces());
  EXPECT_EQ(withBreaks.size(), 8u);

  // A word without a place to break moves down once and runs over, as before.
  EXPECT_EQ(drawIn("en_GB", "abcdefghijkl", 100), 228);
  EXPECT_EQ(pieces(), (std::vector<Piece>{{40, 228, "abcdefghijkl ", Green}}));
}

TEST_F(FormattedText, EveryPieceCarriesTheBackColourAndMode) {
  draw("one c{two} three");
  ASSERT_EQ(platform.texts.size(), 3u);
  for (const TextCall& t : platform.texts) {
    EXPECT_EQ(t.sprite, Panel);
    EXPECT_EQ(t.font, Font);
    EXPECT_EQ(t.back, Beige);
    EXPECT_EQ(t.mode, TextMode::Opaque);
  }
}

}  // namespace
}  // namespace tilvora
