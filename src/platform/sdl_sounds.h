// sdl_sounds.h -- the sounds role on SDL_mixer: effects decoded whole into mixer chunks and played
// on the mixer's channels, music tracks streamed from their encoded bytes on the mixer's one music
// stream, both addressed by (slot, channel) the way the game asks for them.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_handles.h"
#include "platform/sounds.h"

namespace tilvora {

class SdlSounds : public Sounds {
 public:
  SdlSounds();
  ~SdlSounds() override;
  SdlSounds(const SdlSounds&) = delete;
  SdlSounds& operator=(const SdlSounds&) = delete;

  bool initSound() override;
  std::string soundError() override { return error_; }
  // Sound runs on SDL's dummy output, which plays nothing and needs no device (--no-sound).
  void playSilently() { silent_ = true; }
  bool loadSound(int slot, std::span<const std::uint8_t> ogg) override;
  bool loadMusic(int slot, std::span<const std::uint8_t> ogg) override;
  std::vector<bool> loadSounds(std::span<const SoundRequest> requests) override;
  int playSound(int slot, bool loop, int volume) override;
  SoundStatus soundStatus(int slot, int channel) override;
  void pauseSound(int slot, int channel) override;
  void resumeSound(int slot, int channel) override;
  void stopSound(int slot, int channel) override;
  void setVolumeAll(int volume) override;
  void setChannelVolume(int channel, int volume) override;
  std::vector<std::string> deviceNews() override;

  // Every sound stopped and freed, the mixer and SDL's audio closed.
  void closeSound();
  // The bytes of the effects held decoded, for the memory report.
  [[nodiscard]] std::size_t decodedBytes() const;

 private:
  static constexpr int MixChannels = 32;
  int channelOf(int slot, int channel);  // the mixer channel meant, or -1
  // The music stream is meant and plays (or pauses) that slot.
  bool onMusicStream(int slot, int channel);
  // Opens a track whose bytes have proved to decode as a stream over a copy of them.
  bool openMusic(int slot, std::span<const std::uint8_t> ogg);
  bool keepChunk(int slot, sdl::ChunkPtr chunk);  // false for no chunk
  void forgetSlot(int slot);  // whatever was loaded there, chunk or track, is gone

  // --- a device that comes and goes ---
  // What should play once the device is back: the music stream and the looping effects.
  struct Resume {
    struct Loop {
      int channel;  // as the game knows it: MusicChannel for the music stream
      int slot;
      int volume;  // the mixer's 0..128
      bool paused;
      bool looped;  // a music track may play once
    };
    std::vector<Loop> loops;  // the music stream's and the looping effects'
  };
  static int watchEvents(void* self, SDL_Event* event);  // notes the device's loss
  void startRecovering();   // the state to resume, and the thread that tries again
  void recover();           // the thread: every 2 s, until the device opens or the end
  bool reopen();            // one try; the mixer lock held
  void resumeWhatPlayed();  // once the device is back
  void stopRecovering();
  // While the device is lost: what the game plays, pauses and stops is noted for its return.
  int playWhenBack(int slot, bool loop, int volume);
  Resume::Loop* waitingLoop(int slot, int channel);

  // Every call of the game and the recovering thread's tries take turns.
  std::recursive_mutex mixer_;
  std::atomic<bool> lost_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> recovering_{false};  // from the loss until the device is back
  std::atomic<bool> newsWaiting_{false};
  Resume resume_;
  std::vector<std::string> news_;
  std::thread recoverer_;
  std::array<bool, MixChannels> channelLoops_{};  // the channel's effect loops

  bool audioOpen_ = false;
  bool silent_ = false;
  std::string error_;
  bool mixerInit_ = false;
  std::map<int, sdl::ChunkPtr> sounds_;
  std::array<int, MixChannels> channelSlot_{};  // the slot last started on each channel
  // Music tracks: the mixer reads their encoded bytes while they play, so the bytes live as long.
  struct MusicTrack {
    std::vector<std::uint8_t> bytes;
    sdl::ReaderPtr reader;  // over the bytes
    sdl::MusicPtr music;    // reads through the reader; closed first
  };
  std::map<int, std::unique_ptr<MusicTrack>> music_;
  int musicSlot_ = -1;  // the track last started on the music stream
  // The channel number the music stream answers to, after the mixer's own channels.
  static constexpr int MusicChannel = MixChannels + 1;
};

}  // namespace tilvora
