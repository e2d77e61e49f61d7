#include "game/audio.h"

namespace tilvora {

void Audio::startTrack(int slot) {
  channel_ = platform_.playSound(slot, true, static_cast<int>(settings_.musicVolume));
  track_ = slot;
}

void Audio::stopTrack(int slot) { platform_.stopSound(slot, channel_); }

void Audio::playEffect(int slot) {
  if (!settings_.sounds.on()) return;
  platform_.playSound(slot, false, static_cast<int>(settings_.musicVolume));
}

bool Audio::trackPlaying(int slot) const {
  return platform_.soundStatus(slot, channel_) == SoundStatus::Playing;
}

// A channel plays one slot at a time, so the track last started is the only one that can be
// playing or paused on channel_.
void Audio::pauseMusic() {
  if (track_ >= 0 && trackPlaying(track_)) platform_.pauseSound(track_, channel_);
}

void Audio::resumeMusic() {
  if (track_ >= 0 && platform_.soundStatus(track_, channel_) == SoundStatus::Paused)
    platform_.resumeSound(track_, channel_);
}

void Audio::applyVolume() { platform_.setVolumeAll(static_cast<int>(settings_.musicVolume)); }

}  // namespace tilvora
