// Fuzzes the data pack as start-up reads the game font, its fallbacks and the nine sounds through
// the platform, on the fake platform (which takes any font bytes and decodes a sound when it
// starts with "OggS").
// The outcome is checked against the same entries unpacked straight from the bytes in memory: the
// fonts' bytes, and the name reported for the first sound that cannot be read or decoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/fonts.h"
#include "assets/sound_loader.h"
#include "pack_on_fake.h"

namespace {

using namespace tilvora;
using namespace tilvora::fuzz;

void checkFont(std::span<const std::uint8_t> data, std::optional<PackReader>& pack) {
  PackOnFake m(data);
  const auto failure = installGameFont(m.platform, m.platform, m.log, PackPath);
  const auto expected = directEntry(pack, manifest::FontEntry, manifest::BufferKind::Sound);
  // The font loads only with every one of its fallbacks, each handed over as it is packed.
  std::vector<std::vector<std::uint8_t>> fallbacks;
  for (const char* name : manifest::FallbackFontEntries)
    if (auto bytes = directEntry(pack, name, manifest::BufferKind::Sound))
      fallbacks.push_back(*bytes);
  const bool complete = expected && fallbacks.size() == std::size(manifest::FallbackFontEntries);
  if (failure) {
    require(*failure == manifest::FontLabel && !complete);
  } else {
    require(complete && m.platform.fontBytes == *expected && m.platform.fallbackFonts == fallbacks);
  }
}

void checkSounds(std::span<const std::uint8_t> data, std::optional<PackReader>& pack) {
  PackOnFake m(data);
  const auto failure = loadSounds(m.platform, m.platform, m.log, PackPath);
  // The first sound, in load order, that cannot be read or does not decode is the one reported.
  std::optional<std::string> expected;
  if (!pack) expected = manifest::SoundsLabel;
  for (const manifest::Sound& s : manifest::Sounds) {
    if (expected) break;
    const auto bytes = directEntry(pack, s.name, manifest::BufferKind::Sound);
    if (!bytes || bytes->size() < 4 || std::string(bytes->begin(), bytes->begin() + 4) != "OggS")
      expected = s.name;
  }
  require(failure == expected);
  if (!failure) {
    for (const manifest::Sound& s : manifest::Sounds) require(m.platform.soundsLoaded[s.slot]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::optional<PackReader> pack = PackReader::fromBytes(bytes);
  checkFont(bytes, pack);
  checkSounds(bytes, pack);
  return 0;
}
