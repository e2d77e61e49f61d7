// sounds.h -- the sounds role of the platform: effects and music tracks loaded into slots and
// played, paused, resumed and stopped by (slot, channel).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tilvora {

enum class SoundStatus { Stopped, Playing, Paused };

class Sounds {
 public:
  virtual ~Sounds() = default;

  virtual bool initSound() = 0;  // reports whether sound started
  // Why the last initSound failed, in the sound system's own words ("" when it gave none).
  virtual std::string soundError() { return ""; }

  virtual bool loadSound(int slot, std::span<const std::uint8_t> ogg) = 0;
  // A music track: it succeeds and fails exactly where loadSound would, but the platform may keep
  // only the encoded bytes (a copy) and decode them while the track plays. Music tracks share one
  // music stream: starting one stops the music track that played or was paused before, whose
  // channel then plays nothing. A platform without streaming decodes it like any sound.
  virtual bool loadMusic(int slot, std::span<const std::uint8_t> ogg) {
    return loadSound(slot, ogg);
  }
  struct SoundRequest {
    int slot;
    std::span<const std::uint8_t> ogg;
    bool music = false;  // loaded with loadMusic, else with loadSound
    // A sound said to last longer than this fails before it is decoded (0: any length the
    // platform can hold).
    std::int64_t longestMs = 0;
  };
  // Several sounds at once, on every core where the platform can; one result per request, in
  // order, exactly as loadSound and loadMusic would give them one after the other.
  virtual std::vector<bool> loadSounds(std::span<const SoundRequest> requests) {
    std::vector<bool> results;
    for (const SoundRequest& r : requests)
      results.push_back(r.music ? loadMusic(r.slot, r.ogg) : loadSound(r.slot, r.ogg));
    return results;
  }
  virtual int playSound(int slot, bool loop, int volume) = 0;  // returns the channel (>= 1)
  // Channel 0 means: the first channel that plays the slot (stop: every channel of the slot).
  virtual SoundStatus soundStatus(int slot, int channel) = 0;
  virtual void pauseSound(int slot, int channel) = 0;
  virtual void resumeSound(int slot, int channel) = 0;
  virtual void stopSound(int slot, int channel) = 0;
  virtual void setVolumeAll(int volume) = 0;  // 0..100, clamped
  // The volume of what plays on one channel (0..100, clamped); nothing when nothing plays there.
  virtual void setChannelVolume(int channel, int volume) = 0;
  // What became of the sound device since the last call, a line each ("lost", "back ..."); the
  // platform tries a lost device again by itself, off the caller's thread, and plays again what
  // should be playing when it is back. Asked once a frame.
  virtual std::vector<std::string> deviceNews() { return {}; }
};

}  // namespace tilvora
