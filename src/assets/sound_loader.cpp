#include "assets/asset_buffer.h"
#include "assets/audio.h"
#include "assets/pack_reader.h"
#include "core/fatal.h"
#include "core/game.h"

namespace tilvora {

void loadSounds(Game& game) {
  struct Sound {
    int slot;
    const char* entry;
  };
  static constexpr Sound sounds[] = {
      {0, "music0.ogg"},
      {1, "music1.ogg"},
      {2, "music2.ogg"},
      {3, "music3.ogg"},
      {5, "music_kids_play_loop_01.ogg"},
      {7, "chime_tinkle_wood_bell_positive_04.ogg"},
      {8, "beep_funny_scanning_targeting_02.ogg"},
      {4, "music_kids_play_loop_02.ogg"},
      {6, "ui_menu_popup_02.ogg"},
  };
  auto pack = PackReader::open(game.gameDir + DataPackName);
  if (!pack) assetFailed(game, "music and sfx");
  for (const Sound& s : sounds) {
    AssetBuffer buffer(SoundBufferSize);
    if (!buffer) assetFailed(game, s.entry);
    auto size = pack->extract(s.entry, buffer.span());
    if (!size || *size == 0) assetFailed(game, s.entry);
    if (!game.platform.loadSound(s.slot, buffer.first(*size))) assetFailed(game, s.entry);
    game.log.asset(s.entry, true);
  }
}

}  // namespace tilvora
