// sdl_audio.cpp -- sound slots decoded whole into mixer chunks, played on the mixer's channels
// and addressed by (slot, channel) the way the game asks for them.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/sdl_platform.h"

namespace tilvora {

namespace {

// 0..100 on the game's linear scale to the mixer's 0..128.
int mixerVolume(int volume) { return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100; }

// An Ogg Vorbis stream read from memory by vorbisfile.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  const std::size_t n = std::min(size * count, m->bytes.size() - m->at);
  std::memcpy(out, m->bytes.data() + m->at, n);
  m->at += n;
  return size ? n / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryStream*>(source);
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                : static_cast<ogg_int64_t>(m->bytes.size());
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
  m->at = static_cast<std::size_t>(to);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

// Samples of a 44100 Hz stereo stream as 16-bit little-endian frames, in a buffer the mixer may
// free; nothing when the stream is damaged or of another format (the mixer then converts it).
struct Decoded {
  Uint8* samples = nullptr;
  Uint32 length = 0;
};

Decoded decodeOgg(std::span<const std::uint8_t> bytes) {
  MemoryStream stream{bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return {};
  Decoded out;
  const vorbis_info* info = ov_info(&file, -1);
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  if (info && info->rate == 44100 && info->channels == 2 && frames > 0 && frames < (1 << 27)) {
    const auto length = static_cast<Uint32>(frames * 4);
    auto* samples = static_cast<Uint8*>(SDL_malloc(length));
    Uint32 done = 0;
    int section = 0;
    while (samples && done < length) {
      const long n =
          ov_read(&file, reinterpret_cast<char*>(samples + done),
                  static_cast<int>(std::min<Uint32>(length - done, 1 << 16)), 0, 2, 1, &section);
      if (n <= 0) break;
      done += static_cast<Uint32>(n);
    }
    if (samples && done == length) {
      out = {samples, length};
    } else {
      SDL_free(samples);
    }
  }
  ov_clear(&file);
  return out;
}

}  // namespace

std::vector<bool> SdlPlatform::loadSounds(std::span<const SoundRequest> requests) {
  if (requests.empty()) return {};
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!audioOpen_ || !Mix_QuerySpec(&rate, &format, &channels) || rate != 44100 ||
      format != AUDIO_S16LSB || channels != 2) {
    return Platform::loadSounds(requests);
  }
  // Decoding is the long part of start-up: the streams are decoded on every core at once, each
  // into its own buffer, and handed to the mixer in order afterwards.
  std::vector<Decoded> decoded(requests.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < requests.size(); i = next++)
      decoded[i] = decodeOgg(requests[i].ogg);
  };
  // This thread decodes too: the helpers make up the rest of the cores, never more threads
  // than there are streams.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(cores, requests.size()) - 1;
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running share the work
    }
  }
  work();
  for (std::thread& t : threads) t.join();

  std::vector<bool> results;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (!decoded[i].samples) {
      results.push_back(loadSound(requests[i].slot, requests[i].ogg));
      continue;
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
      SDL_free(decoded[i].samples);
      results.push_back(false);
      continue;
    }
    // allocated = 1: Mix_FreeChunk frees the samples too.
    *chunk = Mix_Chunk{1, decoded[i].samples, decoded[i].length, MIX_MAX_VOLUME};
    sounds_[requests[i].slot] = sdl::ChunkPtr(chunk);
    results.push_back(true);
  }
  return results;
}

bool SdlPlatform::loadSound(int slot, std::span<const std::uint8_t> ogg) {
  if (!audioOpen_ || ogg.empty() || ogg.size() > static_cast<std::size_t>(INT32_MAX)) {
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size()));
  if (!rw) return false;
  // The reader is closed here: the mixer forgets to when a damaged Ogg stream fails to decode.
  sdl::ChunkPtr chunk(Mix_LoadWAV_RW(rw, 0));
  SDL_RWclose(rw);
  if (!chunk) return false;
  // Volume lives on the channels only, so that a chunk never scales it a second time.
  Mix_VolumeChunk(chunk.get(), MIX_MAX_VOLUME);
  // Replacing a slot halts its channels (the mixer does so when a chunk is freed).
  sounds_[slot] = std::move(chunk);
  return true;
}

int SdlPlatform::playSound(int slot, bool loop, int volume) {
  auto it = sounds_.find(slot);
  if (!audioOpen_ || it == sounds_.end()) return 0;
  // Choose the free channel here rather than letting the mixer pick, so that its volume is set
  // before the first sample is mixed.
  for (int ch = 0; ch < MixChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    Mix_Volume(ch, mixerVolume(volume));
    if (Mix_PlayChannel(ch, it->second.get(), loop ? -1 : 0) != ch) return 0;
    channelSlot_[ch] = slot;
    return ch + 1;
  }
  return 0;
}

int SdlPlatform::channelOf(int slot, int channel) {
  if (!audioOpen_ || channel < 0 || channel > MixChannels) return -1;
  if (channel == 0) {
    for (int ch = 0; ch < MixChannels; ++ch) {
      if (channelSlot_[ch] == slot && Mix_Playing(ch)) return ch;
    }
    return -1;
  }
  int ch = channel - 1;
  return channelSlot_[ch] == slot ? ch : -1;
}

SoundStatus SdlPlatform::soundStatus(int slot, int channel) {
  int ch = channelOf(slot, channel);
  if (ch < 0 || !Mix_Playing(ch)) return SoundStatus::Stopped;
  return Mix_Paused(ch) ? SoundStatus::Paused : SoundStatus::Playing;
}

void SdlPlatform::pauseSound(int slot, int channel) {
  int ch = channelOf(slot, channel);
  if (ch >= 0 && Mix_Playing(ch)) Mix_Pause(ch);
}

void SdlPlatform::resumeSound(int slot, int channel) {
  int ch = channelOf(slot, channel);
  if (ch >= 0 && Mix_Playing(ch)) Mix_Resume(ch);
}

void SdlPlatform::stopSound(int slot, int channel) {
  if (!audioOpen_) return;
  if (channel == 0) {
    for (int ch = 0; ch < MixChannels; ++ch) {
      if (channelSlot_[ch] == slot) Mix_HaltChannel(ch);
    }
    return;
  }
  int ch = channelOf(slot, channel);
  if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlPlatform::setVolumeAll(int volume) {
  // Later plays bring their own volume; this reaches the channels that play now.
  if (audioOpen_) Mix_Volume(-1, mixerVolume(volume));
}

}  // namespace tilvora
