// sdl_sounds.cpp -- effects decoded whole into mixer chunks and played on the mixer's channels,
// music tracks streamed from their encoded bytes on the mixer's one music stream, both addressed
// by (slot, channel) the way the game asks for them.
#include "platform/sdl_sounds.h"

#include <alsa/error.h>
#include <dlfcn.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/sdl_address_space.h"
#include "platform/sdl_helper_threads.h"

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

// Whatever a stream says of itself, no sound is held decoded in more than this...
constexpr std::int64_t MostDecodedBytes = std::int64_t{64} << 20;
// ...and a track, which the mixer decodes as it plays, is tried this many frames at its start and
// at its end: enough to find a stream that does not decode, never the wait of a whole decode.
constexpr std::int64_t TriedFrames = std::int64_t{1} << 15;

// The shape of a stream as its headers give it, before a sample is decoded.
struct Shape {
  std::int64_t rate = 0;
  int channels = 0;
  std::int64_t frames = 0;
};

// The mixer's output: what a decoded sound is held in.
struct Output {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  std::int64_t frameBytes() const {
    return std::int64_t{channels} * (SDL_AUDIO_BITSIZE(format) / 8);
  }
};

// Frames of a shape at the output's rate, and the bytes they take there, in 64 bits; nothing
// when more than a sound may hold.
std::optional<std::int64_t> outputBytes(const Shape& s, const Output& out) {
  if (s.frames <= 0 || s.frames > MostDecodedBytes || s.rate <= 0) return std::nullopt;
  const std::int64_t frames = (s.frames * out.rate + s.rate - 1) / s.rate;
  const std::int64_t bytes = frames * out.frameBytes();
  if (bytes <= 0 || bytes > MostDecodedBytes) return std::nullopt;
  return bytes;
}

// Within the longest length the caller allows (0: any).
bool withinLength(const Shape& s, std::int64_t longestMs) {
  return longestMs <= 0 || s.frames <= longestMs * s.rate / 1000;
}

bool isOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// An Ogg Vorbis stream read by vorbisfile straight from the bytes in memory.
class OggStream {
 public:
  explicit OggStream(std::span<const std::uint8_t> bytes) : memory_{bytes} {
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    open_ = ov_open_callbacks(&memory_, &file_, nullptr, 0, callbacks) == 0;
  }
  ~OggStream() {
    if (open_) ov_clear(&file_);
  }
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Rate, channels and length from the headers and the last page; nothing unless every part of
  // the stream has the same format and the whole says how long it is.
  std::optional<Shape> shape() {
    if (!open_) return std::nullopt;
    const long links = ov_streams(&file_);
    const vorbis_info* first = ov_info(&file_, 0);
    if (links < 1 || !first || first->channels < 1 || first->channels > 8 || first->rate < 1000 ||
        first->rate > 384000) {
      return std::nullopt;
    }
    for (long i = 1; i < links; ++i) {
      const vorbis_info* info = ov_info(&file_, static_cast<int>(i));
      if (!info || info->rate != first->rate || info->channels != first->channels)
        return std::nullopt;
    }
    const ogg_int64_t frames = ov_pcm_total(&file_, -1);
    if (frames <= 0) return std::nullopt;
    return Shape{first->rate, first->channels, frames};
  }

  // Exactly `bytes` bytes of 16-bit little-endian samples into out, or false.
  bool read(Uint8* out, std::int64_t bytes) {
    constexpr std::int64_t Step = 1 << 16;
    std::int64_t done = 0;
    int section = 0;
    while (done < bytes) {
      const long n = ov_read(&file_, reinterpret_cast<char*>(out + done),
                             static_cast<int>(std::min(bytes - done, Step)), 0, 2, 1, &section);
      if (n <= 0) return false;
      done += n;
    }
    return true;
  }

  bool seekFrame(std::int64_t frame) { return ov_pcm_seek(&file_, frame) == 0; }

 private:
  MemoryStream memory_;
  OggVorbis_File file_;
  bool open_ = false;
};

// A sound decoded whole into the output's format, in a buffer the mixer may free.
struct Decoded {
  Uint8* samples = nullptr;
  Uint32 length = 0;
};

// What a sound came to before it reaches the mixer.
struct Prepared {
  bool ok = false;    // it may be loaded
  Decoded decoded;    // an effect's samples (an Ogg stream decoded whole)
  bool wave = false;  // a WAV file the mixer decodes itself
};

// Converts whole 16-bit samples of a shape into the output's format; nothing when it cannot.
Decoded convert(std::vector<Uint8>& native, const Shape& s, const Output& out,
                std::int64_t expected) {
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(s.channels), static_cast<int>(s.rate),
                         out.format, static_cast<Uint8>(out.channels), out.rate);
  if (!stream) return {};
  Decoded result;
  if (SDL_AudioStreamPut(stream, native.data(), static_cast<int>(native.size())) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    std::vector<Uint8>().swap(native);  // the samples in their own format are done with
    const std::int64_t available = SDL_AudioStreamAvailable(stream);
    // The converter's rounding may add a few frames to what was reckoned, never more.
    if (available > 0 && available <= expected + 4096) {
      auto* samples = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(available)));
      if (samples && SDL_AudioStreamGet(stream, samples, static_cast<int>(available)) ==
                         static_cast<int>(available)) {
        result = {samples, static_cast<Uint32>(available)};
      } else {
        SDL_free(samples);
      }
    }
  }
  SDL_FreeAudioStream(stream);
  return result;
}

// An Ogg Vorbis stream decoded whole: its size is reckoned from its headers first, and one that
// is too long for its role or would take more than a sound may hold is refused before decoding.
Decoded decodeWhole(std::span<const std::uint8_t> bytes, std::int64_t longestMs,
                    const Output& out) {
  OggStream ogg(bytes);
  const std::optional<Shape> s = ogg.shape();
  if (!s || !withinLength(*s, longestMs)) return {};
  const std::optional<std::int64_t> held = outputBytes(*s, out);
  const std::int64_t nativeBytes = s->frames * s->channels * 2;
  if (!held || nativeBytes > MostDecodedBytes) return {};
  if (s->rate == out.rate && s->channels == out.channels && out.format == AUDIO_S16LSB) {
    auto* samples = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(*held)));
    if (!samples || !ogg.read(samples, *held)) {
      SDL_free(samples);
      return {};
    }
    return {samples, static_cast<Uint32>(*held)};
  }
  std::vector<Uint8> native(static_cast<std::size_t>(nativeBytes));
  if (!ogg.read(native.data(), nativeBytes)) return {};
  return convert(native, *s, out, *held);
}

// A track is streamed while it plays: it is tried at its start and at its end, the only decoding
// it costs at start-up.
bool trackDecodes(std::span<const std::uint8_t> bytes, std::int64_t longestMs) {
  OggStream ogg(bytes);
  const std::optional<Shape> s = ogg.shape();
  if (!s || !withinLength(*s, longestMs)) return false;
  const std::int64_t frames = std::min(s->frames, TriedFrames);
  std::vector<Uint8> window(static_cast<std::size_t>(frames * s->channels * 2));
  const auto windowBytes = static_cast<std::int64_t>(window.size());
  if (!ogg.read(window.data(), windowBytes)) return false;
  if (s->frames <= frames) return true;
  return ogg.seekFrame(s->frames - frames) && ogg.read(window.data(), windowBytes);
}

std::uint32_t littleEndian(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// A WAV file of plain samples, as its header gives it; nothing for anything else.
std::optional<Shape> waveShape(std::span<const std::uint8_t> b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  std::optional<Shape> format;
  std::uint32_t blockBytes = 0;
  std::optional<std::size_t> dataBytes;
  for (std::size_t at = 12; at + 8 <= b.size() && !(format && dataBytes);) {
    const std::uint8_t* chunk = b.data() + at;
    const std::size_t size = littleEndian(chunk + 4, 4);
    at += 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && at + 16 <= b.size()) {
      const std::uint32_t tag = littleEndian(chunk + 8, 2), channels = littleEndian(chunk + 10, 2),
                          rate = littleEndian(chunk + 12, 4), bits = littleEndian(chunk + 22, 2);
      blockBytes = littleEndian(chunk + 20, 2);
      const bool plain = tag == 1 && channels >= 1 && channels <= 8 && rate >= 8000 &&
                         rate <= 192000 && (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
                         blockBytes == channels * bits / 8;
      if (!plain) return std::nullopt;
      format = Shape{rate, static_cast<int>(channels), 0};
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      dataBytes = std::min(size, b.size() - at);
    }
    at += size + (size & 1);
  }
  if (!format || !dataBytes) return std::nullopt;
  format->frames = static_cast<std::int64_t>(*dataBytes / blockBytes);
  return format;
}

// What the decoder of a stream takes: its tables come from the stream's setup header, which lies
// in the stream's bytes (ours take about 150 KB each).
std::int64_t decoderBytes(std::span<const std::uint8_t> bytes) {
  return (std::int64_t{2} << 20) + 2 * static_cast<std::int64_t>(bytes.size());
}

// What preparing a sound holds at its most while it runs, and what an effect keeps afterwards
// (its decoded samples), from the stream's headers: the decoder itself does not check its
// allocations, so under an address-space limit a decode starts only where this fits. The headers
// are read by the decoder too, so they are only read when there is room for it.
struct Cost {
  std::int64_t running = 0;
  std::int64_t kept = 0;
};

Cost costOf(std::span<const std::uint8_t> bytes, bool music, std::int64_t longestMs,
            const Output& out) {
  const std::int64_t decoder = decoderBytes(bytes);
  if (!isOgg(bytes)) return {decoder, 0};
  requireRoomFor(decoder);
  OggStream ogg(bytes);
  const std::optional<Shape> s = ogg.shape();
  if (!s || !withinLength(*s, longestMs)) return {decoder, 0};
  if (music) return {decoder + std::min(s->frames, TriedFrames) * s->channels * 2, 0};
  const std::int64_t held = outputBytes(*s, out).value_or(0);
  const std::int64_t native = s->frames * s->channels * 2;
  if (held == 0 || native > MostDecodedBytes) return {decoder, 0};
  return {decoder + held + native, held};
}

// What a sound needs before the mixer gets it: an effect is decoded here, a track only tried.
Prepared prepare(std::span<const std::uint8_t> bytes, bool music, std::int64_t longestMs,
                 const Output& out) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {};
  if (!isOgg(bytes)) {
    // WAV files the mixer decodes itself, once their header shows what that takes.
    const std::optional<Shape> s = waveShape(bytes);
    const bool fits = s && withinLength(*s, longestMs) && outputBytes(*s, out);
    return {fits, {}, fits};
  }
  if (music) return {trackDecodes(bytes, longestMs), {}, false};
  Decoded decoded = decodeWhole(bytes, longestMs, out);
  return {decoded.samples != nullptr, decoded, false};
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

// A WAV file decoded by the mixer (its header has shown what that takes).
sdl::ChunkPtr mixerDecoded(std::span<const std::uint8_t> wave) {
  SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  if (!rw) return nullptr;
  // The reader is closed here: the mixer forgets to when a damaged stream fails to decode.
  sdl::ChunkPtr chunk(Mix_LoadWAV_RW(rw, 0));
  SDL_RWclose(rw);
  return chunk;
}

std::optional<Output> mixerOutput(bool audioOpen) {
  Output out;
  if (!audioOpen || !Mix_QuerySpec(&out.rate, &out.format, &out.channels) || out.rate <= 0 ||
      out.channels <= 0) {
    return std::nullopt;
  }
  return out;
}

void quietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
               const char* /*fmt*/, ...) {}

// ALSA tells stderr, line by line, of every device it looked for and did not find when SDL opens
// the output; SDL's own reason for a failure is what the player is told instead. Only where SDL's
// sound has loaded ALSA already: the game neither links nor loads it itself (it would take
// address space that a run under a limit needs, for nothing on the other outputs).
void quietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!alsa) return;
  using SetHandler = int (*)(snd_lib_error_handler_t);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(quietAlsa);
  dlclose(alsa);
}

}  // namespace

SdlSounds::SdlSounds() { channelSlot_.fill(-1); }

SdlSounds::~SdlSounds() { closeSound(); }

bool SdlSounds::initSound() {
  const std::lock_guard lock(mixer_);
  if (audioOpen_) return true;
  error_.clear();
  // The dummy output takes the place of whatever SDL_AUDIODRIVER names.
  if (silent_) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  mixerInit_ = true;
  quietenAlsa();
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0 ||
      Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 512) != 0) {
    error_ = Mix_GetError();
    closeSound();
    return false;
  }
  audioOpen_ = true;
  Mix_AllocateChannels(MixChannels);
  channelSlot_.fill(-1);
  channelLoops_.fill(false);
  SDL_AddEventWatch(watchEvents, this);
  return true;
}

void SdlSounds::closeSound() {
  stopRecovering();
  const std::lock_guard lock(mixer_);
  SDL_DelEventWatch(watchEvents, this);
  if (audioOpen_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  musicSlot_ = -1;
  music_.clear();
  sounds_.clear();
  channelSlot_.fill(-1);
  if (audioOpen_) Mix_CloseAudio();
  audioOpen_ = false;
  if (mixerInit_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerInit_ = false;
  }
}

std::vector<bool> SdlSounds::loadSounds(std::span<const SoundRequest> requests) {
  const std::lock_guard lock(mixer_);
  if (requests.empty()) return {};
  const std::optional<Output> out = mixerOutput(audioOpen_);
  if (!out) return std::vector<bool>(requests.size(), false);
  // Decoding is the long part of start-up: the effects are decoded on every core at once, each
  // into its own buffer, and the tracks tried; all are handed to the mixer in order afterwards.
  std::vector<Prepared> prepared(requests.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < requests.size(); i = next++) {
      const SoundRequest& r = requests[i];
      prepared[i] = prepare(r.ogg, r.music, r.longestMs, *out);
    }
  };
  // Under an address-space limit the decodes start only when the largest of them, beside all
  // that the effects keep, fits into what is left; the helpers are as many as fit beside it.
  std::int64_t largest = 0, kept = 0;
  if (addressSpaceLeft()) {
    for (const SoundRequest& r : requests) {
      const Cost cost = costOf(r.ogg, r.music, r.longestMs, *out);
      largest = std::max(largest, cost.running);
      kept += cost.kept;
    }
    requireRoomFor(largest + kept);
  }
  // This thread decodes too: the helpers make up the rest of the cores, never more threads
  // than there are streams.
  {
    const HelperThreads helpers(requests.size(), work, largest, kept);
    work();
  }

  std::vector<bool> results;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const SoundRequest& r = requests[i];
    Prepared& p = prepared[i];
    if (!p.ok) {
      results.push_back(false);
    } else if (p.wave) {
      results.push_back(keepChunk(r.slot, mixerDecoded(r.ogg)));
    } else if (!r.music) {
      results.push_back(keepChunk(r.slot, chunkOf(std::exchange(p.decoded, {}))));
    } else {
      // A track the mixer cannot stream is held decoded, within what any sound may hold.
      results.push_back(openMusic(r.slot, r.ogg) ||
                        keepChunk(r.slot, chunkOf(decodeWhole(r.ogg, r.longestMs, *out))));
    }
  }
  return results;
}

bool SdlSounds::loadSound(int slot, std::span<const std::uint8_t> ogg) {
  const std::lock_guard lock(mixer_);
  const SoundRequest request{slot, ogg, false};
  return loadSounds({&request, 1}).front();
}

// A track opens only when it is a stream that decodes at both ends, so that a damaged one fails
// here, at start-up, and not later while it plays.
bool SdlSounds::loadMusic(int slot, std::span<const std::uint8_t> ogg) {
  const std::lock_guard lock(mixer_);
  const SoundRequest request{slot, ogg, true};
  return loadSounds({&request, 1}).front();
}

bool SdlSounds::keepChunk(int slot, sdl::ChunkPtr chunk) {
  if (!chunk) return false;
  // Volume lives on the channels only, so that a chunk never scales it a second time.
  Mix_VolumeChunk(chunk.get(), MIX_MAX_VOLUME);
  // Replacing a slot halts its channels (the mixer does so when a chunk is freed).
  forgetSlot(slot);
  sounds_[slot] = std::move(chunk);
  return true;
}

bool SdlSounds::openMusic(int slot, std::span<const std::uint8_t> ogg) {
  // The mixer's decoder reads the headers now and sets itself up when the track first plays.
  requireRoomFor(2 * decoderBytes(ogg) + static_cast<std::int64_t>(ogg.size()));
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

void SdlSounds::forgetSlot(int slot) {
  if (musicSlot_ == slot) {
    Mix_HaltMusic();
    musicSlot_ = -1;
  }
  music_.erase(slot);
  sounds_.erase(slot);
}

int SdlSounds::playSound(int slot, bool loop, int volume) {
  const std::lock_guard lock(mixer_);
  if (recovering_) return playWhenBack(slot, loop, volume);
  if (!audioOpen_) return 0;
  if (auto track = music_.find(slot); track != music_.end()) {
    // The decoder sets itself up on the mixer's thread as the track starts, and does not check
    // its allocations: under an address-space limit with no room for it, the track stays silent
    // rather than crash the game.
    if (!roomFor(decoderBytes(track->second->bytes))) return 0;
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
    channelLoops_[static_cast<std::size_t>(ch)] = loop;
    return ch + 1;
  }
  return 0;
}

bool SdlSounds::onMusicStream(int slot, int channel) {
  return audioOpen_ && musicSlot_ == slot && (channel == 0 || channel == MusicChannel) &&
         Mix_PlayingMusic();
}

int SdlSounds::channelOf(int slot, int channel) {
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

SoundStatus SdlSounds::soundStatus(int slot, int channel) {
  const std::lock_guard lock(mixer_);
  if (recovering_) {
    if (Resume::Loop* l = waitingLoop(slot, channel))
      return l->paused ? SoundStatus::Paused : SoundStatus::Playing;
    return SoundStatus::Stopped;
  }
  if (onMusicStream(slot, channel))
    return Mix_PausedMusic() ? SoundStatus::Paused : SoundStatus::Playing;
  int ch = channelOf(slot, channel);
  if (ch < 0 || !Mix_Playing(ch)) return SoundStatus::Stopped;
  return Mix_Paused(ch) ? SoundStatus::Paused : SoundStatus::Playing;
}

void SdlSounds::pauseSound(int slot, int channel) {
  const std::lock_guard lock(mixer_);
  if (recovering_) {
    if (Resume::Loop* l = waitingLoop(slot, channel)) l->paused = true;
    return;
  }
  if (onMusicStream(slot, channel)) {
    Mix_PauseMusic();
    return;
  }
  int ch = channelOf(slot, channel);
  if (ch < 0 || !Mix_Playing(ch)) return;
  // The mixer marks a channel paused with SDL's clock, and the clock's first millisecond reads 0,
  // which marks nothing: a pause right after the start would be lost.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Pause(ch);
}

void SdlSounds::resumeSound(int slot, int channel) {
  const std::lock_guard lock(mixer_);
  if (recovering_) {
    if (Resume::Loop* l = waitingLoop(slot, channel)) l->paused = false;
    return;
  }
  if (onMusicStream(slot, channel)) {
    Mix_ResumeMusic();
    return;
  }
  int ch = channelOf(slot, channel);
  if (ch >= 0 && Mix_Playing(ch)) Mix_Resume(ch);
}

void SdlSounds::stopSound(int slot, int channel) {
  const std::lock_guard lock(mixer_);
  if (recovering_) {
    std::erase_if(resume_.loops, [&](const Resume::Loop& l) {
      return l.slot == slot && (channel == 0 || l.channel == channel);
    });
    return;
  }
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

void SdlSounds::setVolumeAll(int volume) {
  const std::lock_guard lock(mixer_);
  if (recovering_) {
    for (Resume::Loop& l : resume_.loops) l.volume = mixerVolume(volume);
    return;
  }
  // Later plays bring their own volume; this reaches the channels and the music that play now.
  if (!audioOpen_) return;
  Mix_Volume(-1, mixerVolume(volume));
  Mix_VolumeMusic(mixerVolume(volume));
}

void SdlSounds::setChannelVolume(int channel, int volume) {
  const std::lock_guard lock(mixer_);
  if (recovering_) {
    for (Resume::Loop& l : resume_.loops)
      if (l.channel == channel) l.volume = mixerVolume(volume);
    return;
  }
  if (!audioOpen_) return;
  if (channel == MusicChannel)
    Mix_VolumeMusic(mixerVolume(volume));
  else if (channel >= 1 && channel <= MixChannels)
    Mix_Volume(channel - 1, mixerVolume(volume));
}

// --- a device that comes and goes ---

int SdlSounds::watchEvents(void* self, SDL_Event* event) {
  // SDL tells of a lost output from its mixing thread; the game's next frame takes it up.
  if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0)
    static_cast<SdlSounds*>(self)->lost_ = true;
  return 0;
}

std::vector<std::string> SdlSounds::deviceNews() {
  if (!lost_ && !recovering_ && !newsWaiting_) return {};
  const std::lock_guard lock(mixer_);
  if (lost_ && !recovering_ && audioOpen_) {
    news_.emplace_back("lost");
    startRecovering();
  }
  if (!recovering_ && recoverer_.joinable()) recoverer_.join();
  newsWaiting_ = false;
  return std::exchange(news_, {});
}

// The music stream is the loop of channel MusicChannel; effects keep their channel numbers.
SdlSounds::Resume::Loop* SdlSounds::waitingLoop(int slot, int channel) {
  for (Resume::Loop& l : resume_.loops) {
    if (l.slot == slot && (channel == 0 || l.channel == channel)) return &l;
  }
  return nullptr;
}

int SdlSounds::playWhenBack(int slot, bool loop, int volume) {
  // An effect played once while there is no device is over before it could be heard.
  if (!loop && music_.find(slot) == music_.end()) return 0;
  if (music_.find(slot) != music_.end()) {
    std::erase_if(resume_.loops, [](const Resume::Loop& l) { return l.channel == MusicChannel; });
    resume_.loops.push_back({MusicChannel, slot, mixerVolume(volume), false, loop});
    return MusicChannel;
  }
  for (int ch = 1; ch <= MixChannels; ++ch) {
    if (std::none_of(resume_.loops.begin(), resume_.loops.end(),
                     [&](const Resume::Loop& l) { return l.channel == ch; })) {
      resume_.loops.push_back({ch, slot, mixerVolume(volume), false, true});
      return ch;
    }
  }
  return 0;
}

void SdlSounds::startRecovering() {
  resume_ = {};
  if (musicSlot_ >= 0 && Mix_PlayingMusic())
    resume_.loops.push_back(
        {MusicChannel, musicSlot_, Mix_VolumeMusic(-1), Mix_PausedMusic() != 0, true});
  for (int ch = 0; ch < MixChannels; ++ch) {
    const auto c = static_cast<std::size_t>(ch);
    if (channelLoops_[c] && Mix_Playing(ch))
      resume_.loops.push_back(
          {ch + 1, channelSlot_[c], Mix_Volume(ch, -1), Mix_Paused(ch) != 0, true});
  }
  recovering_ = true;
  stopping_ = false;
  recoverer_ = std::thread([this] { recover(); });
}

void SdlSounds::recover() {
  using namespace std::chrono_literals;
  for (;;) {
    // Every 2 s; the end of the game does not wait for the rest of a pause.
    for (int i = 0; i < 20; ++i) {
      if (stopping_) return;
      std::this_thread::sleep_for(100ms);
    }
    const std::lock_guard lock(mixer_);
    if (stopping_) return;
    if (reopen()) return;
  }
}

bool SdlSounds::reopen() {
  SDL_DelEventWatch(watchEvents, this);
  if (audioOpen_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    audioOpen_ = false;
  }
  // The sound server may have come back under another driver, or the old one's connection may
  // be dead for good: SDL's sound starts again from scratch.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 512) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  audioOpen_ = true;
  lost_ = false;
  Mix_AllocateChannels(MixChannels);
  channelSlot_.fill(-1);
  channelLoops_.fill(false);
  SDL_AddEventWatch(watchEvents, this);
  resumeWhatPlayed();
  recovering_ = false;
  const char* driver = SDL_GetCurrentAudioDriver();
  news_.push_back(std::string("back (") + (driver ? driver : "?") + ")");
  newsWaiting_ = true;
  return true;
}

void SdlSounds::resumeWhatPlayed() {
  musicSlot_ = -1;
  for (const Resume::Loop& l : resume_.loops) {
    if (l.channel == MusicChannel) {
      auto track = music_.find(l.slot);
      if (track == music_.end()) continue;
      Mix_VolumeMusic(l.volume);
      if (Mix_PlayMusic(track->second->music.get(), l.looped ? -1 : 1) != 0) continue;
      musicSlot_ = l.slot;
      if (l.paused) Mix_PauseMusic();
      continue;
    }
    auto chunk = sounds_.find(l.slot);
    const int ch = l.channel - 1;
    if (chunk == sounds_.end() || ch < 0 || ch >= MixChannels) continue;
    Mix_Volume(ch, l.volume);
    if (Mix_PlayChannel(ch, chunk->second.get(), -1) != ch) continue;
    channelSlot_[static_cast<std::size_t>(ch)] = l.slot;
    channelLoops_[static_cast<std::size_t>(ch)] = true;
    if (l.paused) Mix_Pause(ch);
  }
  resume_ = {};
}

void SdlSounds::stopRecovering() {
  stopping_ = true;
  if (recoverer_.joinable()) recoverer_.join();
}

}  // namespace tilvora
