// audio.h -- music tracks and effects on top of the platform's sound slots: one looping track on
// MusicChannel at a time, and effects at the music volume when they are switched on.
#pragma once

#include <vector>

#include "assets/audio.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace tilvora {

class Audio {
 public:
  Audio(Platform& platform, const Settings& settings) : platform_(platform), settings_(settings) {}

  void startTrack(int slot);  // looping at MusicVolume; its channel becomes MusicChannel
  void stopTrack(int slot);   // stops the slot on MusicChannel
  void playEffect(int slot);  // once, when Sounds is on
  [[nodiscard]] bool trackPlaying(int slot) const;  // the slot plays on MusicChannel

  // While the window is away: pause the menu music and the level track (0 before any level),
  // each when it plays on MusicChannel. The result and completion music play on, and effects are
  // left alone. Resuming brings back exactly what these pauses stopped.
  void pauseMusic(int levelTrack);
  void resumeMusic();

  void applyVolume();  // every sound to MusicVolume, clamped to 0..100
  [[nodiscard]] int channel() const { return channel_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  int channel_ = 0;              // MusicChannel
  std::vector<int> pausedAway_;  // the slots pauseMusic stopped, until resumeMusic
};

}  // namespace tilvora
