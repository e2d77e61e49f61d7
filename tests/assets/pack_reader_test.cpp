/*
 * Builds packs in memory, either with buildPack or byte by byte, opens them through PackReader and
 * compares what extract returns with the source bytes. Damage is tested at two depths. A broken
 * index must still open and list the entries that can be reached, while a broken compressed stream
 * goes unnoticed until extract is called and returns an empty optional. The input generators use
 * fixed seeds, so a failing case repeats exactly.
 */
#include "assets/pack_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "assets/pack_writer.h"
#include "fake/fake_platform.h"

namespace tilvora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps the low 8 bits of each generator output. The result has no repeats worth packing, which
// the stored-size check on "noise.png" relies on.
Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

// Draws from ten words only, so the result is full of repeats and compresses well. The modulus
// must match the number of words in the table.
Bytes text(std::size_t n, unsigned seed) {
  static const char* words[] = {"shadow ",   "pointer ", "logo ",  "credits ", "quit ",
                                "settings ", "button ",  "clock ", "arrow ",   "back "};
  std::mt19937 rng(seed);
  Bytes b;
  while (b.size() < n) {
    const char* w = words[rng() % 10];
    b.insert(b.end(), w, w + std::strlen(w));
  }
  // The loop appends whole words and can overshoot n by a few bytes; cutting back here makes the
  // length exact, perhaps in the middle of a word.
  b.resize(n);
  return b;
}

std::vector<PackInput> sampleFiles() {
  return {
      {"noise.png", randomBytes(70000, 1)},  // does not compress: stored
      {"words.txt", text(300000, 2)},        // several blocks at small levels
      {"empty.ogg", {}},
      {"tiny", {7}},
      {"zeros.bin", Bytes(5000, 0)},
  };
}

std::string label(PackSignature sig) { return sig == PackSignature::Long ? "1zlp" : "2zlp"; }

TEST(PackReader, RoundTripsBothSignaturesAtSeveralLevels) {
  for (PackSignature sig : {PackSignature::Long, PackSignature::Short}) {
    for (int level : {0, 3, 7, 9}) {
      SCOPED_TRACE(label(sig) + " level " + std::to_string(level));
      auto files = sampleFiles();
      Bytes pack = buildPack(sig, files, level);
      auto reader = PackReader::fromBytes(pack);
      // A fatal check, because the lines below dereference the optional.
      ASSERT_TRUE(reader.has_value());
      EXPECT_EQ(reader->signature(), sig);
      ASSERT_EQ(reader->entries().size(), files.size());
      for (const PackInput& f : files) {
        const PackEntry* e = reader->find(f.name);
        ASSERT_NE(e, nullptr) << f.name;
        EXPECT_EQ(e->unpackedSize, static_cast<std::int64_t>(f.data.size()));
        // Larger than the biggest sample (300000 bytes), so buffer[*n] below is always in range.
        // The 0xCD fill makes a stray write visible, which a zero fill would hide after
        // "zeros.bin".
        Bytes buffer(400000, 0xCD);
        auto n = reader->extract(f.name, buffer);
        ASSERT_TRUE(n.has_value()) << f.name;
        ASSERT_EQ(*n, f.data.size());
        EXPECT_TRUE(std::equal(f.data.begin(), f.data.end(), buffer.begin())) << f.name;
        EXPECT_EQ(buffer[*n], 0xCD) << "wrote past the entry: " << f.name;
      }
      // A stored size equal to the unpacked size shows that the data was kept raw.
      EXPECT_EQ(reader->find("noise.png")->storedSize, 70000) << "incompressible data is stored";
      EXPECT_LT(reader->find("words.txt")->storedSize, 300000 / 2);
    }
  }
}

TEST(PackReader, ReadsFromAFileThroughASmallWindow) {
  FakePlatform platform;
  // Large enough that its compressed data spans many refills of the read window.
  std::vector<PackInput> files = {{"first", text(2000000, 5)}, {"second", randomBytes(1000, 6)}};
  Bytes pack = buildPack(PackSignature::Short, files, 2);
  platform.putFile("/game/Test.data", std::string(pack.begin(), pack.end()));

  auto reader = PackReader::open(platform, "/game/Test.data");
  ASSERT_TRUE(reader.has_value());
  for (const PackInput& f : files) {
    // Exactly the entry's size, with no spare room. The same reader serves both entries, so the
    // second one must be found after the long first read.
    Bytes buffer(f.data.size());
    ASSERT_EQ(reader->extract(f.name, buffer), f.data.size()) << f.name;
    EXPECT_EQ(buffer, f.data) << f.name;
  }
  EXPECT_FALSE(PackReader::open(platform, "/game/missing.data").has_value());
  EXPECT_FALSE(PackReader::open(platform, "/game").has_value()) << "a directory is not a pack";
}

// The two "dup" entries differ in length, 3 bytes against 2, so the returned count alone tells
// which one was picked.
TEST(PackReader, BufferLimitsAndNames) {
  Bytes big = text(5000, 3);
  Bytes pack = buildPack(PackSignature::Long,
                         {{"dup", {1, 2, 3}}, {"big", big}, {"dup", {9, 9}}, {"Big", {4}}}, 9);
  auto reader = PackReader::fromBytes(pack);
  ASSERT_TRUE(reader.has_value());

  Bytes buffer(16);
  EXPECT_EQ(reader->extract("dup", buffer), 3u) << "the first entry of a name wins";
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(reader->extract("Big", buffer), 1u) << "names compare case-sensitively";
  EXPECT_FALSE(reader->extract("missing", buffer).has_value());
  // A prefix of an existing name must not match.
  EXPECT_FALSE(reader->extract("du", buffer).has_value());

  Bytes exact(big.size());
  EXPECT_EQ(reader->extract("big", exact), big.size());
  // With 4999 bytes of room for 5000 the call must fail as a whole rather than return a shortened
  // result.
  Bytes oneShort(big.size() - 1);
  EXPECT_FALSE(reader->extract("big", oneShort).has_value());
}

TEST(PackReader, RejectsWhatIsNotAPack) {
  // Covers empty input, a signature cut to three bytes, one with a wrong last byte, one with its
  // bytes reordered, and the start of a ZIP archive.
  for (std::string bytes : {"", "1zl", "1zlq", "zlp1", "PK\x03\x04"}) {
    Bytes b(bytes.begin(), bytes.end());
    EXPECT_FALSE(PackReader::fromBytes(b).has_value()) << bytes;
  }
  Bytes bare = {'2', 'z', 'l', 'p'};
  auto reader = PackReader::fromBytes(bare);
  ASSERT_TRUE(reader.has_value()) << "a pack without entries is still a pack";
  EXPECT_TRUE(reader->entries().empty());
}

// Hand-made entries for damage the writer would never produce.
void put64(Bytes& b, std::int64_t v) {
  // Writes the low byte first. The cast to unsigned keeps the shift free of sign effects, so -1
  // becomes eight FF bytes.
  for (int i = 0; i < 8; ++i)
    b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
}

// Lays out an 18-byte header (8 + 8 + 2), then the name, then the data. The lengths are passed
// separately from the contents and are not checked against them, which lets a case declare a
// 40-byte name and supply 5 bytes.
Bytes rawEntry(std::int64_t unpacked, std::int64_t stored, std::int16_t nameLength,
               const std::string& name, const Bytes& data) {
  Bytes b;
  put64(b, unpacked);
  put64(b, stored);
  b.push_back(static_cast<std::uint8_t>(nameLength & 0xFF));
  b.push_back(static_cast<std::uint8_t>((nameLength >> 8) & 0xFF));
  b.insert(b.end(), name.begin(), name.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Entries follow the signature back to back with no count or separator, so a wrong length in one
// entry decides whether the next can be found.
Bytes withEntries(std::initializer_list<Bytes> entries) {
  Bytes pack = {'2', 'z', 'l', 'p'};
  for (const Bytes& e : entries) pack.insert(pack.end(), e.begin(), e.end());
  return pack;
}

TEST(PackReader, DamagedIndexStopsCleanly) {
  const Bytes good = rawEntry(3, 3, 2, "ok", {1, 2, 3});
  // The two lists differ because an entry can appear in the index although its data cannot be
  // extracted.
  struct Case {
    const char* what;
    Bytes pack;
    std::vector<std::string> listed;
    std::vector<std::string> readable;
  };
  Bytes cutHeader = withEntries({good, rawEntry(3, 3, 2, "xx", {1, 2, 3})});
  // The good entry takes 18 + 2 + 3 = 23 bytes, so the cut at 37 leaves 10 of the second header's
  // 18 bytes.
  cutHeader.resize(4 + good.size() + 10);
  Bytes cutName = withEntries({good, rawEntry(1, 1, 40, "short", {})});
  // What follows a bad entry depends on its stored size. A negative or oversized one gives no
  // position for the next header, so the trailing good entry is not listed. A negative unpacked
  // size spoils only its own entry, and the walk goes on to "ok".
  const Case cases[] = {
      {"header cut short", cutHeader, {"ok"}, {"ok"}},
      {"name longer than the file", cutName, {"ok"}, {"ok"}},
      {"negative name length",
       withEntries({good, rawEntry(1, 1, -5, "", {}), good}),
       {"ok"},
       {"ok"}},
      {"negative stored size",
       withEntries({good, rawEntry(3, -3, 1, "n", {1, 2, 3}), good}),
       {"ok", "n"},
       {"ok"}},
      {"data runs past the end",
       withEntries({good, rawEntry(10, 10, 1, "p", {1, 2})}),
       {"ok", "p"},
       {"ok"}},
      {"negative unpacked size",
       withEntries({rawEntry(-1, 4, 1, "u", {1, 2, 3, 4}), good}),
       {"u", "ok"},
       {"ok"}},
      {"oversized sizes",
       withEntries({rawEntry(INT64_MAX, INT64_MAX, 1, "h", {}), good}),
       {"h"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = PackReader::fromBytes(c.pack);
    ASSERT_TRUE(reader.has_value());
    std::vector<std::string> listed;
    for (const PackEntry& e : reader->entries()) listed.push_back(e.name);
    // Compares whole vectors, so order and extra entries count too.
    EXPECT_EQ(listed, c.listed);
    Bytes buffer(64);
    for (const std::string& name : listed) {
      bool readable = std::find(c.readable.begin(), c.readable.end(), name) != c.readable.end();
      EXPECT_EQ(reader->extract(name, buffer).has_value(), readable) << name;
    }
  }
}

TEST(PackReader, DamagedCompressedStreamsFail) {
  const Bytes data = text(20000, 8);
  // One compressed entry named "e" in a "2zlp" pack: its stream starts after 4 + 18 + 1 bytes.
  const Bytes pack = buildPack(PackSignature::Short, {{"e", data}}, 0);
  // Patches below are offsets from this point: the signature is at 0, the total length at 8 and
  // the block size at 16.
  const std::size_t stream = 4 + ShortHeaderSize + 1;
  {
    // The untouched pack must extract first, otherwise the failures below would prove nothing. The
    // stored size below 20000 confirms that there is a compressed stream to damage.
    auto reader = PackReader::fromBytes(pack);
    ASSERT_TRUE(reader.has_value());
    ASSERT_LT(reader->entries()[0].storedSize, 20000);
    Bytes out(data.size());
    ASSERT_EQ(reader->extract("e", out), data.size());
  }
  // Each call patches a fresh copy, so the cases do not add up.
  auto patched64 = [&](std::size_t at, std::int64_t v) {
    Bytes p = pack;
    for (int i = 0; i < 8; ++i)
      p[at + static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
    return p;
  };
  Bytes badMagic = pack;
  badMagic[stream + 3] = 'x';
  Bytes truncated = pack;
  // The entry header still declares the old stored size, so its data now ends 40 bytes early.
  truncated.resize(pack.size() - 40);
  Bytes shortStored = withEntries({rawEntry(100, 10, 1, "e", Bytes(10, 0))});
  // A block whose first match points three bytes back when only two are out.
  Bytes reachBack = {'1', 'z', 'l', 'b', 0, 0, 0, 0};
  // The total of 12 agrees with the entry and the block size is positive, so the header gives no
  // reason to refuse and the bad match itself has to be caught.
  put64(reachBack, 12);
  put64(reachBack, 8192);
  for (std::uint8_t b : Bytes{'a', 0x00, 0x78, 'b', 0x02}) reachBack.push_back(b);
  Bytes reachPack =
      withEntries({rawEntry(12, static_cast<std::int64_t>(reachBack.size()), 1, "e", reachBack)});
  Bytes garbage = pack;
  // Leaves the stream header and the first 100 bytes after it intact, so decoding starts on valid
  // data before it meets the damage.
  for (std::size_t i = stream + StreamHeaderSize + 100; i < garbage.size(); ++i) garbage[i] = 0xFF;

  struct Case {
    const char* what;
    Bytes pack;
  };
  const Case cases[] = {
      {"bad stream signature", badMagic},
      {"total length differs from the entry", patched64(stream + 8, 19999)},
      {"block size zero", patched64(stream + 16, 0)},
      {"block size negative", patched64(stream + 16, -8192)},
      {"blocks cut short", truncated},
      {"stored size below a stream header", shortStored},
      {"match before the start", reachPack},
      {"garbage blocks", garbage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = PackReader::fromBytes(c.pack);
    ASSERT_TRUE(reader.has_value());
    // Has 16 bytes more than the data needs, so a failure cannot be put down to a short buffer.
    Bytes out(data.size() + 16);
    EXPECT_FALSE(reader->extract("e", out).has_value());
  }
}

TEST(PackReader, OneBlockLargerThanTheDataReads) {
  const Bytes data = text(20000, 8);
  Bytes pack = buildPack(PackSignature::Long, {{"e", data}}, 9);  // one 1 MB block
  const std::size_t blockField = 4 + LongHeaderSize + 1 + 16;
  // Seven FF bytes and a final 7F, low byte first, make INT64_MAX. The block size is only an upper
  // limit here: the reader has to stop at the 20000 bytes the entry holds, and must not allocate
  // or add with the raw value.
  for (int i = 0; i < 8; ++i) pack[blockField + static_cast<std::size_t>(i)] = i == 7 ? 0x7F : 0xFF;
  auto reader = PackReader::fromBytes(pack);
  ASSERT_TRUE(reader.has_value());
  Bytes out(data.size());
  ASSERT_EQ(reader->extract("e", out), data.size());
  EXPECT_EQ(out, data);
}

}  // namespace
}  // namespace tilvora
