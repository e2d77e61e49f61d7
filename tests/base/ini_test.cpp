// ini_test.cpp -- the INI reader and writer on literal bytes.
#include "base/ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tilvora {
namespace {

using Kind = IniEntry::Kind;

// Eight lines give seven entries, because "just words" has no equals sign and is dropped.
TEST(IniParse, EntriesFollowTheLineRules) {
  const IniFile file = parseIni(
      ";  two spaces\n"
      ";no space\n"
      "\t  [Group One] trailing\n"
      "[unclosed\n"
      "  Key \t = \t value with tail  \n"
      "=empty key\n"
      "just words\n"
      "a=b=c\n");
  const auto& e = file.entries();
  // Fatal on a mismatch, since the checks below index up to e[6].
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].kind, Kind::Comment);
  // One blank after the semicolon is removed and the second stays in the text.
  EXPECT_EQ(e[0].name, " two spaces");
  EXPECT_EQ(e[1].name, "no space");
  EXPECT_EQ(e[2].kind, Kind::Group);
  // Text after the closing bracket is ignored; when the bracket is missing, as in the next entry,
  // the name runs to the end of the line.
  EXPECT_EQ(e[2].name, "Group One");
  EXPECT_EQ(e[3].name, "unclosed");
  EXPECT_EQ(e[4].kind, Kind::Key);
  EXPECT_EQ(e[4].name, "Key");
  // The raw entry loses blanks before the value but keeps those after it; readText is what trims
  // the tail.
  EXPECT_EQ(e[4].value, "value with tail  ");
  EXPECT_EQ(e[5].name, "");
  EXPECT_EQ(e[5].value, "empty key");
  // Only the first equals sign splits the line, the rest belong to the value.
  EXPECT_EQ(e[6].name, "a");
  EXPECT_EQ(e[6].value, "b=c");
}

TEST(IniParse, EveryLineEndSplitsTheSame) {
  // The longer separators also produce blank lines, which must not add entries, so the count stays
  // at 3 for each of them.
  for (const std::string sep : {"\n", "\r", "\r\n", "\n\n\r\n", "\r\r"}) {
    SCOPED_TRACE(testing::PrintToString(sep));
    IniFile file = parseIni("[S]" + sep + "A = 1" + sep + "B = two" + sep);
    ASSERT_EQ(file.entries().size(), 3u);
    ASSERT_TRUE(file.selectGroup("S"));
    // The default of 9 differs from the stored 1, so a key that was not found would show up.
    EXPECT_EQ(file.readInt("A", 9), 1);
    EXPECT_EQ(file.readText("B", ""), "two");
  }
}

TEST(IniParse, EncodingFollowsTheByteOrderMark) {
  // Without the mark every byte is Latin-1: E9 is e-acute, written as C3 A9.
  IniFile latin = parseIni("[S]\nLanguage = caf\xE9\n");
  latin.selectGroup("S");
  EXPECT_EQ(latin.readText("Language", ""), "caf\xC3\xA9");

  // With the mark the bytes are already UTF-8 and pass unchanged; the mark is not part of a name.
  IniFile utf8 = parseIni("\xEF\xBB\xBF[S]\nLanguage = caf\xC3\xA9\n");
  ASSERT_TRUE(utf8.selectGroup("S"));
  EXPECT_EQ(utf8.readText("Language", ""), "caf\xC3\xA9");

  // A mark that is not at the very start is ordinary Latin-1 text.
  IniFile late = parseIni(" \xEF\xBB\xBF[S]\n");
  // The converted mark stands ahead of the bracket, so the line no longer starts a group.
  EXPECT_FALSE(late.selectGroup("S"));
}

TEST(IniLookup, CaseInsensitiveAndFirstMatchWins) {
  IniFile file = parseIni(
      "Top = 5\n"
      "[settings]\n"
      "; music = 7\n"
      "music = 0\n"
      "MUSIC = 1\n"
      "[Empty]\n"
      "[Settings]\n"
      "Volume = 3\n");
  // Before any group is chosen the keys ahead of the first group are current.
  EXPECT_EQ(file.readInt("top", 0), 5);

  ASSERT_TRUE(file.selectGroup("SETTINGS"));
  // Skips the commented-out 7 and takes the first of the two spellings, 0 rather than 1.
  EXPECT_EQ(file.readInt("Music", 9), 0);
  EXPECT_EQ(file.readInt("Volume", 9), 9) << "second group of the same name is never read";
  EXPECT_EQ(file.readInt("Top", 9), 9) << "keys before the first group belong to no group";

  ASSERT_TRUE(file.selectGroup("empty"));
  EXPECT_EQ(file.readText("Music", "dflt"), "dflt");

  // Selecting a missing group also drops the earlier choice. The state afterwards differs from a
  // fresh file, where "top" could still be read.
  EXPECT_FALSE(file.selectGroup("Missing"));
  EXPECT_EQ(file.readInt("Top", 9), 9) << "a failed selection leaves no group current";
}

// Parsing stops at the first character that does not fit and gives 0 if no digit was read, so "-
// 7" is 0 and "1e5" is 1. Values outside 32 bits stick to the nearest limit: 2147483648 reads as
// 2147483647.
TEST(IniLookup, IntegersReadLikeStrtol) {
  const struct {
    const char* value;
    std::int32_t expected;
  } cases[] = {
      {"0 text", 0},
      {"abc", 0},
      {"", 0},
      {"12abc", 12},
      {"-12", -12},
      {"+7", 7},
      {"- 7", 0},
      {"\v\f42", 42},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999999", INT32_MIN},
      {"1e5", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(iniToInt(c.value), c.expected);
    IniFile file = parseIni(std::string("[S]\nK = ") + c.value + "\n");
    file.selectGroup("S");
    // 555 is not among the expected results, so "abc" reading as 0 is clearly the parsed value and
    // not the fallback.
    EXPECT_EQ(file.readInt("K", 555), c.expected) << "a present key never gives the default";
  }
}

TEST(IniLookup, TextIsTrimmedOfBlanksOnly) {
  IniFile file = parseIni("[S]\nK = \t a b \t \nE =\n");
  file.selectGroup("S");
  EXPECT_EQ(file.readText("K", ""), "a b");
  // A key with nothing after the equals sign counts as present, so the default is not used.
  EXPECT_EQ(file.readText("E", "dflt"), "");
}

// The walk leaves out comments and keys ahead of the first group, but keeps groups without keys.
// Unlike a lookup, it returns both entries of a repeated key, and its values are already trimmed
// at both ends.
TEST(IniLookup, GroupWalkListsKeysInFileOrder) {
  const IniFile file = parseIni(
      "Before = no\n"
      "[LANGUAGE FILE]\n"
      "tLangFileNAME =  English  \n"
      "; skipped\n"
      "[Menu]\n"
      "[Texts]\n"
      "tMenuSTART = Start\n"
      "tMenuSTART = Again\n");
  const std::vector<IniGroup> groups = file.groups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].name, "LANGUAGE FILE");
  ASSERT_EQ(groups[0].keys.size(), 1u);
  EXPECT_EQ(groups[0].keys[0].name, "tLangFileNAME");
  EXPECT_EQ(groups[0].keys[0].value, "English");
  EXPECT_TRUE(groups[1].keys.empty());
  ASSERT_EQ(groups[2].keys.size(), 2u);
  EXPECT_EQ(groups[2].keys[1].value, "Again");
}

TEST(IniParse, OddInputNeverBreaksTheReader) {
  std::string binary;
  // Holds each byte value once, including NUL, both line-end characters and the INI punctuation.
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  std::string longLine(3'000'000, 'x');
  longLine += "=1";
  for (const std::string& bytes :
       {std::string(), std::string("\xEF\xBB\xBF"), std::string("\r\n\r\n"), binary, longLine,
        std::string("[") + std::string(1000, '\0') + "]\n=\n"}) {
    IniFile file = parseIni(bytes);
    // The result is ignored because these inputs hold no group "S"; the read below must then fall
    // back to 4.
    file.selectGroup("S");
    EXPECT_EQ(file.readInt("x", 4), 4);
    (void)file.groups();
  }
  // Embedded NUL bytes stay inside names rather than cutting them.
  IniFile nul = parseIni(std::string("[a\0b]\nk=1\n", 11));
  // The explicit lengths are needed here and above, since a conversion from a plain C string would
  // stop at the NUL and compare only "a".
  EXPECT_TRUE(nul.selectGroup(std::string_view("a\0b", 3)));
  EXPECT_FALSE(nul.selectGroup("a"));
}

// A group without keys leaves no trace in the output, so "Unused" is missing. The byte order mark
// sits on a line of its own.
TEST(IniWriter, BytesAreExact) {
  IniWriter w;
  w.comment("Tilvora Preferences");
  w.group("Unused");
  w.group("Settings");
  w.writeText("Language", "en_GB");
  w.writeInt("Music", -5);
  EXPECT_EQ(w.bytes(),
            "\xEF\xBB\xBF\n"
            "; Tilvora Preferences\n"
            "[Settings]\n"
            "Language = en_GB\n"
            "Music = -5\n");
}

TEST(IniWriter, KeysLandInTheirGroupAndReplace) {
  IniWriter w;
  w.group("A");
  w.writeInt("x", 1);
  w.group("B");
  w.writeInt("y", 2);
  // Returns to the existing group A instead of opening a new one. Groups and replaced keys keep
  // their first spelling and position, hence "[A]" and "x = 3" in the result.
  w.group("a");
  w.writeInt("X", 3);  // replaces x of A, whatever its case
  w.writeInt("z", 4);  // joins A, ahead of B
  w.group("B");
  // Too large for 32 bits, so it is written as the limit that readInt could return.
  w.writeInt("big", 5'000'000'000);
  // Line-end characters are removed from the value; left in, "two" would become a line of its own
  // when the file is read back.
  w.writeText("line", "one\ntwo\r");
  EXPECT_EQ(w.bytes(),
            "\xEF\xBB\xBF\n"
            "[A]\n"
            "x = 3\n"
            "z = 4\n"
            "[B]\n"
            "y = 2\n"
            "big = 2147483647\n"
            "line = onetwo\n");
}

TEST(IniWriter, KeysWithoutGroupGoAheadOfTheFirstGroup) {
  IniWriter top;
  top.writeInt("free", 1);
  top.group("G");
  top.writeInt("k", 2);
  EXPECT_EQ(top.bytes(), "\xEF\xBB\xBF\nfree = 1\n[G]\nk = 2\n");
}

// The round trip depends on the byte order mark. Without it parseIni would take C3 A9 for two
// Latin-1 characters and encode each of them again.
TEST(IniWriter, WrittenFileReadsBack) {
  IniWriter w;
  w.comment("c");
  w.group("Settings");
  w.writeText("Language", "pt_BR \xC3\xA9");
  // The lowest value has no positive counterpart in 32 bits, so it tests both directions at the
  // edge of the range.
  w.writeInt("Completed", INT32_MIN);
  IniFile file = parseIni(w.bytes());
  ASSERT_TRUE(file.selectGroup("Settings"));
  EXPECT_EQ(file.readText("Language", ""), "pt_BR \xC3\xA9");
  EXPECT_EQ(file.readInt("Completed", 0), INT32_MIN);
}

}  // namespace
}  // namespace tilvora
