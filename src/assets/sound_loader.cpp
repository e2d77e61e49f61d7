#include "assets/sound_loader.h"

#include <vector>

#include "assets/asset_buffer.h"
#include "assets/manifest.h"
#include "assets/pack_reader.h"

namespace tilvora {

std::optional<std::string> loadSounds(Files& files, Sounds& sounds, Log& log,
                                      const std::string& packPath) {
  auto pack = PackReader::open(files, packPath);
  if (!pack) return manifest::SoundsLabel;
  // Every entry is read first and the sounds are decoded together (on every core the platform
  // has); the log lines and the first failure come out exactly as one sound after the other.
  std::vector<AssetBuffer> buffers;
  buffers.reserve(std::size(manifest::Sounds));
  std::vector<Sounds::SoundRequest> requests;
  const manifest::Sound* unreadable = nullptr;
  for (const manifest::Sound& s : manifest::Sounds) {
    AssetBuffer& buffer = buffers.emplace_back(manifest::bufferSize(manifest::BufferKind::Sound));
    std::optional<std::size_t> size;
    if (buffer) size = pack->extract(s.name, buffer.span());
    if (!size || *size == 0) {
      unreadable = &s;
      break;
    }
    requests.push_back({s.slot, buffer.first(*size), s.role == manifest::SoundRole::Music,
                        manifest::longestMs(s.role)});
  }
  // An unreadable first sound leaves nothing to decode.
  std::vector<bool> decoded;
  if (!requests.empty()) decoded = sounds.loadSounds(requests);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (i >= decoded.size() || !decoded[i]) return manifest::Sounds[i].name;
    log.asset(manifest::Sounds[i].name, true);
  }
  if (unreadable) return unreadable->name;
  return std::nullopt;
}

}  // namespace tilvora
