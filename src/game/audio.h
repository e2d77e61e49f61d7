// audio.h -- music tracks and effects on top of the platform's sound slots: one looping track at a
// time on its own channel, and effects at the music volume when they are switched on.
#pragma once

#include <vector>

#include "assets/sound_loader.h"
#include "platform/sounds.h"
#include "store/settings.h"

namespace tilvora {

class Audio {
 public:
  Audio(Sounds& sounds, const Settings& settings) : sounds_(sounds), settings_(settings) {}

  void startTrack(int slot);  // looping at MusicVolume; its channel becomes channel()
  void stopTrack(int slot);   // stops the slot on channel()
  void playEffect(int slot);  // once, when Sounds is on
  [[nodiscard]] bool trackPlaying(int slot) const;  // the slot plays on channel()

  // While the window is away: pause the menu music and the level track (0 before any level),
  // each when it plays on channel(). The result and completion music play on, and effects are
  // left alone. Resuming brings back exactly what these pauses stopped.
  void pauseMusic(int levelTrack);
  void resumeMusic();

  // Every sound to MusicVolume, clamped to 0..100; with EffectsVolume set, the effects to it and
  // the track to MusicVolume.
  void applyVolume();
  [[nodiscard]] int channel() const { return channel_; }

 private:
  Sounds& sounds_;
  const Settings& settings_;
  int channel_ = 0;              // the channel the last track was started on
  std::vector<int> pausedAway_;  // the slots pauseMusic stopped, until resumeMusic
};

}  // namespace tilvora
