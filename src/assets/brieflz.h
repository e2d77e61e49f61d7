// brieflz.h -- our reader and writer of the BriefLZ block format the data pack compresses with:
// bounded decoding of one block, and a hash-chain compressor producing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tilvora {

// Compressed bytes fed to the decoder. Either all of them sit in memory, or a refill function
// tops up a small window, so a block can be decoded from a file without holding the whole of it.
class BlzInput {
 public:
  // Copies as many bytes as fit into the window and returns how many (0 at the end).
  using Refill = std::function<std::size_t(std::span<std::uint8_t>)>;

  explicit BlzInput(std::span<const std::uint8_t> bytes);
  BlzInput(Refill refill, std::span<std::uint8_t> window);

  std::size_t consumed() const { return base_ + static_cast<std::size_t>(pos_ - start_); }

 private:
  friend bool blzDecodeBlock(BlzInput& in, std::span<std::uint8_t> out);
  bool refill();

  // The decoder works on its own copies of pos_ and end_ and hands them back around a refill:
  // output bytes may alias anything, so members would be reloaded after every store.
  const std::uint8_t* start_ = nullptr;
  const std::uint8_t* pos_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::size_t base_ = 0;  // bytes consumed from earlier windows
  Refill refill_;
  std::span<std::uint8_t> window_;
};

// Decodes one block into exactly out.size() bytes. False when the input ends early, a value is
// absurd or a match reaches before the start of the output; nothing outside `out` is touched.
[[nodiscard]] bool blzDecodeBlock(BlzInput& in, std::span<std::uint8_t> out);

// One block from memory; returns the number of compressed bytes the block took.
[[nodiscard]] std::optional<std::size_t> blzDecompress(std::span<const std::uint8_t> in,
                                                       std::span<std::uint8_t> out);

// The largest a block of n bytes can grow to (all literals plus tag words).
constexpr std::size_t blzWorstCase(std::size_t n) { return n + n / 8 + 64; }

// Compresses one block. effort 0..9 trades speed for ratio (how far the match search looks).
std::vector<std::uint8_t> blzCompress(std::span<const std::uint8_t> in, int effort = 6);

}  // namespace tilvora
