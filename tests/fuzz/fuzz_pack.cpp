// Fuzzes the data pack: index parsing, extraction of every entry and raw block decoding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "assets/brieflz.h"
#include "assets/pack_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilvora;
  std::span<const std::uint8_t> bytes(data, size);

  if (auto pack = PackReader::fromBytes(bytes)) {
    std::vector<std::uint8_t> small(4096);
    std::vector<std::uint8_t> large;
    std::size_t tried = 0;
    for (const PackEntry& e : pack->entries()) {
      if (++tried > 32) break;
      // Never more than the buffer holds.
      if (auto n = pack->extract(e.name, small); n && *n > small.size()) __builtin_trap();
      // A buffer of exactly the claimed size reaches the decoder for entries that fit it.
      if (e.unpackedSize > 0 && e.unpackedSize <= (1 << 20)) {
        large.assign(static_cast<std::size_t>(e.unpackedSize), 0);
        if (auto n = pack->extract(e, large); n && *n != large.size()) __builtin_trap();
      }
    }
  }

  // The same bytes as one bare block; the first two bytes choose the unpacked size.
  if (size >= 2) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(data[0] | data[1] << 8));
    if (auto used = blzDecompress(bytes.subspan(2), out); used && *used > size - 2)
      __builtin_trap();
  }
  return 0;
}
