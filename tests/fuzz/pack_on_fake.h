// pack_on_fake.h -- for the fuzz targets that read a fuzzed data pack through the fake platform:
// the pack put where the game looks for it, and the same entries read straight from memory to
// check the loaders against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "assets/pack_reader.h"
#include "base/log.h"
#include "fake/fake_platform.h"

namespace tilvora::fuzz {

inline constexpr const char* PackPath = "/game/Tilvora.data";

inline void require(bool holds) {
  if (!holds) __builtin_trap();
}

// A fresh fake with the fuzzed bytes as the data pack and an open log.
struct PackOnFake {
  explicit PackOnFake(std::span<const std::uint8_t> pack) {
    platform.putFile(PackPath, std::string(pack.begin(), pack.end()));
    require(log.open(platform, "/game/fuzz.log"));
  }
  FakePlatform platform;
  Log log;
};

// The entry unpacked by the memory reader, when it fits the game's buffer for it; nothing when it
// cannot be read or comes out empty, as the loaders treat it. (A buffer of exactly the unpacked
// size reads the same as a larger one, and costs far less under the address sanitizer than the
// game's fixed sizes.)
inline std::optional<std::vector<std::uint8_t>> directEntry(std::optional<PackReader>& pack,
                                                            const std::string& name,
                                                            manifest::BufferKind kind) {
  if (!pack) return std::nullopt;
  const PackEntry* entry = pack->find(name);
  if (!entry || entry->unpackedSize <= 0 ||
      static_cast<std::uint64_t>(entry->unpackedSize) > manifest::bufferSize(kind))
    return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry->unpackedSize));
  auto n = pack->extract(*entry, bytes);
  if (!n || *n == 0) return std::nullopt;
  bytes.resize(*n);
  return bytes;
}

}  // namespace tilvora::fuzz
