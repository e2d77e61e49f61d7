#include "game/audio.h"

namespace tilvora {

void Audio::startTrack(int slot) {
  channel_ = platform_.playSound(slot, true, static_cast<int>(settings_.musicVolume));
}

void Audio::stopTrack(int slot) { platform_.stopSound(slot, channel_); }

void Audio::playEffect(int slot) {
  if (settings_.sounds == 0) return;
  platform_.playSound(slot, false, static_cast<int>(settings_.musicVolume));
}

bool Audio::trackPlaying(int slot) const {
  return platform_.soundStatus(slot, channel_) == SoundStatus::Playing;
}

bool Audio::trackPaused(int slot) const {
  return platform_.soundStatus(slot, channel_) == SoundStatus::Paused;
}

void Audio::pauseTrack(int slot) { platform_.pauseSound(slot, channel_); }

void Audio::pauseMusic(int levelTrack) {
  for (int slot : {static_cast<int>(MenuMusic), levelTrack})
    if (trackPlaying(slot)) pauseTrack(slot);
}

void Audio::resumeMusic(int levelTrack) {
  for (int slot : {static_cast<int>(MenuMusic), levelTrack})
    if (trackPaused(slot)) platform_.resumeSound(slot, channel_);
}

void Audio::applyVolume() { platform_.setVolumeAll(static_cast<int>(settings_.musicVolume)); }

}  // namespace tilvora
