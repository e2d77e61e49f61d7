/*
 * Builds a pack in memory: buildPack puts down the four signature bytes, then appends what
 * packEntry returns for each input, in order. packEntry runs the data through compressStream,
 * picks the smaller form and sets a little-endian header and the name before it. The signature
 * also decides the header's length, so buildPack hands the same one to both steps.
 */
#include "assets/pack_writer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "assets/brieflz.h"

namespace tilvora {

namespace {

// Lowest byte first on any host: 8192 comes out as 00 20 and six zero bytes.
void put64(std::vector<std::uint8_t>& out, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

}  // namespace

std::int64_t blockSizeForLevel(int level) {
  static constexpr std::array<std::int64_t, 8> sizes = {8192,   32768,  65536,  98304,
                                                        131072, 262144, 524288, 786432};
  if (level < 0) level = 0;
  if (level > 7) return 1048576;
  return sizes[static_cast<std::size_t>(level)];
}

std::vector<std::uint8_t> packSignatureBytes(PackSignature signature) {
  const char* s = signature == PackSignature::Long ? "1zlp" : "2zlp";
  return {s, s + 4};
}

std::vector<std::uint8_t> compressStream(std::span<const std::uint8_t> data, std::int64_t blockSize,
                                         int effort) {
  std::vector<std::uint8_t> out = {'1', 'z', 'l', 'b', 0, 0, 0, 0};
  put64(out, static_cast<std::int64_t>(data.size()));
  put64(out, blockSize);
  // At least 1, or the loop would never advance. With 8192, an input of 20000 bytes makes blocks
  // of 8192, 8192 and 3616.
  const auto step = static_cast<std::size_t>(std::max<std::int64_t>(blockSize, 1));
  for (std::size_t done = 0; done < data.size(); done += step) {
    auto block = blzCompress(data.subspan(done, std::min(step, data.size() - done)), effort);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> packEntry(PackSignature signature, std::string_view name,
                                                   std::span<const std::uint8_t> data, int level) {
  if (name.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
    return std::nullopt;
  // Declared outside the branch because stored may view it until the bytes are copied into out.
  std::vector<std::uint8_t> stream;
  if (!data.empty())
    stream = compressStream(data, blockSizeForLevel(level), std::clamp(level, 0, 9));
  // The stream's own 24 header bytes count here, and a tie is stored raw.
  const bool compressed = !data.empty() && stream.size() < data.size();
  std::span<const std::uint8_t> stored = compressed ? std::span<const std::uint8_t>(stream) : data;

  std::vector<std::uint8_t> out;
  out.reserve(LongHeaderSize + name.size() + stored.size());
  put64(out, static_cast<std::int64_t>(data.size()));
  put64(out, static_cast<std::int64_t>(stored.size()));
  // Low byte first: a name of 300 bytes gives 2C 01. The length check above keeps it within two
  // bytes.
  out.push_back(static_cast<std::uint8_t>(name.size() & 0xFF));
  out.push_back(static_cast<std::uint8_t>(name.size() >> 8));
  // The header is 18 bytes up to here; the zeros bring the long form to 24.
  if (signature == PackSignature::Long) out.insert(out.end(), 6, 0);
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), stored.begin(), stored.end());
  return out;
}

std::vector<std::uint8_t> buildPack(PackSignature signature, const std::vector<PackInput>& files,
                                    int level) {
  std::vector<std::uint8_t> pack = packSignatureBytes(signature);
  for (const PackInput& f : files) {
    if (auto entry = packEntry(signature, f.name, f.data, level))
      pack.insert(pack.end(), entry->begin(), entry->end());
  }
  return pack;
}

}  // namespace tilvora
