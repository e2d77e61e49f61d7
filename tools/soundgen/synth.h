// synth.h -- the sound generator's instruments, drums and effects, drawn into a stereo mix that
// either wraps around (music loops) or simply ends (one-shot effects).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tilvora::soundgen {

constexpr int SampleRate = 44100;

// A small deterministic noise source: the same seed gives the same sound on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float next();  // uniform in [-1, 1)

 private:
  std::uint32_t state_;
};

// Sine by table lookup; phase in cycles.
float sine(double phase);

class Mix {
 public:
  Mix(std::size_t frames, bool wraps);

  std::size_t frames() const { return left_.size(); }
  bool wraps() const { return wraps_; }
  const std::vector<float>& left() const { return left_; }
  const std::vector<float>& right() const { return right_; }

  // Adds a mono voice of `length` frames starting at `start` seconds, panned (-1 left .. 1 right).
  // In a wrapping mix the tail of a voice that runs past the end continues at the start. The
  // voice is a template so that its per-sample call is inlined: the loops hold tens of thousands
  // of notes, and the build waits for them.
  template <typename Voice>
  void addVoice(double start, std::size_t length, float pan, float gain, Voice&& voice) {
    const auto [gl, gr] = panGains(pan, gain);
    const auto n = static_cast<long long>(frames());
    long long at = std::llround(start * SampleRate);
    if (wraps_) at = ((at % n) + n) % n;
    for (std::size_t i = 0; i < length; ++i, ++at) {
      const float v = voice(i);
      if (wraps_ && at == n) at = 0;
      if (at < 0 || at >= n) continue;
      left_[static_cast<std::size_t>(at)] += v * gl;
      right_[static_cast<std::size_t>(at)] += v * gr;
    }
  }
  void addMix(const Mix& other, float gain);

  // Returns the reverberated signal of this mix alone; for a wrapping mix the room is run over
  // two laps and the second kept, so the tail of the last bar rings on into the first.
  Mix reverb(float roomSize, float damping) const;
  // Ping-pong echo with feedback, wrapping like reverb().
  Mix echo(double delaySeconds, float feedback) const;
  void normalise(float peak);
  // Brings the loop to a common loudness: scaled to `lufs` of integrated loudness (measured as
  // broadcast meters do), with the peaks above a soft knee rounded off so that nothing exceeds
  // `ceiling`; the rounding takes a little loudness away, so the gain is found in a few rounds.
  void master(double lufs, float ceiling);
  // Fades the last `seconds` to silence so a one-shot sound ends without a click.
  void fadeOut(double seconds);

 private:
  std::size_t index(long long frame) const;
  // Equal-power panning keeps a voice equally loud wherever it sits.
  static std::pair<float, float> panGains(float pan, float gain);

  std::vector<float> left_;
  std::vector<float> right_;
  bool wraps_;
};

// Integrated loudness in LUFS: K-weighted, in 400 ms blocks overlapping by 75 %, gated at
// -70 LUFS and 10 LU under the ungated mean (ITU-R BS.1770).
double integratedLoudness(const Mix& mix);

// Pitch of a MIDI note number, A4 = 69 = 440 Hz.
double noteFrequency(int midi);

// Tuned instruments: each adds one note of `duration` seconds (the release rings on past it).
struct NoteSpec {
  double start;     // seconds
  double duration;  // seconds
  int midi;
  float velocity;  // 0..1
  float pan;
};

void marimba(Mix& mix, const NoteSpec& note);
void pluck(Mix& mix, const NoteSpec& note, std::uint32_t seed, float brightness);
void electricPiano(Mix& mix, const NoteSpec& note);
void bell(Mix& mix, const NoteSpec& note, double ratio, double ring);
void pad(Mix& mix, const NoteSpec& note, float brightness);
void bass(Mix& mix, const NoteSpec& note, float growl);
void brass(Mix& mix, const NoteSpec& note);
void flute(Mix& mix, const NoteSpec& note, std::uint32_t seed);
void squareLead(Mix& mix, const NoteSpec& note);

// Percussion, each one hit at `start` seconds.
void kick(Mix& mix, double start, float velocity);
void snare(Mix& mix, double start, float velocity, std::uint32_t seed);
void hiHat(Mix& mix, double start, float velocity, bool open, float pan, std::uint32_t seed);
void shaker(Mix& mix, double start, float velocity, float pan, std::uint32_t seed);
void clap(Mix& mix, double start, float velocity, std::uint32_t seed);
void woodBlock(Mix& mix, double start, float velocity, double pitch, float pan);
void tambourine(Mix& mix, double start, float velocity, float pan, std::uint32_t seed);
void timpani(Mix& mix, double start, float velocity, int midi, std::uint32_t seed);
void triangle(Mix& mix, double start, float velocity, float pan);

}  // namespace tilvora::soundgen
