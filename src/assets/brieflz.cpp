#include "assets/brieflz.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace tilvora {

BlzInput::BlzInput(std::span<const std::uint8_t> bytes)
    : start_(bytes.data()), pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}

BlzInput::BlzInput(Refill refill, std::span<std::uint8_t> window)
    : refill_(std::move(refill)), window_(window) {}

bool BlzInput::refill() {
  if (!refill_ || window_.empty()) return false;
  std::size_t n = std::min(refill_(window_), window_.size());
  if (n == 0) return false;
  base_ += static_cast<std::size_t>(pos_ - start_);
  start_ = pos_ = window_.data();
  end_ = pos_ + n;
  return true;
}

bool blzDecodeBlock(BlzInput& in, std::span<std::uint8_t> out) {
  const std::size_t n = out.size();
  if (n == 0) return true;
  std::uint8_t* const dst = out.data();
  const std::uint8_t* ip = in.pos_;
  const std::uint8_t* iend = in.end_;
  auto byte = [&](std::uint8_t & b) __attribute__((always_inline)) {
    if (ip == iend) {
      in.pos_ = ip;
      if (!in.refill()) return false;
      ip = in.pos_;
      iend = in.end_;
    }
    b = *ip++;
    return true;
  };
  // Control bits arrive in 16-bit little-endian words, most significant bit first; a new word is
  // read only when the previous one is used up, so the words sit between the data bytes.
  unsigned tag = 0;
  int left = 0;
  auto bit = [&](unsigned& b) __attribute__((always_inline)) {
    if (left == 0) {
      std::uint8_t lo = 0, hi = 0;
      if (!byte(lo) || !byte(hi)) return false;
      tag = static_cast<unsigned>(lo) | static_cast<unsigned>(hi) << 8;
      left = 16;
    }
    b = (tag >> 15) & 1u;
    tag = (tag << 1) & 0xFFFFu;
    --left;
    return true;
  };
  // Gamma code: a leading 1, then pairs of (data bit, more bit). The value only grows, so it can
  // be rejected as soon as it passes the limit, which also stops runaway codes early.
  auto gamma = [&](std::uint64_t & v, std::uint64_t limit) __attribute__((always_inline)) {
    v = 1;
    unsigned b = 0, more = 0;
    do {
      if (!bit(b)) return false;
      v = (v << 1) + b;
      if (v > limit) return false;
      if (!bit(more)) return false;
    } while (more);
    return true;
  };

  bool ok = byte(dst[0]);
  std::size_t pos = 1;
  while (ok && pos < n) {
    unsigned isMatch = 0;
    if (!bit(isMatch)) {
      ok = false;
    } else if (!isMatch) {
      ok = byte(dst[pos]);
      ++pos;
    } else {
      const std::size_t room = n - pos;
      std::uint64_t g1 = 0, g2 = 0;
      std::uint8_t low = 0;
      // A match copies g1 + 2 bytes, at least 4; it must end inside the block and may not reach
      // before its start.
      ok = room >= 4 && gamma(g1, room - 2) && gamma(g2, pos / 256 + 2) && byte(low);
      if (!ok) break;
      const std::size_t len = static_cast<std::size_t>(g1) + 2;
      const std::size_t off = static_cast<std::size_t>(g2 - 2) * 256 + low + 1;
      if (off > pos) {
        ok = false;
        break;
      }
      std::uint8_t* to = dst + pos;
      const std::uint8_t* from = to - off;
      if (off >= len) {
        std::memcpy(to, from, len);
      } else {
        // Overlapping copy repeats the last off bytes: must go byte by byte.
        for (std::size_t i = 0; i < len; ++i) to[i] = from[i];
      }
      pos += len;
    }
  }
  in.pos_ = ip;
  return ok;
}

std::optional<std::size_t> blzDecompress(std::span<const std::uint8_t> in,
                                         std::span<std::uint8_t> out) {
  BlzInput input(in);
  if (!blzDecodeBlock(input, out)) return std::nullopt;
  return input.consumed();
}

namespace {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void bit(unsigned b) {
    if (left_ == 0) {
      tagPos_ = out_.size();
      out_.push_back(0);
      out_.push_back(0);
      left_ = 16;
      tag_ = 0;
    }
    tag_ = (tag_ << 1) | (b & 1u);
    if (--left_ == 0) storeTag();
  }

  void gamma(std::uint64_t v) {
    int top = static_cast<int>(std::bit_width(v)) - 1;  // the leading 1 is implied
    for (int i = top - 1; i >= 0; --i) {
      bit(static_cast<unsigned>(v >> i) & 1u);
      bit(i > 0 ? 1u : 0u);
    }
  }

  void byte(std::uint8_t b) { out_.push_back(b); }

  void finish() {
    if (left_ > 0) {
      tag_ <<= left_;
      storeTag();
      left_ = 0;
    }
  }

 private:
  void storeTag() {
    out_[tagPos_] = static_cast<std::uint8_t>(tag_ & 0xFF);
    out_[tagPos_ + 1] = static_cast<std::uint8_t>(tag_ >> 8 & 0xFF);
  }

  std::vector<std::uint8_t>& out_;
  std::size_t tagPos_ = 0;
  unsigned tag_ = 0;
  int left_ = 0;
};

constexpr int gammaBits(std::uint64_t v) { return 2 * (static_cast<int>(std::bit_width(v)) - 1); }

// Bits a match costs against 9 bits for every literal it replaces.
constexpr int matchBits(std::size_t len, std::size_t off) {
  return 1 + gammaBits(len - 2) + gammaBits(((off - 1) >> 8) + 2) + 8;
}

constexpr std::size_t MinMatch = 4;

struct Match {
  std::size_t len = 0;
  std::size_t off = 0;
};

class MatchFinder {
 public:
  MatchFinder(std::span<const std::uint8_t> in, int effort) : in_(in) {
    static constexpr std::array<int, 10> depths = {2, 4, 8, 12, 16, 24, 32, 48, 64, 96};
    depth_ = depths[static_cast<std::size_t>(std::clamp(effort, 0, 9))];
    niceLen_ = 32 + static_cast<std::size_t>(std::clamp(effort, 0, 9)) * 24;
    // A smaller table for small blocks keeps the per-block set-up cheap.
    hashBits_ = std::clamp(static_cast<int>(std::bit_width(in.size())), 10, 17);
    head_.assign(std::size_t{1} << hashBits_, -1);
    prev_.assign(in.size(), -1);
  }

  void insert(std::size_t pos) {
    if (pos + MinMatch > in_.size()) return;
    std::uint32_t h = hash(pos);
    prev_[pos] = head_[h];
    head_[h] = static_cast<std::int32_t>(pos);
  }

  Match find(std::size_t pos) const {
    Match best;
    const std::size_t maxLen = in_.size() - pos;
    if (maxLen < MinMatch) return best;
    const std::uint8_t* cur = in_.data() + pos;
    int bestGain = 0;
    std::int32_t cand = head_[hash(pos)];
    for (int steps = depth_; cand >= 0 && steps > 0;
         --steps, cand = prev_[static_cast<std::size_t>(cand)]) {
      const std::uint8_t* p = in_.data() + cand;
      // It can only beat the best so far by being longer.
      if (best.len >= MinMatch && p[best.len] != cur[best.len]) continue;
      std::size_t len = 0;
      while (len < maxLen && p[len] == cur[len]) ++len;
      if (len < MinMatch) continue;
      const std::size_t off = pos - static_cast<std::size_t>(cand);
      const int gain = static_cast<int>(len * 9) - matchBits(len, off);
      if (gain > bestGain) {
        bestGain = gain;
        best = {len, off};
        if (len >= niceLen_ || len == maxLen) break;
      }
    }
    return best;
  }

  static int gain(const Match& m) {
    return m.len == 0 ? 0 : static_cast<int>(m.len * 9) - matchBits(m.len, m.off);
  }

 private:
  std::uint32_t hash(std::size_t pos) const {
    std::uint32_t v;
    std::memcpy(&v, in_.data() + pos, 4);
    return (v * 2654435761u) >> (32 - hashBits_);
  }

  std::span<const std::uint8_t> in_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> prev_;
  int depth_ = 16;
  std::size_t niceLen_ = 128;
  int hashBits_ = 16;
};

}  // namespace

std::vector<std::uint8_t> blzCompress(std::span<const std::uint8_t> in, int effort) {
  std::vector<std::uint8_t> out;
  if (in.empty()) return out;
  out.reserve(blzWorstCase(in.size()));
  BitWriter w(out);
  MatchFinder finder(in, effort);
  w.byte(in[0]);
  finder.insert(0);
  const std::size_t n = in.size();
  std::size_t pos = 1;
  Match pending = finder.find(pos);
  while (pos < n) {
    Match m = pending;
    finder.insert(pos);
    if (m.len > 0 && pos + 1 < n) {
      // One step of lazy matching: a clearly better match one byte on is worth a literal.
      Match next = finder.find(pos + 1);
      if (MatchFinder::gain(next) > MatchFinder::gain(m) + 9) {
        w.bit(0);
        w.byte(in[pos]);
        ++pos;
        pending = next;
        continue;
      }
    }
    if (m.len > 0) {
      w.bit(1);
      w.gamma(m.len - 2);
      const std::size_t o = m.off - 1;
      w.gamma((o >> 8) + 2);
      w.byte(static_cast<std::uint8_t>(o & 0xFF));
      for (std::size_t i = 1; i < m.len; ++i) finder.insert(pos + i);
      pos += m.len;
    } else {
      w.bit(0);
      w.byte(in[pos]);
      ++pos;
    }
    if (pos < n) pending = finder.find(pos);
  }
  w.finish();
  return out;
}

}  // namespace tilvora
