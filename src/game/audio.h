// audio.h -- music tracks and effects on top of the platform's sound slots: one looping track on
// MusicChannel at a time, and effects at the music volume when they are switched on.
#pragma once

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

  // While the window is away: pause whatever track plays on MusicChannel, and resume it when
  // the window is back. Effects are left alone.
  void pauseMusic();
  void resumeMusic();

  void applyVolume();  // every sound to MusicVolume, clamped to 0..100
  [[nodiscard]] int channel() const { return channel_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  int channel_ = 0;  // MusicChannel
  int track_ = -1;   // the slot last started on MusicChannel
};

}  // namespace tilvora
