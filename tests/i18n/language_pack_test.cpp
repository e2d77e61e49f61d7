// Language pack: the list order, loading into the text table (over English at start-up and on a
// switch) and every kind of damaged pack.
#include "i18n/language_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "i18n/language_startup.h"
#include "platform/zip_reader.h"
#include "support/zip_builder.h"
#include "ui/game_context.h"

namespace tilvora {
namespace {

using test::buildZip;
using test::ZipItem;

// Builds the smallest complete language file: the UTF-8 mark, the LANGUAGE FILE group with name,
// version and software, then the body. A body brings its own group line such as "[M]"; without one
// its keys would fall into LANGUAGE FILE. The language's id is not in here, as the packs and
// folders give it through the entry's name.
std::string languageFile(const std::string& name, const std::string& body = "") {
  return "\xEF\xBB\xBF[LANGUAGE FILE]\ntLangFileNAME = " + name +
         "\ntLangFileVERSION = 1.0\ntLangFileSOFTWARE = Tilvora\n" + body;
}

// Keeps the order of the list, so comparing the result checks the order as well as the names.
std::vector<std::string> listedNames(const Languages& languages) {
  std::vector<std::string> names;
  for (const auto& entry : languages.list) names.push_back(entry.name);
  return names;
}

// The hash written out again from its definition, over UTF-16 literals.
std::uint32_t referenceHash(std::u16string_view units) {
  // Unsigned, so overflow wraps modulo 2^32. For "ab" the steps are 97, then 97 * 65599 + 98 =
  // 6363201. A character outside the basic plane takes two steps, one for each surrogate.
  std::uint32_t h = 0;
  for (char16_t c : units) h = h * 65599u + c;
  return h;
}

// A directory of the fake's file system, and the fake that holds it.
class ScratchDir {
 public:
  // The directory has to be there before the tests open a log or scan the folder.
  ScratchDir() { platform.putDirectory(path()); }
  std::string path() const { return "/scratch"; }
  // Returns the full path, so a test can hand it straight to the scan or load call.
  std::string write(const std::string& name, const std::string& bytes) {
    platform.putFile(path() + "/" + name, bytes);
    return path() + "/" + name;
  }
  // For the bytes of buildZip; the fake's files are written as strings.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return write(name, std::string(bytes.begin(), bytes.end()));
  }

  // Public, because the code under test has to be given the same fake that holds the files.
  FakePlatform platform;
};

// A picture of the same 64 x 40 size as the shipped flags, as a string because that is what a
// ZipItem and write take.
std::string pngBytes() {
  auto png = fakePng(64, 40);
  return std::string(png.begin(), png.end());
}

// Compares the table's hash of UTF-8 keys with the reference over the same text in UTF-16. The
// order of the language list rests on this hash, so a change in it would reorder the settings
// page.
TEST(TextTable, HashesUtf16CodeUnits) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  // ASCII has one unit per byte, the two- and three-byte letters become one unit each, and the
  // four-byte emoji becomes two. Hashing the bytes themselves would pass the first two cases and
  // fail the accented ones.
  for (const Case& c : std::vector<Case>{{"", u""},
                                         {"tMenuSTART", u"tMenuSTART"},
                                         {"Fran\xC3\xA7"
                                          "ais",
                                          u"Fran\u00E7ais"},
                                         {"\xE2\x82\xAC", u"\u20AC"},
                                         {"a\xF0\x9F\x98\x80", u"a\U0001F600"},
                                         // A damaged byte counts as the replacement character.
                                         {"a\xC3", u"a\uFFFD"},
                                         {"\xFFz", u"\uFFFDz"}})
    EXPECT_EQ(keyHash(c.utf8), referenceHash(c.utf16)) << c.utf8;
}

// text() returns a reference, and callers may hold it while other keys come in. A table that moved
// its strings when it grew would leave that reference dangling.
TEST(TextTable, TextsStayValidWhileKeysAreAdded) {
  TextTable texts;
  texts.set("LangAa", "first");
  const std::string& first = texts.text("LangAa");
  // Same bucket, and plenty of others: the first reference must survive.
  texts.set("LangIi", "second");
  // Looking up a missing key adds it with an empty text, so this loop makes the table grow by 2000
  // entries.
  for (int i = 0; i < 2000; ++i) texts.text("missing" + std::to_string(i));
  EXPECT_EQ(first, "first");
  EXPECT_EQ(texts.text("LangIi"), "second");
  EXPECT_EQ(texts.text("missing7"), "");
}

// Works out the expected order with referenceHash and compares it with the scan: by bucket, hash
// modulo 512, and within a bucket the later entry first. The position in the archive matters only
// inside a bucket.
TEST(LanguageList, FollowsTheHashOfTheDisplayNamesNotTheArchiveOrder) {
  struct Name {
    std::string utf8;
    std::u16string utf16;
  };
  const std::vector<Name> names = {{"English", u"English"},
                                   {"Deutsch", u"Deutsch"},
                                   {"Fran\xC3\xA7"
                                    "ais",
                                    u"Fran\u00E7ais"},
                                   {"Espa\xC3\xB1ol", u"Espa\u00F1ol"},
                                   {"Italiano", u"Italiano"},
                                   {"Nederlands", u"Nederlands"},
                                   {"Portugu\xC3\xAAs (Brasil)", u"Portugu\u00EAs (Brasil)"},
                                   {"Svenska", u"Svenska"},
                                   {"Polski", u"Polski"},
                                   {"Čeština", u"Čeština"},
                                   {"Türkçe", u"Türkçe"},
                                   {"Română", u"Română"},
                                   {"Magyar", u"Magyar"},
                                   {"Dansk", u"Dansk"},
                                   {"Norsk bokmål", u"Norsk bokmål"},
                                   {"Suomi", u"Suomi"},
                                   {"Português (Portugal)", u"Português (Portugal)"},
                                   {"Русский", u"Русский"},
                                   {"Українська", u"Українська"},
                                   {"Ελληνικά", u"Ελληνικά"},
                                   {"日本語", u"日本語"},
                                   {"LangAa", u"LangAa"},
                                   {"LangIi", u"LangIi"},
                                   {"\xF0\x9F\x98\x80", u"\U0001F600"}};
  // Two names in one bucket show the chain order: the one read later comes first.
  ASSERT_EQ(referenceHash(u"LangAa") % 512, referenceHash(u"LangIi") % 512);
  // Two real names that share a bucket. Suomi comes after Dansk in the archive and so before it in
  // the list.
  ASSERT_EQ(referenceHash(u"Dansk") % 512, referenceHash(u"Suomi") % 512);

  // The id carries the index in names, "l0" for English and so on, so that the ids can be checked
  // against the sorted indices below.
  std::vector<ZipItem> items;
  for (std::size_t i = 0; i < names.size(); ++i)
    items.push_back({"l" + std::to_string(i) + ".language", languageFile(names[i].utf8)});
  Languages languages;
  FakePlatform platform;
  ASSERT_TRUE(scanLanguagePack(platform, languages, buildZip(items)));

  // Sorts indices, not names, because the index is also the reading order that settles a tie.
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    auto ba = referenceHash(names[a].utf16) % 512, bb = referenceHash(names[b].utf16) % 512;
    // Lower bucket first; in the same bucket the higher index wins. LangIi at 22 therefore stands
    // before LangAa at 21.
    return ba != bb ? ba < bb : a > b;
  });
  std::vector<std::string> expected;
  for (std::size_t i : order) expected.push_back(names[i].utf8);
  EXPECT_EQ(listedNames(languages), expected);
  // The names alone would not show an id attached to the wrong language.
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(languages.list.at(i).id, "l" + std::to_string(order[i]));
}

// The archive has English first, yet the list has it second, so the index is a place in the list
// and not in the pack.
TEST(LanguageList, IndexIsThePositionOrZero) {
  Languages languages;
  FakePlatform platform;
  ASSERT_TRUE(scanLanguagePack(platform, languages,
                               buildZip({{"en_GB.language", languageFile("English")},
                                         {"nl_NL.language", languageFile("Nederlands")}})));
  // Nederlands hashes into an earlier bucket than English.
  EXPECT_EQ(languageIndex(languages, "nl_NL"), 0);
  EXPECT_EQ(languageIndex(languages, "en_GB"), 1);
  // An unknown id gives 0 just like the first language, so the caller cannot tell the two apart
  // from the index.
  EXPECT_EQ(languageIndex(languages, "xx_XX"), 0);
}

// A pack with two languages that differ on purpose: German has tHelpTITLE and a lower-case
// thelptext, but no tHelpTEXT. Each test gets its own fixture and so starts with an empty table.
class LoadLanguage : public ::testing::Test {
 protected:
  ScratchDir dir;
  // This initialiser writes through dir, so dir has to stay declared above it.
  std::string pack =
      dir.write("Tilvora.languages",
                buildZip({{"en_GB.language", languageFile("English",
                                                          "[HELP]\ntHelpTEXT = Turn two tiles\n"
                                                          "tHelpTITLE = HELP\n")},
                          {"de_DE.language", languageFile("Deutsch",
                                                          "[HELP]\ntHelpTITLE = HILFE\n"
                                                          "thelptext = klein\n")}}));
  Languages languages;
};

// loadLanguage writes the keys it finds over the table and clears nothing. The text of the
// language before stays under a key the new file lacks; loadOverEnglish, tested further down, is
// what puts English there instead.
TEST_F(LoadLanguage, SwitchKeepsAKeyTheNewFileLacks) {
  ASSERT_TRUE(loadLanguage(dir.platform, languages, pack, "en_GB"));
  EXPECT_EQ(languages.texts.text("tHelpTEXT"), "Turn two tiles");
  ASSERT_TRUE(loadLanguage(dir.platform, languages, pack, "de_DE"));
  EXPECT_EQ(languages.texts.text("tHelpTITLE"), "HILFE");
  EXPECT_EQ(languages.texts.text("tHelpTEXT"), "Turn two tiles");
  EXPECT_EQ(languages.texts.text("tLangFileNAME"), "Deutsch");
}

// German is loaded with no English before it, so nothing could fill tHelpTEXT except a match that
// ignored case.
TEST_F(LoadLanguage, KeysAreCaseSensitive) {
  ASSERT_TRUE(loadLanguage(dir.platform, languages, pack, "de_DE"));
  EXPECT_EQ(languages.texts.text("tHelpTEXT"), "");
  EXPECT_EQ(languages.texts.text("thelptext"), "klein");
  // A lookup of a missing key adds it with the empty text.
  EXPECT_TRUE(languages.texts.has("tHelpTEXT"));
}

// Lines ahead of the first group are dropped. The group names play no part in the key: tMenuQUIT
// in [B] replaces the one in [A], as the later value wins.
TEST_F(LoadLanguage, KeysBeforeTheFirstGroupAreNotTexts) {
  TextTable texts;
  applyLanguageFile(texts,
                    "\xEF\xBB\xBFtMenuSTART = early\n[A]\ntMenuQUIT = QUIT\n[B]\n"
                    "tMenuQUIT = LATER\n");
  EXPECT_EQ(texts.text("tMenuSTART"), "");
  EXPECT_EQ(texts.text("tMenuQUIT"), "LATER");
}

// Covers an id the pack lacks, a missing, empty or unreadable pack, an id with a way up in it and
// an empty id. None may leave a trace in the table.
TEST_F(LoadLanguage, FailsWithoutChangingTheTable) {
  // A text set by hand; if a failed load cleared or overwrote the table, the last check would miss
  // it.
  languages.texts.set("tMenuSTART", "START");
  const std::string empty = dir.write("empty.languages", std::string());
  const std::string notZip = dir.write("text.languages", std::string("not a zip at all"));
  for (auto [path, id] : std::vector<std::pair<std::string, std::string>>{
           {pack, "fr_FR"},
           {dir.path() + "/missing", "en_GB"},
           {empty, "en_GB"},
           {notZip, "en_GB"},
           {pack, "../en_GB"},
           {pack, ""},
       }) {
    EXPECT_FALSE(loadLanguage(dir.platform, languages, path, id)) << path << " " << id;
  }
  EXPECT_EQ(languages.texts.text("tMenuSTART"), "START");
}

// A folder of loose files must give the same list, flags and texts as a ZIP. It also holds what
// the scan has to pass over.
TEST(LanguageDirectory, ServesLikeThePack) {
  ScratchDir dir;
  dir.write("en_GB.language", languageFile("English", "[M]\ntMenuSTART = START\n"));
  dir.write("sv_SE.language", languageFile("Svenska", "[M]\ntMenuSTART = SPELA\n"));
  dir.write("en_GB.flag", pngBytes());
  // Not a PNG, so Svenska is listed with an empty flag; a bad flag does not cost the language its
  // place.
  dir.write("sv_SE.flag", std::string("GIF89a"));
  // Has a proper LANGUAGE FILE group but the wrong extension. It stays off the list, so the
  // extension decides and not the content.
  dir.write("notes.txt", std::string("[LANGUAGE FILE]\ntLangFileNAME = Notes\n"));
  // A directory named like a language file: the scan must not list it and the load below must
  // refuse it.
  dir.platform.putDirectory(dir.path() + "/xx_XX.language");

  Languages languages;
  ASSERT_TRUE(scanLanguages(dir.platform, languages, dir.path()));
  EXPECT_EQ(listedNames(languages), (std::vector<std::string>{"English", "Svenska"}));
  EXPECT_EQ(languages.map.find("English")->flag.size(), pngBytes().size());
  EXPECT_TRUE(languages.map.find("Svenska")->flag.empty());
  EXPECT_EQ(languages.map.find("Svenska")->software, "Tilvora");

  ASSERT_TRUE(loadLanguage(dir.platform, languages, dir.path(), "sv_SE"));
  EXPECT_EQ(languages.texts.text("tMenuSTART"), "SPELA");
  EXPECT_FALSE(loadLanguage(dir.platform, languages, dir.path(), "xx_XX"));
}

// One case of the table: the bytes, what the scan returns and what it lists. The table serves the
// scan from memory and the scan from a path.
struct DamagedPack {
  const char* what;
  std::vector<std::uint8_t> bytes;
  // False just for bytes that cannot be opened as a ZIP. A readable ZIP counts as scanned even
  // when it holds no language at all.
  bool scans;
  std::vector<std::string> names;  // listed, in list order
};

std::vector<DamagedPack> damagedPacks() {
  // An undamaged pack, cut in half for the truncated case. A ZIP is found through the record at
  // its end, which the first half no longer has.
  const auto good = buildZip(
      {{"en_GB.language", languageFile("English")}, {"de_DE.language", languageFile("Deutsch")}});
  // 1 << 20 letters are exactly 1 MiB, so the lines around them push the file over that limit.
  const std::string huge = languageFile("Huge", "[X]\ntHelpTEXT = " + std::string(1 << 20, 'a'));
  // A bad entry is left out and the good one beside it is still listed, as "Deutsch" shows in case
  // after case. A file without its LANGUAGE FILE group is not dropped but listed with an empty
  // name. Two files with one display name share a single row.
  return {
      {"empty file", {}, false, {}},
      {"not a ZIP", {'h', 'e', 'l', 'l', 'o'}, false, {}},
      {"truncated ZIP",
       std::vector<std::uint8_t>(good.begin(), good.begin() + std::ssize(good) / 2),
       false,
       {}},
      {"names with a folder or a way up",
       buildZip({{"sub/en_GB.language", languageFile("Sub")},
                 {"a..b.language", languageFile("Dots")},
                 {"/abs.language", languageFile("Abs")},
                 {"de_DE.language", languageFile("Deutsch")}}),
       true,
       {"Deutsch"}},
      {"duplicate names: the first wins",
       buildZip({{"de_DE.language", languageFile("Deutsch")},
                 {"de_DE.language", languageFile("Zweites")}}),
       true,
       {"Deutsch"}},
      {"directories",
       buildZip({{"fr_FR.language/", "", true}, {"de_DE.language", languageFile("Deutsch")}}),
       true,
       {"Deutsch"}},
      {"no LANGUAGE FILE group",
       buildZip({{"xx_XX.language", "\xEF\xBB\xBF[OTHER]\ntLangFileNAME = Hidden\n"}}),
       true,
       {""}},
      {"an entry over 1 MiB",
       buildZip({{"hu_HU.language", huge}, {"de_DE.language", languageFile("Deutsch")}}),
       true,
       {"Deutsch"}},
      {"no language files at all", buildZip({{"readme.txt", "hello"}}), true, {}},
      {"a name longer than any file name",
       buildZip({{std::string(300, 'a') + ".language", languageFile("Long")},
                 {"de_DE.language", languageFile("Deutsch")}}),
       true,
       {"Deutsch"}},
      {"same display name: the last read wins",
       buildZip({{"en_GB.language", languageFile("English")},
                 {"en_US.language", languageFile("English")}}),
       true,
       {"English"}},
  };
}

// The list is compared after a failed scan too, where it has to be empty. Languages is made anew
// in each round, so nothing carries over from the case before.
TEST(DamagedPacks, EachScansCleanly) {
  for (const DamagedPack& pack : damagedPacks()) {
    SCOPED_TRACE(pack.what);
    Languages languages;
    FakePlatform platform;
    EXPECT_EQ(scanLanguagePack(platform, languages, pack.bytes), pack.scans);
    EXPECT_EQ(listedNames(languages), pack.names);
  }
}

// What the names alone cannot show: which of two files won, and how a file without a name can be
// told apart.
TEST(DamagedPacks, DetailsOfTheSurvivors) {
  Languages languages;
  FakePlatform platform;
  ASSERT_TRUE(scanLanguagePack(platform, languages,
                               buildZip({{"en_GB.language", languageFile("English")},
                                         {"en_US.language", languageFile("English")}})));
  // Both files say "English", so the id is the only sign that the second one replaced the first.
  EXPECT_EQ(languages.list.at(0).id, "en_US");

  Languages nameless;
  ASSERT_TRUE(scanLanguagePack(
      platform, nameless, buildZip({{"xx_XX.language", "[OTHER]\ntLangFileNAME = Hidden\n"}})));
  // The id comes from the entry's name and is there even when the file gives no name.
  EXPECT_EQ(nameless.list.at(0).id, "xx_XX");
}

// The same cases once more, now as a file that scanLanguages opens by its path. One file name is
// reused, so each round replaces the pack of the round before.
TEST(DamagedPacks, FromAPathStartCleanly) {
  ScratchDir dir;
  for (const DamagedPack& pack : damagedPacks()) {
    SCOPED_TRACE(pack.what);
    std::string path = dir.write("pack", pack.bytes);
    Languages languages;
    EXPECT_EQ(scanLanguages(dir.platform, languages, path), pack.scans);
    EXPECT_EQ(listedNames(languages), pack.names);
    // No case holds a file for fr_FR. The case with directories has a folder of that name, which
    // must not load either.
    EXPECT_FALSE(loadLanguage(dir.platform, languages, path, "fr_FR"));
  }
  Languages languages;
  EXPECT_FALSE(scanLanguages(dir.platform, languages, dir.path() + "/missing"));
  EXPECT_TRUE(languages.list.empty());
}

// The scan lists the first of two entries with the same name, so the load has to take the first as
// well; otherwise the list could name one file and the texts come from the other.
TEST(DamagedPacks, LoadTakesTheFirstOfTwoEntries) {
  ScratchDir dir;
  std::string path = dir.write(
      "pack", buildZip({{"de_DE.language", languageFile("Deutsch", "[M]\ntMenuSTART = EINS\n")},
                        {"de_DE.language", languageFile("Deutsch", "[M]\ntMenuSTART = ZWEI\n")}}));
  Languages languages;
  ASSERT_TRUE(loadLanguage(dir.platform, languages, path, "de_DE"));
  EXPECT_EQ(languages.texts.text("tMenuSTART"), "EINS");
}

// A flag belongs to the language with the same id. The three cases are a good PNG, bytes that are
// no PNG, and a PNG start followed by MaxFlagBytes more bytes, which is over the limit by the
// length of the PNG. All three languages stay in the map; only the flag is emptied.
TEST(Flags, KeptOnlyWhenTheyAreSmallPngs) {
  Languages languages;
  FakePlatform platform;
  ASSERT_TRUE(
      scanLanguagePack(platform, languages,
                       buildZip({{"en_GB.language", languageFile("English")},
                                 {"de_DE.language", languageFile("Deutsch")},
                                 {"fr_FR.language", languageFile("Fran\xC3\xA7"
                                                                 "ais")},
                                 {"en_GB.flag", pngBytes()},
                                 {"de_DE.flag", "BM not a png"},
                                 {"fr_FR.flag", pngBytes() + std::string(MaxFlagBytes, 'x')}})));
  EXPECT_EQ(languages.map.find("English")->flag.size(), pngBytes().size());
  EXPECT_TRUE(languages.map.find("Deutsch")->flag.empty());
  EXPECT_TRUE(languages.map
                  .find("Fran\xC3\xA7"
                        "ais")
                  ->flag.empty());
}

// A file that counts the bytes read from it.
class CountingFile : public RandomAccessFile {
 public:
  // The counter is kept by reference because the archive reader takes the file over; the test
  // reads the count from its own variable, which must outlive the reader.
  CountingFile(std::vector<std::uint8_t> bytes, std::int64_t& read)
      : bytes_(std::move(bytes)), read_(read) {}
  std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  // All or nothing: a range that leaves the file gives false, copies nothing and counts nothing.
  // Bytes read twice count twice.
  bool readAt(std::int64_t offset, std::span<std::uint8_t> out) override {
    if (offset < 0 || offset + std::ssize(out) > size()) return false;
    std::copy_n(bytes_.begin() + offset, out.size(), out.begin());
    read_ += std::ssize(out);
    return true;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t& read_;
};

// Bytes that do not compress.
std::string noise(std::size_t n) {
  // A xorshift generator with a fixed start value, so every run gets the same bytes and a failure
  // can be repeated.
  std::string out(n, '\0');
  // Must not be zero: xorshift would then give zero for ever, and the output would compress to
  // almost nothing.
  std::uint32_t x = 2463534242u;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Keeps the low 8 of the 32 bits.
    c = static_cast<char>(x);
  }
  return out;
}

// The big language file is 5 << 19 bytes, 2.5 MiB, and the flag 1 MiB. The reader should learn
// their size from the ZIP's records and pass over the data, so that a large pack costs little to
// scan.
TEST(LanguagePackFile, IsReadThroughTheFileSkippingLargeEntriesUnread) {
  const auto pack = buildZip({{"hu_HU.language", languageFile("Huge", noise(5 << 19))},
                              {"hu_HU.flag", noise(1 << 20)},
                              {"de_DE.language", languageFile("Deutsch")}});
  // Makes sure the noise did not shrink: 3.5 MiB went in and more than 3 MiB has to be left, or
  // the limit on bytes read below would prove nothing.
  ASSERT_GT(pack.size(), 3u << 20);
  std::int64_t read = 0;
  std::unique_ptr<ArchiveReader> archive = openZipFile(std::make_unique<CountingFile>(pack, read));
  ASSERT_NE(archive, nullptr);
  Languages languages;
  scanLanguageArchive(languages, *archive);
  EXPECT_EQ(listedNames(languages), std::vector<std::string>{"Deutsch"});
  // 256 KiB for the directory, the headers and the small German file together. Reading either
  // large entry would go far past it.
  EXPECT_LT(read, 256 << 10) << "the large entries were read";
}

// A file whose bytes are made as they are read: a ZIP directory of two million entries (each
// named "a"), then its end record. libarchive would keep a record for every one of them.
class HugeDirectory : public RandomAccessFile {
 public:
  // More than the 65535 that the end record's 16-bit count can hold, so the record cannot give the
  // true number.
  static constexpr std::int64_t Entries = 2000000;
  static constexpr std::int64_t EntrySize = 47;  // 46 bytes and a one-letter name
  explicit HugeDirectory(std::int64_t& read) : read_(read) {}
  // 2000000 * 47 + 22 = 94000022 bytes, the last 22 being the end record. No byte of it is stored.
  std::int64_t size() const override { return Entries * EntrySize + 22; }
  // Keeps to the same contract as CountingFile, with each byte worked out from its offset.
  bool readAt(std::int64_t offset, std::span<std::uint8_t> out) override {
    if (offset < 0 || offset + std::ssize(out) > size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = byteAt(offset + static_cast<std::int64_t>(i));
    read_ += std::ssize(out);
    return true;
  }

 private:
  // Two regions: the entries from 0 up to end, then the end record. The caller has already checked
  // the range, so at - end stays below 22.
  std::uint8_t byteAt(std::int64_t at) const {
    const std::int64_t end = Entries * EntrySize;
    if (at >= end) {
      // 94000000 is 0x059A5380, stored low byte first as 80 53 9A 05.
      const std::uint32_t cdSize = static_cast<std::uint32_t>(end);
      // In order: the signature, two disk numbers, two 16-bit entry counts, the directory's size,
      // its offset and the comment length. The counts are at their maximum, and the offset is 0
      // because the directory starts the file.
      const std::uint8_t record[22] = {'P',
                                       'K',
                                       5,
                                       6,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0xFF,
                                       0xFF,
                                       0xFF,
                                       0xFF,
                                       static_cast<std::uint8_t>(cdSize),
                                       static_cast<std::uint8_t>(cdSize >> 8),
                                       static_cast<std::uint8_t>(cdSize >> 16),
                                       static_cast<std::uint8_t>(cdSize >> 24),
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0};
      return record[at - end];
    }
    // Position inside one entry: offset 47 gives 0, the start of the second entry. All entries
    // therefore look the same.
    const std::int64_t k = at % EntrySize;
    // The signature of a directory entry, without which a reader would stop at the first one.
    if (k < 4) return std::array<std::uint8_t, 4>{'P', 'K', 1, 2}[static_cast<std::size_t>(k)];
    if (k == 28) return 1;    // name length
    if (k == 46) return 'a';  // the name
    // The other fields are zero, which makes each entry an empty file with no extra field and no
    // comment.
    return 0;
  }
  std::int64_t& read_;
};

// What counts is how much gets read before the reader gives up. The file is about 94 MB, and the
// bound is the directory limit plus 1 MiB for finding the end record and for buffering.
TEST(LanguagePackFile, ADirectoryOfMillionsOfEntriesIsRefusedEarly) {
  std::int64_t read = 0;
  std::unique_ptr<ArchiveReader> archive = openZipFile(std::make_unique<HugeDirectory>(read));
  // Both ways of refusing are accepted: no reader at all, or a reader that yields no entry.
  if (archive) {
    EXPECT_FALSE(archive->next().has_value());
  }
  EXPECT_LE(read, MaxZipDirectoryBytes + (1 << 20));
}

// A pack of more languages than any real one: the first ones found are listed and the log says
// how many were left out; entries beyond the scan limit are not looked at.
TEST(ManyLanguages, TheListIsCappedAndSaysSo) {
  // 300 languages with different names, so that none is merged with another and the count left out
  // is exact.
  std::vector<ZipItem> items;
  for (int i = 0; i < 300; ++i) {
    const std::string id = "l" + std::to_string(i);
    items.push_back({id + ".language", languageFile("Language " + std::to_string(i))});
  }
  ScratchDir dir;
  const std::string path = dir.write("Tilvora.languages", buildZip(items));
  // The same files loose in a folder; the limit and the log line have to be the same for both
  // kinds of source.
  for (const auto& item : items) dir.write("folder/" + item.name, item.data);
  for (const std::string& pack : {path, dir.path() + "/folder"}) {
    SCOPED_TRACE(pack);
    Game game{dir.platform.roles()};
    game.log.open(dir.platform, dir.path() + "/test.log");
    // An id that is in the pack, so that the start needs no change of language.
    game.settings.language = "l0";
    startLanguages(dir.platform, game.languages, game.log, game.settings.language, pack);
    // Closed before the text is read back, so that the whole log is in the file.
    game.log.close();
    EXPECT_EQ(game.languages.list.size(), MaxListedLanguages);
    EXPECT_EQ(game.languages.leftOut, 300 - MaxListedLanguages);
    const std::string log = dir.platform.fileText(dir.path() + "/test.log").value_or("");
    // The written-out 44 fixes the limit at 300 - 44 = 256. A change of MaxListedLanguages needs a
    // change here too. The line has to stand right before the blank line and the next heading.
    EXPECT_NE(log.find("Languages left out:\t\t44\n\n[STARTING GAME]\n"), std::string::npos);
  }

  // Fills the scan limit with files that are no languages, to show that it counts entries of any
  // kind.
  std::vector<ZipItem> crowded;
  for (std::size_t i = 0; i < MaxScannedEntries; ++i)
    crowded.push_back({"x" + std::to_string(i) + ".txt", ""});
  // The first entry past the limit. It would be listed if the scan went one step further.
  crowded.push_back({"de_DE.language", languageFile("Deutsch")});
  Languages languages;
  // Reaching the limit is no failure: the scan still returns true, with what it has found so far.
  ASSERT_TRUE(scanLanguagePack(dir.platform, languages, buildZip(crowded)));
  EXPECT_TRUE(languages.list.empty()) << "an entry beyond the scan limit was read";
}

// Start-up and the settings screen's switch, with the log written to a scratch file.
class LanguageStartup : public ::testing::Test {
 protected:
  // The log is opened before any test body runs, so the start's first lines are in it.
  LanguageStartup() {
    // Ends in a slash because packPath puts the file name straight behind it.
    game.paths.gameDir = dir.path() + "/";
    game.log.open(platform, dir.path() + "/test.log");
  }
  // Closes the log first, so call it once and after the last step that should be logged.
  std::vector<std::string> logLines() {
    game.log.close();
    std::vector<std::string> lines;
    std::string text = platform.fileText(dir.path() + "/test.log").value_or("");
    // Splits at each line end and leaves out whatever follows the last one: "a\nb\n" gives "a" and
    // "b" with no empty line behind them. Blank lines inside the text are kept.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  // Only German has tHelpTEXT, which the switch test uses. Tests call this themselves, so that one
  // of them can start without a pack.
  void writePack() {
    dir.write("Tilvora.languages",
              buildZip({{"en_GB.language", languageFile("English", "[M]\ntMenuSTART = PLAY\n")},
                        {"de_DE.language", languageFile("Deutsch",
                                                        "[M]\ntMenuSTART = SPIELEN\n"
                                                        "tHelpTEXT = Hilfe\n")}}));
  }

  // startLanguages may change the language setting it is given; the tests read
  // game.settings.language afterwards to see which one was chosen.
  void start() {
    startLanguages(platform, game.languages, game.log, game.settings.language, packPath());
  }
  // The result says whether the language changed, not whether its file could be loaded.
  bool switchTo(const std::string& id) {
    return switchLanguage(platform, game.languages, game.log, game.settings.language, packPath(),
                          id);
  }
  std::string packPath() const { return game.paths.gameDir + "Tilvora.languages"; }

  ScratchDir dir;
  // A second name for the fake inside dir, so dir must be declared first; game takes its roles
  // from it and so comes last.
  FakePlatform& platform = dir.platform;
  Game game{platform.roles()};
};

// Fixes the whole log of a normal start, blank lines included: first the list in its own order,
// then the load.
TEST_F(LanguageStartup, ListsTheLanguagesAndLoadsTheChosenOne) {
  writePack();
  game.settings.language = "de_DE";
  start();
  EXPECT_EQ(game.settings.language, "de_DE");
  EXPECT_EQ(game.text("tMenuSTART"), "SPIELEN");
  // English hashes into an earlier bucket than Deutsch.
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{"", "[AVAILABLE LANGUAGES]", "Language:\t\tEnglish",
                                      "Language:\t\tDeutsch", "", "[STARTING GAME]",
                                      "Load language (de_DE):\t\tOK"}));
  // The index agrees with the place in the logged list, where Deutsch is second.
  EXPECT_EQ(languageIndex(game.languages, "de_DE"), 1);
}

// An unknown id, an empty one and one with a way up all end in English. The last would reach a
// German file if the path were followed, so PLAY shows that it was not.
TEST_F(LanguageStartup, FallsBackToEnglishForAnUnknownLanguage) {
  writePack();
  for (const char* id : {"fr_FR", "", "../de_DE"}) {
    game.settings.language = id;
    start();
    EXPECT_EQ(game.settings.language, "en_GB") << id;
    EXPECT_EQ(game.text("tMenuSTART"), "PLAY") << id;
  }
}

// The start must not depend on the pack. The setting still goes to English, the load is logged as
// failed and a text comes back empty.
TEST_F(LanguageStartup, RunsOnWithoutAPack) {
  game.settings.language = "de_DE";
  start();
  EXPECT_EQ(game.settings.language, "en_GB");
  EXPECT_EQ(languageIndex(game.languages, "en_GB"), 0);
  EXPECT_TRUE(game.languages.list.empty());
  EXPECT_EQ(game.text("tMenuSTART"), "");
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{"", "[AVAILABLE LANGUAGES]", "", "[STARTING GAME]",
                                      "Load language (en_GB):\t\tFAILED"}));
}

// Covers the three outcomes: the same language does nothing and gives false, another one loads,
// and one the pack lacks still becomes the setting and gives true.
TEST_F(LanguageStartup, SwitchLoadsOnlyAChangedLanguage) {
  writePack();
  game.settings.language = "de_DE";
  start();
  EXPECT_FALSE(switchTo("de_DE"));
  EXPECT_TRUE(switchTo("en_GB"));
  EXPECT_EQ(game.text("tMenuSTART"), "PLAY");
  EXPECT_EQ(game.text("tHelpTEXT"), "Hilfe") << "a key English lacks keeps the German text";
  // A language the pack lacks is logged as failed and leaves the texts as they were.
  EXPECT_TRUE(switchTo("fr_FR"));
  EXPECT_EQ(game.settings.language, "fr_FR");
  EXPECT_EQ(game.text("tMenuSTART"), "PLAY");
  // Taken once into a variable because logLines closes the log. The two loads made by the switches
  // are its last two lines.
  std::vector<std::string> lines = logLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Load language (en_GB):\t\tOK");
  EXPECT_EQ(lines.back(), "Load language (fr_FR):\t\tFAILED");
}

// "uk" is the first wish but not in the pack, so the next is tried. There is no de_AT either, and
// de_DE is taken because it shares the language part.
TEST_F(LanguageStartup, TheEnvironmentsWishesChooseAtTheFirstStart) {
  writePack();
  game.languages.wishes = {"uk", "de_AT"};
  game.settings.language = "uk";
  start();
  EXPECT_EQ(game.settings.language, "de_DE");
  EXPECT_EQ(game.text("tMenuSTART"), "SPIELEN");
  EXPECT_EQ(logLines().back(), "Load language (de_DE):\t\tOK");
}

// A text the language lacks, or leaves empty where English has one, shows in English; the count
// goes to the log once per language. (These replace the rule that a missing key keeps the text
// of the language loaded before, or stays empty at the first start.)
class MissingTexts : public LanguageStartup {
 protected:
  // Replaces the plain pack. English has all three texts, German lacks tHelpTEXT and leaves
  // tMenuQUIT empty, and French is complete; that gives a count of 2 for German and none for
  // French.
  MissingTexts() {
    dir.write("Tilvora.languages",
              buildZip({{"en_GB.language", languageFile("English",
                                                        "[M]\ntMenuSTART = PLAY\n"
                                                        "tMenuQUIT = QUIT\n"
                                                        "tHelpTEXT = Turn two tiles\n")},
                        {"de_DE.language", languageFile("Deutsch",
                                                        "[M]\ntMenuSTART = SPIELEN\n"
                                                        "tMenuQUIT =\n"
                                                        "thelptext = klein\n")},
                        {"fr_FR.language", languageFile("Fran\xC3\xA7"
                                                        "ais",
                                                        "[M]\ntMenuSTART = JOUER\n"
                                                        "tMenuQUIT = QUITTER\n"
                                                        "tHelpTEXT = Retournez\n")}}));
  }
  // Goes through logLines and so closes the log; call it last.
  std::vector<std::string> missingLines() {
    std::vector<std::string> found;
    for (const std::string& line : logLines())
      if (line.rfind("Texts shown in English", 0) == 0) found.push_back(line);
    return found;
  }
};

// The first start has no earlier language to fall back on, so the English texts can only come from
// loading English underneath.
TEST_F(MissingTexts, ShowEnglishAtTheFirstStart) {
  game.settings.language = "de_DE";
  start();
  EXPECT_EQ(game.text("tMenuSTART"), "SPIELEN");
  EXPECT_EQ(game.text("tHelpTEXT"), "Turn two tiles") << "lacking: English, not empty";
  EXPECT_EQ(game.text("tMenuQUIT"), "QUIT") << "empty: English";
  EXPECT_EQ(game.text("thelptext"), "klein") << "another key, not tHelpTEXT";
  // The two are tHelpTEXT and tMenuQUIT. thelptext is a key English does not have and is not
  // counted.
  EXPECT_EQ(missingLines(), (std::vector<std::string>{"Texts shown in English (de_DE):\t\t2"}));
}

// The order fr, de, fr, de, en loads German twice with French before it each time. A French text
// left over would show in tHelpTEXT, and a second count would show as a second log line.
TEST_F(MissingTexts, ShowEnglishAfterASwitchAndAreCountedOncePerLanguage) {
  game.settings.language = "fr_FR";
  start();
  EXPECT_EQ(game.text("tHelpTEXT"), "Retournez");
  EXPECT_TRUE(switchTo("de_DE"));
  EXPECT_EQ(game.text("tHelpTEXT"), "Turn two tiles") << "not the French text loaded before";
  EXPECT_EQ(game.text("tMenuQUIT"), "QUIT");
  EXPECT_TRUE(switchTo("fr_FR"));
  EXPECT_EQ(game.text("tMenuQUIT"), "QUITTER");
  EXPECT_TRUE(switchTo("de_DE"));
  EXPECT_TRUE(switchTo("en_GB"));
  EXPECT_EQ(game.text("tMenuSTART"), "PLAY");
  EXPECT_EQ(missingLines(), (std::vector<std::string>{"Texts shown in English (de_DE):\t\t2"}));
}

// English goes under the new language, so a load that put English in before finding out that it_IT
// is missing would show "Turn two tiles" here.
TEST_F(MissingTexts, AFailedLoadLeavesTheTextsAsTheyWere) {
  game.settings.language = "fr_FR";
  start();
  const LanguageLoad load = loadOverEnglish(platform, game.languages, packPath(), "it_IT");
  EXPECT_FALSE(load.ok);
  EXPECT_EQ(game.text("tHelpTEXT"), "Retournez");
}

}  // namespace
}  // namespace tilvora
