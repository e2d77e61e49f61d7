// pack_writer.h -- writing Tilvora.data entries: the build-time pack tool and the tests use it;
// the game itself only reads packs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pack_reader.h"

namespace tilvora {

// The block size a compression level asks for (levels above 7 all get 1 MB).
std::int64_t blockSizeForLevel(int level);

// The four signature bytes that open a pack.
std::vector<std::uint8_t> packSignatureBytes(PackSignature signature);

// "1zlb" stream: header, then the blocks of blockSize bytes compressed back to back.
std::vector<std::uint8_t> compressStream(std::span<const std::uint8_t> data, std::int64_t blockSize,
                                         int effort);

// One entry (header, name, data). The data is compressed only when that makes it smaller, since
// an entry whose stored size equals its unpacked size is read as stored. Nothing when the name
// is longer than a header can say.
std::optional<std::vector<std::uint8_t>> packEntry(PackSignature signature, std::string_view name,
                                                   std::span<const std::uint8_t> data, int level);

struct PackInput {
  std::string name;
  std::vector<std::uint8_t> data;
};

// A whole pack in memory; entries whose names do not fit a header are left out.
std::vector<std::uint8_t> buildPack(PackSignature signature, const std::vector<PackInput>& files,
                                    int level);

}  // namespace tilvora
