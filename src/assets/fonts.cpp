#include "assets/fonts.h"

#include <vector>

#include "assets/asset_buffer.h"
#include "assets/manifest.h"
#include "assets/pack_reader.h"

namespace tilvora {

std::optional<std::string> installGameFont(Platform& platform, Log& log,
                                           const std::string& packPath) {
  const std::string failed = manifest::FontLabel;
  auto pack = PackReader::open(platform, packPath);
  if (!pack) return failed;
  AssetBuffer buffer(manifest::bufferSize(manifest::BufferKind::Sound));
  if (!buffer) return failed;
  auto size = pack->extract(manifest::FontEntry, buffer.span());
  if (!size || *size == 0) return failed;
  // The font is handed over from memory: nothing is written to a shared temporary directory.
  auto bytes = buffer.first(*size);
  if (!platform.installFont(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) return failed;
  log.asset(manifest::FontEntry, true);
  return std::nullopt;
}

void createFontSlots(Platform& platform) {
  for (const manifest::FontSize& f : manifest::FontSizes) platform.createFont(f.slot, f.points);
}

}  // namespace tilvora
