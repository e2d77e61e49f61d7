// sdl_audio.cpp -- sound slots decoded whole into mixer chunks, played on the mixer's channels
// and addressed by (slot, channel) the way the game asks for them.
#include <algorithm>

#include "platform/sdl_platform.h"

namespace tilvora {

namespace {

// 0..100 on the game's linear scale to the mixer's 0..128.
int mixerVolume(int volume) { return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100; }

}  // namespace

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
