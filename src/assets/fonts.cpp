#include "assets/fonts.h"

#include <vector>

#include "assets/asset_buffer.h"
#include "assets/pack_reader.h"
#include "core/data_dirs.h"
#include "core/fatal.h"
#include "core/game.h"

namespace tilvora {

namespace {
constexpr const char* FontEntry = "TitanOne-Regular.ttf";
}

void installGameFont(Game& game) {
  auto pack = PackReader::open(packFolder(game.gameDir, game.dataDir) + DataPackName);
  if (!pack) assetFailed(game, "font");
  AssetBuffer buffer(SoundBufferSize);
  if (!buffer) assetFailed(game, "font");
  auto size = pack->extract(FontEntry, buffer.span());
  if (!size || *size == 0) assetFailed(game, "font");
  // The font is handed over from memory: nothing is written to a shared temporary directory.
  auto bytes = buffer.first(*size);
  if (!game.platform.installFont(std::vector<std::uint8_t>(bytes.begin(), bytes.end())))
    assetFailed(game, "font");
  game.log.asset(FontEntry, true);
}

void createFontSlots(Game& game) {
  struct Slot {
    int slot;
    int points;
  };
  static constexpr Slot slots[] = {{1, 40}, {0, 30}, {3, 33}, {2, 26},
                                   {4, 26}, {5, 50}, {6, 50}, {7, 50}};
  for (const Slot& s : slots) game.platform.createFont(s.slot, s.points);
}

}  // namespace tilvora
