#include "assets/brieflz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tilvora {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

// Words drawn at random from a small vocabulary: compressible, but not trivially so.
Bytes wordSoup(std::size_t n, unsigned seed) {
  static const char* words[] = {"tile ",  "pair ",  "memory ", "board ", "level ",
                                "clock ", "match ", "face ",   "turn ",  "again "};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) s += words[rng() % 10];
  s.resize(n);
  return bytesOf(s);
}

struct Sample {
  const char* what;
  Bytes data;
};

std::vector<Sample> samples() {
  Bytes runs;
  for (int i = 0; i < 40; ++i)
    runs.insert(runs.end(), static_cast<std::size_t>(i * 37 % 300 + 1),
                static_cast<std::uint8_t>(i));
  Bytes mixed = randomBytes(3000, 7);
  auto soup = wordSoup(5000, 3);
  mixed.insert(mixed.end(), soup.begin(), soup.end());
  mixed.insert(mixed.end(), mixed.begin(), mixed.begin() + 4000);  // a far repeat
  return {
      {"one byte", {42}},
      {"three bytes", bytesOf("abc")},
      {"shortest match", bytesOf("abcdabcd")},
      {"zeros", Bytes(100000, 0)},
      {"period two", bytesOf(std::string(777, 'x') + std::string(10, 'y'))},
      {"runs", runs},
      {"random", randomBytes(50000, 1)},
      {"words", wordSoup(200000, 2)},
      {"mixed", mixed},
  };
}

TEST(BriefLz, RoundTripsEveryShapeAtEveryEffort) {
  for (const Sample& s : samples()) {
    for (int effort : {0, 5, 9}) {
      SCOPED_TRACE(std::string(s.what) + " effort " + std::to_string(effort));
      Bytes packed = blzCompress(s.data, effort);
      EXPECT_LE(packed.size(), blzWorstCase(s.data.size()));
      Bytes out(s.data.size(), 0xEE);
      auto used = blzDecompress(packed, out);
      ASSERT_TRUE(used.has_value());
      EXPECT_EQ(*used, packed.size());  // the next block would start right after this one
      EXPECT_EQ(out, s.data);
    }
  }
}

TEST(BriefLz, CompressesRepetitiveDataWell) {
  EXPECT_LT(blzCompress(Bytes(100000, 0)).size(), 400u);
  Bytes words = wordSoup(200000, 2);
  EXPECT_LT(blzCompress(words).size() * 3, words.size());
}

// Built by hand from the format: 'a', a tag word, 'b', 'c', then a match of 9 bytes from 3 back.
// Tag bits 0 0 1 | 11 10 (gamma 7: length 9) | 00 (gamma 2: high offset 0), padded with zeros.
const Bytes handMade = {'a', 0x00, 0x3C, 'b', 'c', 0x02};

TEST(BriefLz, DecodesTheFormatAsPublished) {
  Bytes out(12);
  auto used = blzDecompress(handMade, out);
  ASSERT_TRUE(used.has_value());
  EXPECT_EQ(*used, handMade.size());
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcabcabcabc");
}

TEST(BriefLz, RejectsDamagedBlocksWithoutTouchingOtherMemory) {
  struct Case {
    const char* what;
    Bytes in;
    std::size_t outSize;
  };
  const Case cases[] = {
      {"no input at all", {}, 5},
      {"tag word cut in half", {'a', 0x00}, 5},
      {"literal missing", {'a', 0x00, 0x00}, 3},
      {"match offset byte missing", {'a', 0x00, 0x3C, 'b', 'c'}, 12},
      // Tag bits 0 1 1110 00: after 'a' and 'b' a match asks for bytes three back.
      {"match before the start", {'a', 0x00, 0x78, 'b', 0x02}, 12},
      // The hand-made stream asks for 12 bytes; an 11-byte block cannot hold the match.
      {"match past the end", handMade, 11},
      {"endless gamma", {'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Guard bytes around the output show any write outside it.
    Bytes out(c.outSize + 32, 0xAB);
    std::span<std::uint8_t> inner(out.data() + 16, c.outSize);
    EXPECT_FALSE(blzDecompress(c.in, inner).has_value());
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(out[i], 0xAB);
      EXPECT_EQ(out[out.size() - 1 - i], 0xAB);
    }
  }
}

TEST(BriefLz, EveryTruncationOfAValidBlockFails) {
  Bytes data = wordSoup(3000, 9);
  Bytes packed = blzCompress(data);
  Bytes out(data.size());
  for (std::size_t cut = 0; cut < packed.size(); ++cut)
    EXPECT_FALSE(blzDecompress(std::span(packed).first(cut), out).has_value()) << cut;
}

TEST(BriefLz, GarbageNeverEscapesItsBuffers) {
  std::mt19937 rng(5);
  for (int i = 0; i < 3000; ++i) {
    Bytes in = randomBytes(rng() % 64, static_cast<unsigned>(i));
    Bytes out(rng() % 200);
    if (auto used = blzDecompress(in, out)) {
      EXPECT_LE(*used, in.size());
    }
  }
}

TEST(BriefLz, RefilledInputDecodesLikeMemory) {
  Bytes data = wordSoup(40000, 4);
  Bytes packed = blzCompress(data);
  std::size_t cursor = 0;
  Bytes window(3);  // small enough that tag words and matches straddle refills
  BlzInput input(
      [&](std::span<std::uint8_t> into) {
        std::size_t n = std::min(into.size(), packed.size() - cursor);
        std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(cursor), n, into.begin());
        cursor += n;
        return n;
      },
      window);
  Bytes out(data.size());
  ASSERT_TRUE(blzDecodeBlock(input, out));
  EXPECT_EQ(out, data);
  EXPECT_EQ(input.consumed(), packed.size());
}

}  // namespace
}  // namespace tilvora
