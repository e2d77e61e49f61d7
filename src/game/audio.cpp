#include "game/audio.h"

#include <algorithm>

namespace tilvora {

void Audio::startTrack(int slot) {
  channel_ = platform_.playSound(slot, true, static_cast<int>(settings_.musicVolume));
}

void Audio::stopTrack(int slot) { platform_.stopSound(slot, channel_); }

void Audio::playEffect(int slot) {
  if (!settings_.sounds.on()) return;
  platform_.playSound(slot, false, static_cast<int>(settings_.musicVolume));
}

bool Audio::trackPlaying(int slot) const {
  return platform_.soundStatus(slot, channel_) == SoundStatus::Playing;
}

void Audio::pauseMusic(int levelTrack) {
  for (const int slot : {static_cast<int>(MenuMusic), levelTrack}) {
    if (!trackPlaying(slot)) continue;
    platform_.pauseSound(slot, channel_);
    if (std::find(pausedAway_.begin(), pausedAway_.end(), slot) == pausedAway_.end())
      pausedAway_.push_back(slot);
  }
}

void Audio::resumeMusic() {
  for (const int slot : pausedAway_)
    if (platform_.soundStatus(slot, channel_) == SoundStatus::Paused)
      platform_.resumeSound(slot, channel_);
  pausedAway_.clear();
}

void Audio::applyVolume() { platform_.setVolumeAll(static_cast<int>(settings_.musicVolume)); }

}  // namespace tilvora
