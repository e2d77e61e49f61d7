// Fuzzes the data pack as the picture catalogue reads it through the platform after the screen
// opens, on the fake platform (which decodes only PNG headers). The screen size comes from the
// input's last byte (a byte past the last entry is ignored by the pack reader): a 16:9 screen as
// wide as the pictures are drawn, a 5:4 one that scales them, or a 1366 x 768 one whose class
// borrows the 16:9 pictures. A load that fails must name an asset; one that succeeds must have put
// every picture into its slot at the size its entry, read straight from memory, declares.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "assets/catalogue.h"
#include "core/screen_setup.h"
#include "display/layout.h"
#include "pack_on_fake.h"

namespace {

using namespace tilvora;
using namespace tilvora::fuzz;

constexpr Size Screens[] = {{1920, 1080}, {1280, 1024}, {1366, 768}};

std::set<std::string> failureNames() {
  std::set<std::string> names = {"", manifest::TileFacesLabel};
  for (const manifest::Background& b : manifest::Backgrounds) {
    names.insert(std::string("memory - ") + b.group);
    names.insert(std::string("image - ") + b.group);
  }
  for (const manifest::Entry& e : manifest::entries()) names.insert(e.name);
  return names;
}

Size declaredSize(std::optional<PackReader>& pack, const std::string& name) {
  const auto bytes = directEntry(pack, name, manifest::BufferKind::Picture);
  require(bytes.has_value());
  const auto size = pngSize(*bytes);
  require(size.has_value());
  return *size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::set<std::string> allowed = failureNames();
  const std::span<const std::uint8_t> bytes(data, size);
  std::optional<PackReader> pack = PackReader::fromBytes(bytes);
  const Size screen = Screens[size == 0 ? 0 : data[size - 1] % std::size(Screens)];

  PackOnFake m(bytes);
  const Layout layout = computeLayout(screen.w, screen.h);
  AutoSlots autoSlots;
  std::array<SpriteId, manifest::TileFaceCount> faces{};
  const auto failure = loadSpriteAssets(m.platform, m.platform, m.log, pictureLayoutFor(layout),
                                        autoSlots, faces, PackPath);
  if (!pack) require(failure == std::string());
  if (failure) {
    require(allowed.count(*failure) != 0);
    return 0;
  }

  const auto& sprites = m.platform.sprites;
  for (const manifest::Background& b : manifest::Backgrounds) {
    auto it = sprites.find(b.slot);
    require(it != sprites.end() && it->second.size.w == screen.w);
    if (b.bottomAligned) require(it->second.size.h == screen.h);
  }
  for (const manifest::Picture& p : manifest::SinglePictures) {
    auto it = sprites.find(p.slot);
    require(it != sprites.end() && it->second.size == declaredSize(pack, p.name));
    require(it->second.withAlpha == p.withAlpha);
    for (SpriteId copy : p.copies) {
      auto c = sprites.find(copy);
      require(c != sprites.end() && c->second.copiedFrom == p.slot);
    }
  }
  std::set<SpriteId> distinct;
  for (int face = 1; face <= manifest::TileFaceCount; ++face) {
    const SpriteId id = faces[static_cast<std::size_t>(face - 1)];
    require(distinct.insert(id).second);
    auto it = sprites.find(id);
    require(it != sprites.end() &&
            it->second.size == declaredSize(pack, manifest::tileFaceName(face)));
    require(it->second.zoom == (Size{layout.tileSize, layout.tileSize}));
  }
  return 0;
}
