/*
 * Plays one looping track and the effects through the sound slots. The track's calls share
 * channel_, which startTrack overwrites, so an old track has to be stopped before the next one
 * starts.
 */
#include "game/audio.h"

#include <algorithm>

namespace tilvora {

void Audio::startTrack(int slot) {
  channel_ = sounds_.playSound(slot, true, static_cast<int>(settings_.musicVolume));
}

void Audio::stopTrack(int slot) { sounds_.stopSound(slot, channel_); }

void Audio::playEffect(int slot) {
  if (!settings_.sounds.on()) return;
  sounds_.playSound(slot, false, static_cast<int>(settings_.effectsLevel()));
}

bool Audio::trackPlaying(int slot) const {
  return sounds_.soundStatus(slot, channel_) == SoundStatus::Playing;
}

void Audio::pauseMusic(int levelTrack) {
  for (const int slot : {static_cast<int>(MenuMusic), levelTrack}) {
    if (!trackPlaying(slot)) continue;
    sounds_.pauseSound(slot, channel_);
    if (std::find(pausedAway_.begin(), pausedAway_.end(), slot) == pausedAway_.end())
      pausedAway_.push_back(slot);
  }
}

void Audio::resumeMusic() {
  // A slot stopped or restarted since the pause is no longer Paused and is left alone, yet the
  // list is emptied all the same.
  for (const int slot : pausedAway_)
    if (sounds_.soundStatus(slot, channel_) == SoundStatus::Paused)
      sounds_.resumeSound(slot, channel_);
  pausedAway_.clear();
}

void Audio::applyVolume() {
  // This goes first: it sets the track's channel too, which the call below then corrects.
  sounds_.setVolumeAll(static_cast<int>(settings_.effectsLevel()));
  // With a volume of their own for the effects, the music's is the track's alone.
  if (settings_.effectsVolume != EffectsFollowMusic)
    sounds_.setChannelVolume(channel_, static_cast<int>(settings_.musicVolume));
}

}  // namespace tilvora
