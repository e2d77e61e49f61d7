#include <vector>

#include "assets/asset_buffer.h"
#include "assets/audio.h"
#include "assets/pack_reader.h"
#include "core/data_dirs.h"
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
  auto pack = PackReader::open(packFolder(game.gameDir, game.dataDir) + DataPackName);
  if (!pack) assetFailed(game, "music and sfx");
  // Every entry is read first and the sounds are decoded together (on every core the platform
  // has); the log lines and the first failure come out exactly as one sound after the other.
  std::vector<AssetBuffer> buffers;
  buffers.reserve(std::size(sounds));
  std::vector<Platform::SoundRequest> requests;
  const Sound* unreadable = nullptr;
  for (const Sound& s : sounds) {
    AssetBuffer& buffer = buffers.emplace_back(SoundBufferSize);
    std::optional<std::size_t> size;
    if (buffer) size = pack->extract(s.entry, buffer.span());
    if (!size || *size == 0) {
      unreadable = &s;
      break;
    }
    requests.push_back({s.slot, buffer.first(*size)});
  }
  const std::vector<bool> decoded = game.platform.loadSounds(requests);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (!decoded[i]) assetFailed(game, sounds[i].entry);
    game.log.asset(sounds[i].entry, true);
  }
  if (unreadable) assetFailed(game, unreadable->entry);
}

}  // namespace tilvora
