#include "assets/fonts.h"

#include <vector>

#include "assets/asset_buffer.h"
#include "assets/manifest.h"
#include "assets/pack_reader.h"

namespace tilvora {

namespace {

// A line of text at any size of the game is between half and four times its size in points (at
// the font system's resolution a point is a pixel and a third, and a line a little more than
// that). A font whose own units say otherwise (a units-per-em of 16 draws every caption sixty
// times too large) cannot lay out a single screen.
bool linesInProportion(Pictures& pictures) {
  for (const manifest::FontSize& f : manifest::FontSizes) {
    // The slots are made again, in the same way, when the sprites are loaded.
    if (!pictures.createFont(f.slot, f.points)) return false;
    const i64 line = pictures.measureText(f.slot, "Hg").h;
    if (line * 2 < f.points || line > 4 * i64{f.points}) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> installGameFont(Files& files, Pictures& pictures, Log& log,
                                           const std::string& packPath) {
  const std::string failed = manifest::FontLabel;
  auto pack = PackReader::open(files, packPath);
  if (!pack) return failed;
  AssetBuffer buffer(manifest::bufferSize(manifest::BufferKind::Sound));
  if (!buffer) return failed;
  auto size = pack->extract(manifest::FontEntry, buffer.span());
  if (!size || *size == 0) return failed;
  // The font is handed over from memory: nothing is written to a shared temporary directory.
  auto bytes = buffer.first(*size);
  if (!pictures.installFont(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) return failed;
  for (const char* fallback : manifest::FallbackFontEntries) {
    auto fallbackSize = pack->extract(fallback, buffer.span());
    if (!fallbackSize || *fallbackSize == 0) return failed;
    auto fallbackBytes = buffer.first(*fallbackSize);
    if (!pictures.installFont(std::vector<std::uint8_t>(fallbackBytes.begin(), fallbackBytes.end()),
                              FontUse::Fallback))
      return failed;
  }
  if (!linesInProportion(pictures)) return failed;
  log.asset(manifest::FontEntry, true);
  return std::nullopt;
}

void createFontSlots(Pictures& pictures) {
  for (const manifest::FontSize& f : manifest::FontSizes) pictures.createFont(f.slot, f.points);
}

}  // namespace tilvora
