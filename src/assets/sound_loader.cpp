#include "assets/sound_loader.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/asset_buffer.h"
#include "assets/manifest.h"
#include "assets/pack_reader.h"

namespace tilvora {

namespace {

// All the sounds' buffers are held at once: each takes only what its entry says it unpacks to,
// within the sound buffer's size, so that the nine of them do not take 140 MB of the address
// space. An entry that says more, less than nothing or nothing at all fails to extract into it
// exactly as it would into a whole sound buffer.
std::size_t bufferFor(const PackReader& pack, std::string_view name) {
  const std::size_t whole = manifest::bufferSize(manifest::BufferKind::Sound);
  const PackEntry* entry = pack.find(name);
  if (!entry || entry->unpackedSize < 0) return 0;
  const auto unpacked = static_cast<std::uint64_t>(entry->unpackedSize);
  return unpacked > whole ? whole : static_cast<std::size_t>(unpacked);
}

}  // namespace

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
    AssetBuffer& buffer = buffers.emplace_back(bufferFor(*pack, s.name));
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
