// The text role on ICU: capitals and line breaks by the rules of the text's language.
#include "platform/icu_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilvora {
namespace {

TEST(IcuText, UpperCaseFollowsTheLanguage) {
  struct Case {
    const char* language;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"en_GB", "English", "ENGLISH"},
      {"fr_FR",
       "Fran\xC3\xA7"
       "ais",
       "FRAN\xC3\x87"
       "AIS"},
      {"pt_BR", "Portugu\xC3\xAAs (Brasil)", "PORTUGU\xC3\x8AS (BRASIL)"},
      {"fr_FR", "\xC5\x93uvre", "\xC5\x92UVRE"},  // œ -> Œ
      {"fr_FR", "\xC3\xBF", "\xC5\xB8"},          // ÿ -> Ÿ
      {"de_DE",
       "Stra\xC3\x9F"
       "e",
       "STRASSE"},  // ß -> SS
      {"tr_TR",
       "T\xC3\xBCrk\xC3\xA7"
       "e",
       "T\xC3\x9CRK\xC3\x87"
       "E"},
      {"tr_TR", "i\xC4\xB1", "\xC4\xB0I"},  // i -> İ, ı -> I
      {"en_GB", "i", "I"},                  // elsewhere i has no dot
      {"cs_CZ",
       "\xC4\x8D"
       "e\xC5\xA1tina",
       "\xC4\x8C"
       "E\xC5\xA0TINA"},  // čeština
      {"ru_RU", "\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",
       "\xD0\xA0\xD0\xA3\xD0\xA1\xD0\xA1\xD0\x9A\xD0\x98\xD0\x99"},  // русский
      // Ελληνικά: Greek capitals without the accent.
      {"el_GR", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
       "\xCE\x95\xCE\x9B\xCE\x9B\xCE\x97\xCE\x9D\xCE\x99\xCE\x9A\xCE\x91"},
      {"ja_JP", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"en_GB", "\xC3\xB7 \xE2\x82\xAC 5", "\xC3\xB7 \xE2\x82\xAC 5"},  // no letters
      {"en_GB", "a\xC3", "A\xEF\xBF\xBD"},                              // a cut sequence is U+FFFD
      {"en_GB",
       "\xFF"
       "b",
       "\xEF\xBF\xBD"
       "B"},                       // and so is an invalid byte
      {"xx_bogus", "abc", "ABC"},  // a language ICU does not know: the root's rules
      {"en_GB", "", ""},
  };
  IcuText text;
  for (const Case& c : cases) EXPECT_EQ(text.upperCase(c.in, c.language), c.out) << c.in;
}

TEST(IcuText, LinesBreakByUnicodesRules) {
  struct Case {
    const char* language;
    std::string in;
    std::vector<std::size_t> breaks;
  };
  // 「はい」。 and ゲームです: three bytes a character.
  const Case cases[] = {
      // Latin text breaks after its spaces, never inside a word.
      {"en_GB", "find the pairs", {5, 9}},
      {"en_GB", "pairs", {}},
      // Japanese breaks between its characters...
      {"ja_JP", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xE3\x81\xA7\xE3\x81\x99", {3, 6, 9, 12}},
      // ...but a closing mark or a full stop never starts a line, nor does an opening one end it.
      {"ja_JP",
       "\xE3\x80\x8C\xE3\x81\xAF\xE3\x81\x84\xE3\x80\x8D\xE3\x80\x82\xE6\x97\xA5",
       {6, 15}},
      {"ja_JP", "", {}},
      {"ja_JP", "\xFF\xFE", {}},  // invalid bytes are no place to break
  };
  IcuText text;
  for (const Case& c : cases) EXPECT_EQ(text.lineBreaks(c.in, c.language), c.breaks) << c.in;
}

}  // namespace
}  // namespace tilvora
