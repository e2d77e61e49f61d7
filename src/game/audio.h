// audio.h -- music tracks and effects on top of the platform's sound slots: one looping track at a
// time on its own channel, and effects at the music volume when they are switched on.
#pragma once

#include "assets/sound_loader.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace tilvora {

class Audio {
 public:
  Audio(Platform& platform, const Settings& settings) : platform_(platform), settings_(settings) {}

  void startTrack(int slot);  // looping at MusicVolume; its channel becomes channel()
  void stopTrack(int slot);   // stops the slot on channel()
  void playEffect(int slot);  // once, when Sounds is on
  [[nodiscard]] bool trackPlaying(int slot) const;  // the slot plays on channel()

  // While the window is away: pause whatever track plays on channel(), and resume it when
  // the window is back. Effects are left alone.
  void pauseMusic();
  void resumeMusic();

  void applyVolume();  // every sound to MusicVolume, clamped to 0..100
  [[nodiscard]] int channel() const { return channel_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  int channel_ = 0;  // the channel the last track was started on
  int track_ = -1;   // the slot last started as a track
};

}  // namespace tilvora
