// sdl_audio.cpp -- effects decoded whole into mixer chunks and played on the mixer's channels,
// music tracks streamed from their encoded bytes on the mixer's one music stream, both addressed
// by (slot, channel) the way the game asks for them.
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
  bool whole = false;  // the stream decoded to its end (samples kept or not)
};

// What a decode keeps: the samples, or nothing but the answer whether the stream decodes whole
// (a music track is tried this way and then streamed; a small window takes the samples in turn).
enum class Keep { Samples, Nothing };

Decoded decodeOgg(std::span<const std::uint8_t> bytes, Keep keep) {
  MemoryStream stream{bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return {};
  Decoded out;
  const vorbis_info* info = ov_info(&file, -1);
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  if (info && info->rate == 44100 && info->channels == 2 && frames > 0 && frames < (1 << 27)) {
    constexpr Uint32 Step = 1 << 16;
    const auto length = static_cast<Uint32>(frames * 4);
    std::vector<Uint8> window(keep == Keep::Nothing ? Step : 0);
    auto* samples = keep == Keep::Samples ? static_cast<Uint8*>(SDL_malloc(length)) : nullptr;
    const bool room = keep == Keep::Nothing || samples;
    Uint32 done = 0;
    int section = 0;
    while (room && done < length) {
      Uint8* into = samples ? samples + done : window.data();
      const long n = ov_read(&file, reinterpret_cast<char*>(into),
                             static_cast<int>(std::min(length - done, Step)), 0, 2, 1, &section);
      if (n <= 0) break;
      done += static_cast<Uint32>(n);
    }
    if (room && done == length) {
      out = {samples, samples ? length : 0, true};
    } else {
      SDL_free(samples);
    }
  }
  ov_clear(&file);
  return out;
}

// The samples as a mixer chunk that owns them; nothing when there are none.
sdl::ChunkPtr chunkOf(Decoded decoded) {
  if (!decoded.samples) return nullptr;
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!chunk) {
    SDL_free(decoded.samples);
    return nullptr;
  }
  // allocated = 1: Mix_FreeChunk frees the samples too.
  *chunk = Mix_Chunk{1, decoded.samples, decoded.length, MIX_MAX_VOLUME};
  return sdl::ChunkPtr(chunk);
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
  // into its own buffer (a music track only to see that it decodes to its end), and handed to the
  // mixer in order afterwards.
  std::vector<Decoded> decoded(requests.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < requests.size(); i = next++)
      decoded[i] = decodeOgg(requests[i].ogg, requests[i].music ? Keep::Nothing : Keep::Samples);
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
    const SoundRequest& r = requests[i];
    if (!decoded[i].whole) {
      // What vorbisfile does not take whole the mixer may still decode, as it always could.
      results.push_back(loadSound(r.slot, r.ogg));
    } else if (r.music) {
      results.push_back(openMusic(r.slot, r.ogg) ||
                        keepChunk(r.slot, chunkOf(decodeOgg(r.ogg, Keep::Samples))));
    } else {
      results.push_back(keepChunk(r.slot, chunkOf(decoded[i])));
    }
  }
  return results;
}

bool SdlPlatform::keepChunk(int slot, sdl::ChunkPtr chunk) {
  if (!chunk) return false;
  // Volume lives on the channels only, so that a chunk never scales it a second time.
  Mix_VolumeChunk(chunk.get(), MIX_MAX_VOLUME);
  // Replacing a slot halts its channels (the mixer does so when a chunk is freed).
  forgetSlot(slot);
  sounds_[slot] = std::move(chunk);
  return true;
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
  return keepChunk(slot, std::move(chunk));
}

// A track opens only when it would have decoded whole, so that a damaged one fails here, at
// start-up, and not later while it plays.
bool SdlPlatform::loadMusic(int slot, std::span<const std::uint8_t> ogg) {
  if (!audioOpen_ || ogg.empty() || ogg.size() > static_cast<std::size_t>(INT32_MAX)) {
    return false;
  }
  if (!decodeOgg(ogg, Keep::Nothing).whole) return loadSound(slot, ogg);
  return openMusic(slot, ogg) || keepChunk(slot, chunkOf(decodeOgg(ogg, Keep::Samples)));
}

bool SdlPlatform::openMusic(int slot, std::span<const std::uint8_t> ogg) {
  auto track = std::make_unique<MusicTrack>();
  track->bytes.assign(ogg.begin(), ogg.end());
  track->reader.reset(
      SDL_RWFromConstMem(track->bytes.data(), static_cast<int>(track->bytes.size())));
  if (!track->reader) return false;
  track->music.reset(Mix_LoadMUS_RW(track->reader.get(), 0));
  if (!track->music) return false;
  forgetSlot(slot);
  music_[slot] = std::move(track);
  return true;
}

void SdlPlatform::forgetSlot(int slot) {
  if (musicSlot_ == slot) {
    Mix_HaltMusic();
    musicSlot_ = -1;
  }
  music_.erase(slot);
  sounds_.erase(slot);
}

int SdlPlatform::playSound(int slot, bool loop, int volume) {
  if (!audioOpen_) return 0;
  if (auto track = music_.find(slot); track != music_.end()) {
    // The stream's volume is set first, so that the first samples already have it.
    Mix_VolumeMusic(mixerVolume(volume));
    musicSlot_ = -1;  // whatever played on the stream stops here
    if (Mix_PlayMusic(track->second->music.get(), loop ? -1 : 1) != 0) return 0;
    musicSlot_ = slot;
    return MusicChannel;
  }
  auto it = sounds_.find(slot);
  if (it == sounds_.end()) return 0;
  // Choose the free channel here rather than letting the mixer pick, so that its volume is set
  // before the first sample is mixed.
  for (int ch = 0; ch < MixChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    Mix_Volume(ch, mixerVolume(volume));
    if (Mix_PlayChannel(ch, it->second.get(), loop ? -1 : 0) != ch) return 0;
    channelSlot_[static_cast<std::size_t>(ch)] = slot;
    return ch + 1;
  }
  return 0;
}

bool SdlPlatform::onMusicStream(int slot, int channel) {
  return audioOpen_ && musicSlot_ == slot && (channel == 0 || channel == MusicChannel) &&
         Mix_PlayingMusic();
}

int SdlPlatform::channelOf(int slot, int channel) {
  if (!audioOpen_ || channel < 0 || channel > MixChannels) return -1;
  if (channel == 0) {
    for (int ch = 0; ch < MixChannels; ++ch) {
      if (channelSlot_[static_cast<std::size_t>(ch)] == slot && Mix_Playing(ch)) return ch;
    }
    return -1;
  }
  int ch = channel - 1;
  return channelSlot_[static_cast<std::size_t>(ch)] == slot ? ch : -1;
}

SoundStatus SdlPlatform::soundStatus(int slot, int channel) {
  if (onMusicStream(slot, channel))
    return Mix_PausedMusic() ? SoundStatus::Paused : SoundStatus::Playing;
  int ch = channelOf(slot, channel);
  if (ch < 0 || !Mix_Playing(ch)) return SoundStatus::Stopped;
  return Mix_Paused(ch) ? SoundStatus::Paused : SoundStatus::Playing;
}

void SdlPlatform::pauseSound(int slot, int channel) {
  if (onMusicStream(slot, channel)) {
    Mix_PauseMusic();
    return;
  }
  int ch = channelOf(slot, channel);
  if (ch >= 0 && Mix_Playing(ch)) Mix_Pause(ch);
}

void SdlPlatform::resumeSound(int slot, int channel) {
  if (onMusicStream(slot, channel)) {
    Mix_ResumeMusic();
    return;
  }
  int ch = channelOf(slot, channel);
  if (ch >= 0 && Mix_Playing(ch)) Mix_Resume(ch);
}

void SdlPlatform::stopSound(int slot, int channel) {
  if (!audioOpen_) return;
  if (musicSlot_ == slot && (channel == 0 || channel == MusicChannel)) {
    Mix_HaltMusic();
    musicSlot_ = -1;
  }
  if (channel == 0) {
    for (int ch = 0; ch < MixChannels; ++ch) {
      if (channelSlot_[static_cast<std::size_t>(ch)] == slot) Mix_HaltChannel(ch);
    }
    return;
  }
  int ch = channelOf(slot, channel);
  if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlPlatform::setVolumeAll(int volume) {
  // Later plays bring their own volume; this reaches the channels and the music that play now.
  if (!audioOpen_) return;
  Mix_Volume(-1, mixerVolume(volume));
  Mix_VolumeMusic(mixerVolume(volume));
}

}  // namespace tilvora
