// synth.cpp -- additive, FM and plucked-string instruments, noise drums, a small room and echo.
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tilvora::soundgen {

namespace {

// Renders instruments, drums and effects sample by sample into stereo Mix buffers. An instrument
// works out its constants, then hands Mix::addVoice a closure that returns one mono sample per
// frame index, which addVoice pans and adds. Many closures carry phase, envelope, filter or noise
// state between calls, so the index has to rise by one from zero. reverb() and echo() leave their
// mix untouched and return only the processed signal for the caller to blend in. master(),
// normalise() and fadeOut() work in place, and master() steers its gain by integratedLoudness().
constexpr double Pi = std::numbers::pi;
constexpr double Dt = 1.0 / SampleRate;

constexpr std::size_t SineSize = 4096;

// Built on the first call and shared from then on. The extra entry at index 4096 repeats the start
// of the cycle, so interpolation can read entry i + 1 even when i is 4095.
const std::array<float, SineSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, SineSize + 1> t{};
    for (std::size_t i = 0; i <= SineSize; ++i) {
      t[i] = static_cast<float>(std::sin(2.0 * Pi * static_cast<double>(i) / SineSize));
    }
    return t;
  }();
  return table;
}

// Rounds up, so a fraction of a frame still gets a whole one: 0.0001 s is 4.41 frames and gives 5.
// Negative times give 0.
std::size_t framesOf(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, std::ceil(seconds * SampleRate)));
}

// Linear attack, then held; the release is a separate factor so a note can ring after its end.
float attackGain(double t, double attack) {
  // An attack of zero never reaches the division, because t starts at 0 and the comparison fails.
  return t < attack ? static_cast<float>(t / attack) : 1.0f;
}

// Falls as a square from 1 at `end` to 0 at `end + release`: with a release of 0.12 s the gain
// half-way, 0.06 s after the end, is 0.5 * 0.5 = 0.25. Callers must render at least `release`
// seconds past `end`, or the voice is cut before it is silent.
float releaseGain(double t, double end, double release) {
  if (t <= end) return 1.0f;
  const double r = 1.0 - (t - end) / release;
  return r > 0.0 ? static_cast<float>(r * r) : 0.0f;
}

// A first-order low-pass, enough to take the fizz off noise and waveforms.
struct OnePole {
  float coefficient;
  float state = 0.0f;
  // The coefficient is the share of the gap to the input closed per sample; 7000 Hz gives 1 -
  // exp(-0.997), about 0.63. Lower cutoffs close less and smooth more.
  explicit OnePole(float cutoffHz)
      : coefficient(static_cast<float>(1.0 - std::exp(-2.0 * Pi * cutoffHz / SampleRate))) {}
  // The state is the previous output, so one filter must serve one signal, fed in order.
  float operator()(float x) { return state += coefficient * (x - state); }
};

// One period of a fixed mix of harmonics, so a rich tone costs one lookup per sample.
class Wavetable {
 public:
  // weights[k] is the amplitude of harmonic k + 1, and an empty list gives silence. The table does
  // nothing against aliasing, so callers must leave out harmonics too high for the note they play.
  explicit Wavetable(const std::vector<float>& weights) : table_(Size + 1, 0.0f) {
    for (std::size_t i = 0; i <= Size; ++i) {
      const double phase = static_cast<double>(i) / Size;
      float v = 0.0f;
      for (std::size_t k = 0; k < weights.size(); ++k) {
        v += weights[k] * sine(phase * static_cast<double>(k + 1));
      }
      table_[i] = v;
    }
  }
  // The phase is in cycles and only its fractional part counts, so callers may let it grow without
  // wrapping it.
  float operator()(double phase) const {
    const double position = (phase - std::floor(phase)) * Size;
    const auto i = static_cast<std::size_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(i));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }

 private:
  static constexpr std::size_t Size = 2048;
  std::vector<float> table_;
};

// Per-sample factor of an exponential decay with time constant `seconds`.
float decayFactor(double seconds) { return static_cast<float>(std::exp(-Dt / seconds)); }

}  // namespace

// A state of zero would stay zero for good, which is why the constructor replaces a zero seed.
float Noise::next() {
  // xorshift32: fixed and portable, unlike the standard distributions.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so dividing by 2^23 gives 0 up to just under 2, and the
  // result never rounds up to 1.
  return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

float sine(double phase) {
  // floor() rounds down for negative values too, which the FM voices can produce: -0.25 becomes
  // 0.75, position 3072, and gives -1.
  const double wrapped = phase - std::floor(phase);
  const double position = wrapped * SineSize;
  const auto i = static_cast<std::size_t>(position);
  const auto frac = static_cast<float>(position - static_cast<double>(i));
  const auto& t = sineTable();
  return t[i] + (t[i + 1] - t[i]) * frac;
}

namespace {

// A biquad section in direct form I, coefficients normalised by a0.
struct Biquad {
  // The order matters, because kWeighting() fills these by position; the history below keeps its
  // zero defaults.
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value has to move before the newer one overwrites it, or both history slots would
    // hold the same sample.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting curve (a shelf for the head, a high-pass for the lows),
// derived for our sample rate from their analogue prototypes.
std::array<Biquad, 2> kWeighting() {
  const double fs = SampleRate;
  // Divided by 40 rather than 20 because the shelf formula takes the square root of the linear
  // gain: its response is 1 at the bottom of the spectrum and a * a, about 4 dB, at the top.
  const double shelfGain = std::pow(10.0, 3.999843853973347 / 40.0);
  double w0 = 2.0 * Pi * 1681.974450955533 / fs;
  double alpha = std::sin(w0) / (2.0 * 0.7071752369554196);
  const double a = shelfGain;
  const double sa = 2.0 * std::sqrt(a) * alpha;
  const double c = std::cos(w0);
  double a0 = (a + 1) - (a - 1) * c + sa;
  const Biquad shelf{a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                     a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                     ((a + 1) - (a - 1) * c - sa) / a0};
  // w0, alpha and a0 are reused from here for the second stage, so the shelf has to be finished
  // before this point.
  w0 = 2.0 * Pi * 38.13547087602444 / fs;
  alpha = std::sin(w0) / (2.0 * 0.5003270373238773);
  const double cw = std::cos(w0);
  a0 = 1 + alpha;
  // The three feed-forward terms sum to zero, so a constant offset in the signal dies away instead
  // of counting as loudness.
  const Biquad highPass{(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0,
                        (1 - alpha) / a0};
  return {shelf, highPass};
}

}  // namespace

// Filters both channels, sums their power per 100 ms, forms overlapping blocks and averages them
// in two gating passes. Silence, or a mix shorter than 400 ms, has no block to average and returns
// -70. The mix is measured once from start to end, without wrapping.
double integratedLoudness(const Mix& mix) {
  constexpr std::size_t hop = SampleRate / 10;
  constexpr std::size_t block = 4 * hop;
  // Squared K-weighted samples summed per 100 ms; a block is four of them.
  std::vector<double> quarters;
  // Both channels add into the same quarters, so a block holds the sum of left and right power,
  // not their average.
  for (const auto* channel : {&mix.left(), &mix.right()}) {
    // Fresh filters for this channel, so the history left by one side does not leak into the
    // other.
    auto [shelf, highPass] = kWeighting();
    for (std::size_t i = 0; i < channel->size(); ++i) {
      const double k = highPass(shelf((*channel)[i]));
      const std::size_t q = i / hop;
      if (q >= quarters.size()) quarters.resize(q + 1, 0.0);
      quarters[q] += k * k;
    }
  }
  std::vector<double> blocks;
  // The second condition drops blocks that would reach into an incomplete last quarter: 20000
  // frames fill five quarters, the last only partly, and yield one block of 17640 frames.
  for (std::size_t q = 0; q + 4 <= quarters.size() && (q + 4) * hop <= mix.frames(); ++q)
    blocks.push_back((quarters[q] + quarters[q + 1] + quarters[q + 2] + quarters[q + 3]) / block);
  auto lufsOf = [](double power) { return -0.691 + 10.0 * std::log10(power); };
  // Averages power rather than decibels; the loudness is taken only from the resulting mean.
  auto gatedMean = [&](double threshold) {
    double sum = 0.0;
    std::size_t n = 0;
    for (double p : blocks) {
      // The test for zero comes first because the logarithm of zero power is minus infinity.
      if (p > 0.0 && lufsOf(p) > threshold) {
        sum += p;
        ++n;
      }
    }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0.0) return -70.0;
  // The second threshold hangs on the result of the first pass: an ungated mean of -20 LUFS leaves
  // out blocks at or below -30, so quiet passages do not pull the figure down.
  const double gated = gatedMean(lufsOf(ungated) - 10.0);
  return gated > 0.0 ? lufsOf(gated) : -70.0;
}

// Twelve semitones double the frequency: 57 gives 220 Hz and 81 gives 880 Hz.
double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Both channels get the same length and must keep it, since frames() looks at the left one alone.
Mix::Mix(std::size_t frames, bool wraps)
    : left_(frames, 0.0f), right_(frames, 0.0f), wraps_(wraps) {}

// Without wrapping, a frame outside the mix gives frames(), one past the last valid index, so the
// result needs checking before use. With wrapping, the second modulo brings negatives into range:
// for 10 frames, -3 becomes -3 + 10 = 7. A wrapping mix must not be empty here, as the modulo
// would divide by zero.
std::size_t Mix::index(long long frame) const {
  const auto n = static_cast<long long>(frames());
  if (!wraps_) return frame >= 0 && frame < n ? static_cast<std::size_t>(frame) : frames();
  return static_cast<std::size_t>(((frame % n) + n) % n);
}

// Maps pan to an angle from 0 to a quarter turn. The factor sqrt(2) makes the centre come out at
// exactly `gain` on both sides; hard left gives about 1.414 * gain and 0, so a panned voice peaks
// higher on its own side.
std::pair<float, float> Mix::panGains(float pan, float gain) {
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * Pi / 4.0;
  return {static_cast<float>(std::cos(angle) * gain * std::numbers::sqrt2),
          static_cast<float>(std::sin(angle) * gain * std::numbers::sqrt2)};
}

// Adds frame by frame from the start and stops at the shorter mix; nothing wraps here, even in a
// looping mix.
void Mix::addMix(const Mix& other, float gain) {
  const std::size_t n = std::min(frames(), other.frames());
  for (std::size_t i = 0; i < n; ++i) {
    left_[i] += other.left_[i] * gain;
    right_[i] += other.right_[i] * gain;
  }
}

Mix Mix::reverb(float roomSize, float damping) const {
  // Eight parallel combs and four all-passes per side; the right side's lines are a little
  // longer, which is what gives the room its width.
  constexpr std::array<int, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<int, 4> allpassLengths{556, 441, 341, 225};
  constexpr int spread = 23;
  // For room sizes from 0 to 1 this runs from 0.7 to 0.98. It has to stay below 1, or the combs
  // would never die away.
  const float feedback = 0.7f + roomSize * 0.28f;
  const float damp = damping * 0.4f;

  // The delay lines and positions of one output side. They live outside the lap loop, so what the
  // first lap leaves in them sounds in the second.
  struct Side {
    std::array<std::vector<float>, 8> combs;
    std::array<float, 8> store{};
    std::array<std::size_t, 8> combPos{};
    std::array<std::vector<float>, 4> allpasses;
    std::array<std::size_t, 4> allpassPos{};
  };
  std::array<Side, 2> sides;
  for (int s = 0; s < 2; ++s) {
    Side& side = sides[static_cast<std::size_t>(s)];
    for (std::size_t c = 0; c < 8; ++c)
      side.combs[c].assign(
          static_cast<std::size_t>(combLengths[c]) + static_cast<std::size_t>(s * spread), 0.0f);
    for (std::size_t a = 0; a < 4; ++a)
      side.allpasses[a].assign(
          static_cast<std::size_t>(allpassLengths[a]) + static_cast<std::size_t>(s * spread), 0.0f);
  }
  // Advances one side by one sample: the combs run in parallel and are summed, then the all-passes
  // run in series on that sum.
  auto run = [&](Side& side, float input) {
    float out = 0.0f;
    for (std::size_t c = 0; c < 8; ++c) {
      auto& line = side.combs[c];
      const float y = line[side.combPos[c]];
      // A low-pass inside the feedback path, so high frequencies lose more on each trip round the
      // line than low ones, as in a furnished room.
      side.store[c] = y * (1.0f - damp) + side.store[c] * damp;
      line[side.combPos[c]] = input + side.store[c] * feedback;
      // Reading and then overwriting the same slot makes the delay equal to the line's length:
      // 1116 frames are about 25 ms.
      if (++side.combPos[c] == line.size()) side.combPos[c] = 0;
      out += y;
    }
    for (std::size_t a = 0; a < 4; ++a) {
      auto& line = side.allpasses[a];
      const float buffered = line[side.allpassPos[a]];
      // The line must be fed before `out` is replaced below, because it needs this stage's input
      // and not its output.
      line[side.allpassPos[a]] = out + buffered * 0.5f;
      if (++side.allpassPos[a] == line.size()) side.allpassPos[a] = 0;
      out = buffered - out;
    }
    return out;
  };

  Mix wet(frames(), wraps_);
  const int laps = wraps_ ? 2 : 1;
  for (int lap = 0; lap < laps; ++lap) {
    for (std::size_t i = 0; i < frames(); ++i) {
      // The small factor makes up for the gain of the combs. At a feedback of 0.91 a steady input
      // builds up about 11-fold in a comb and 89-fold over the eight, which 0.015 brings back to
      // about 1.3.
      const float input = (left_[i] + right_[i]) * 0.015f;
      const float l = run(sides[0], input);
      const float r = run(sides[1], input);
      if (lap == laps - 1) {
        wet.left_[i] = l;
        wet.right_[i] = r;
      }
    }
  }
  return wet;
}

// Each frame reads the wet signal one delay earlier, so frames must be worked through in rising
// order. In a wrapping mix the first lap finds the end of the wet buffer still silent; the second
// reads the repeats written there and carries them over the seam.
Mix Mix::echo(double delaySeconds, float feedback) const {
  const auto d = static_cast<long long>(std::llround(delaySeconds * SampleRate));
  Mix wet(frames(), wraps_);
  const int laps = wraps_ ? 2 : 1;
  const auto n = static_cast<long long>(frames());
  for (int lap = 0; lap < laps; ++lap) {
    for (long long i = 0; i < n; ++i) {
      const long long from = i - d;
      // Nothing sounded before the start of a one-shot mix, so its first `d` frames stay silent.
      if (!wraps_ && from < 0) continue;
      const std::size_t j = index(from);
      const auto at = static_cast<std::size_t>(i);
      const float dry = (left_[j] + right_[j]) * 0.5f;
      // Repeats bounce left, then right, then left again.
      wet.left_[at] = dry + feedback * wet.right_[j];
      wet.right_[at] = feedback * wet.left_[j];
    }
  }
  return wet;
}

// One factor for both sides keeps the stereo balance. It raises quiet mixes as well as lowering
// loud ones: a highest sample of 1.4 and a peak of 0.7 give 0.5. A silent mix is left alone, since
// there is nothing to divide by.
void Mix::normalise(float peak) {
  float highest = 0.0f;
  for (std::size_t i = 0; i < frames(); ++i) {
    highest = std::max({highest, std::fabs(left_[i]), std::fabs(right_[i])});
  }
  if (highest <= 0.0f) return;
  const float scale = peak / highest;
  for (std::size_t i = 0; i < frames(); ++i) {
    left_[i] *= scale;
    right_[i] *= scale;
  }
}

void Mix::master(double lufs, float ceiling) {
  // Every round shapes these untouched copies afresh; shaping the previous round's result would
  // round the peaks off again and again.
  const std::vector<float> dryLeft = left_;
  const std::vector<float> dryRight = right_;
  const float knee = ceiling * 0.6f;
  const float room = ceiling - knee;
  // The first guess treats loudness as if it simply followed the gain: -19 LUFS with a target of
  // -13 asks for 6 dB, about a factor of 2.
  double gainDb = lufs - integratedLoudness(*this);
  for (int round = 0; round < 4; ++round) {
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    auto shape = [&](float x) {
      const float a = std::fabs(x * gain);
      // At the knee tanh starts with slope 1, so the curve bends without a corner and then
      // flattens towards the ceiling. With a ceiling of 0.75 the knee is 0.45 and the room 0.30,
      // and an amplified sample of 0.75 comes out at about 0.68.
      const float y = a <= knee ? a : knee + room * std::tanh((a - knee) / room);
      return std::copysign(y, x);
    };
    for (std::size_t i = 0; i < frames(); ++i) {
      left_[i] = shape(dryLeft[i]);
      right_[i] = shape(dryRight[i]);
    }
    // Measured on the shaped signal, so what the rounding cost is added to the gain of the next
    // round. If four rounds do not come within 0.05, the last result stands.
    const double missing = lufs - integratedLoudness(*this);
    if (std::fabs(missing) < 0.05) break;
    gainDb += missing;
  }
}

// k counts back from the last frame, which gets exactly 0. For four frames the gains read 9/16,
// 1/4, 1/16, 0 in playing order. A zero length skips the loop and with it the division.
void Mix::fadeOut(double seconds) {
  const std::size_t n = std::min(frames(), framesOf(seconds));
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = frames() - 1 - k;
    const float g = static_cast<float>(k) / static_cast<float>(n);
    left_[i] *= g * g;
    right_[i] *= g * g;
  }
}

// note.duration plays no part: a struck bar rings by its pitch alone, so a repeated note overlaps
// the one before.
void marimba(Mix& mix, const NoteSpec& note) {
  const double f = noteFrequency(note.midi);
  // Low bars ring longer than high ones.
  const double ring = std::clamp(0.45 * std::pow(220.0 / f, 0.5), 0.12, 0.9);
  struct Partial {
    double ratio;
    float amp;
    double decay;
  };
  const std::array<Partial, 3> partials{
      {{1.0, 1.0f, ring}, {3.93, 0.22f, 0.07}, {9.2, 0.05f, 0.02}}};
  // After four time constants the fundamental is down to about 2 %, low enough to stop.
  const std::size_t length = framesOf(ring * 4.0 + 0.02);
  std::array<float, 3> envelope{};
  std::array<float, 3> factor{};
  for (std::size_t k = 0; k < partials.size(); ++k) {
    // Partials above 16 kHz are muted to stay clear of half the sample rate, beyond which they
    // would fold back as false tones. The 9.2 partial drops out from about 1740 Hz upwards.
    envelope[k] = f * partials[k].ratio > 16000.0 ? 0.0f : partials[k].amp;
    factor[k] = decayFactor(partials[k].decay);
  }
  mix.addVoice(note.start, length, note.pan, note.velocity * 0.5f, [=](std::size_t i) mutable {
    const double t = static_cast<double>(i) * Dt;
    float v = 0.0f;
    for (std::size_t k = 0; k < partials.size(); ++k) {
      v += envelope[k] * sine(f * partials[k].ratio * t);
      envelope[k] *= factor[k];
    }
    return v * attackGain(t, 0.0015);
  });
}

// A Karplus-Strong string: a loop filled with noise one period long, smoothed a little on every
// trip, so the noise turns into a tone that darkens as it fades. The seed picks the noise, and
// `brightness` opens both the filter on the noise and the one on the output.
void pluck(Mix& mix, const NoteSpec& note, std::uint32_t seed, float brightness) {
  const double f = noteFrequency(note.midi);
  // A sample comes round after N steps, less the half sample the averaging of each value with
  // its newer neighbour takes off, plus `frac` in the all-pass.
  const double total = SampleRate / f;
  // The 0.4 keeps `frac` between 0.1 and 1.1, where the all-pass coefficient stays well inside -1
  // to 1 and the loop stays stable. For 440 Hz, total is 100.227, n is 100, frac is 0.727 and c
  // about 0.158; the loop lasts 100 - 0.5 + 0.727 = 100.227 samples again.
  const auto n = static_cast<std::size_t>(std::floor(total + 0.4));
  const double frac = total + 0.5 - static_cast<double>(n);
  const auto c = static_cast<float>((1.0 - frac) / (1.0 + frac));
  std::vector<float> line(n);
  Noise noise(seed);
  OnePole soften(400.0f + brightness * 8000.0f);
  float mean = 0.0f;
  for (float& x : line) {
    x = soften(noise.next());
    mean += x;
  }
  mean /= static_cast<float>(n);
  for (float& x : line) x -= mean;  // no offset left to sit in the string

  const double end = note.duration;
  const std::size_t length = framesOf(end + 0.12);
  struct State {
    std::vector<float> line;
    std::size_t pos = 0;
    float apIn = 0.0f;
    float apOut = 0.0f;
  };
  // The buffer is moved, so `line` must not be used after this; the closure holds its own copy of
  // the state.
  State s{std::move(line)};
  // The body of the instrument takes the scratch off the pluck.
  OnePole body(1500.0f + brightness * 6000.0f);
  mix.addVoice(note.start, length, note.pan, note.velocity * 0.9f, [=](std::size_t i) mutable {
    const double t = static_cast<double>(i) * Dt;
    const std::size_t next = s.pos + 1 == s.line.size() ? 0 : s.pos + 1;
    const float y = s.line[s.pos];
    // Averaging neighbours takes away more treble than bass, and the 0.996 makes the low partials
    // fade too.
    const float averaged = 0.5f * (y + s.line[next]) * 0.996f;
    // The first-order all-pass delays by a fraction of a sample without changing the level. It
    // needs the previous input and output, so both are updated only afterwards.
    const float tuned = c * averaged + s.apIn - c * s.apOut;
    s.apIn = averaged;
    s.apOut = tuned;
    s.line[s.pos] = tuned;
    s.pos = next;
    // The body filter sits on the output and not in the loop, so it colours the sound without
    // shifting the pitch or shortening the ring.
    return body(y) * attackGain(t, 0.001) * releaseGain(t, end, 0.12);
  });
}

void electricPiano(Mix& mix, const NoteSpec& note) {
  const double f = noteFrequency(note.midi);
  const double end = note.duration;
  const std::size_t length = framesOf(end + 0.35);
  const float vel = note.velocity;
  mix.addVoice(note.start, length, note.pan, vel * 0.4f, [=](std::size_t i) {
    const double t = static_cast<double>(i) * Dt;
    // The modulation index sets how many overtones sound. At velocity 0.5 it falls from 1.05
    // towards 0.25, so a harder stroke starts brighter and mellows as it rings. Dividing by 2 pi
    // turns the index from radians into the cycles that sine() expects.
    const double index = vel * 1.6 * std::exp(-t / 0.35) + 0.25;
    const float body = sine(f * t + index * sine(f * t) / (2.0 * Pi));
    const float tine = 0.08f * static_cast<float>(std::exp(-t / 0.05)) * sine(f * 7.0 * t);
    const auto decay = static_cast<float>(std::exp(-t / 1.4));
    return (body + tine) * decay * attackGain(t, 0.003) * releaseGain(t, end, 0.3);
  });
}

// There is no release: the note fades by `ring` alone, and the duration can only lengthen the
// rendering. Five time constants leave under 1 % at the cut.
void bell(Mix& mix, const NoteSpec& note, double ratio, double ring) {
  const double f = noteFrequency(note.midi);
  const std::size_t length = framesOf(std::max(note.duration, ring * 5.0));
  const float indexFactor = decayFactor(ring * 0.3);
  const float shimmerFactor = decayFactor(ring * 0.4);
  const float ringFactor = decayFactor(ring);
  mix.addVoice(note.start, length, note.pan, note.velocity * 0.35f,
               [=, index = 2.2f, shimmer = 0.25f, level = 1.0f](std::size_t i) mutable {
                 const double t = static_cast<double>(i) * Dt;
                 // A ratio that is not whole, such as 3.5, puts overtones between the harmonics,
                 // which makes the tone metallic. The index decays faster than the level, so the
                 // clang goes first and a nearly plain tone remains.
                 const float tone = sine(f * t + (index + 0.2) * sine(f * ratio * t) / (2.0 * Pi));
                 const float v =
                     (tone + shimmer * sine(f * 2.76 * t)) * level * attackGain(t, 0.001);
                 index *= indexFactor;
                 shimmer *= shimmerFactor;
                 level *= ringFactor;
                 return v;
               });
}

void pad(Mix& mix, const NoteSpec& note, float brightness) {
  const double f = noteFrequency(note.midi);
  const double end = note.duration;
  const std::size_t length = framesOf(end + 0.7);
  std::vector<float> weights;
  // At most twelve harmonics, all below 9 kHz: note 84, at 1046.5 Hz, gets eight, since the ninth
  // would lie at 9418 Hz.
  for (int k = 1; k <= 12 && f * k < 9000.0; ++k) {
    // Brightness flattens the fall of the harmonics: at 0.3 the second has exp(-0.9) / 2, about
    // 0.2. Above 1.2 the exponent would change sign and favour the high ones.
    weights.push_back(static_cast<float>(std::exp(-(k - 1) * (1.2 - brightness)) / k));
  }
  const Wavetable wave(weights);
  mix.addVoice(note.start, length, note.pan, note.velocity * 0.12f, [=](std::size_t i) {
    const double t = static_cast<double>(i) * Dt;
    // Two voices a few cents apart beat slowly against each other.
    const float v = wave(f * 1.003 * t) + wave(f * 0.997 * t + 0.31);
    return v * attackGain(t, 0.3) * releaseGain(t, end, 0.7);
  });
}

void bass(Mix& mix, const NoteSpec& note, float growl) {
  const double f = noteFrequency(note.midi);
  const double end = note.duration;
  const std::size_t length = framesOf(end + 0.1);
  mix.addVoice(note.start, length, note.pan, note.velocity * 0.55f, [=](std::size_t i) {
    const double t = static_cast<double>(i) * Dt;
    // `growl` scales the whole sweep: 0.8 starts at an index of 1.28 and settles at 0.32, so the
    // bite lies in the first tenth of a second or so.
    const double index = growl * (0.4 + 1.2 * std::exp(-t / 0.08));
    const float v = sine(f * t + index * sine(f * t) / (2.0 * Pi));
    const auto sustain = static_cast<float>(0.7 + 0.3 * std::exp(-t / 0.25));
    return v * sustain * attackGain(t, 0.004) * releaseGain(t, end, 0.09);
  });
}

void brass(Mix& mix, const NoteSpec& note) {
  const double f = noteFrequency(note.midi);
  const double end = note.duration;
  const std::size_t length = framesOf(end + 0.18);
  // The tone opens up as the player blows into it, then settles: a blend of a mellow and a
  // brassy spectrum follows the breath.
  std::vector<float> mellow;
  // The two lists differ only in how fast the harmonics fall: the second has about 0.20 in the
  // mellow one and 0.39 in this one.
  std::vector<float> blaring;
  for (int k = 1; k <= 14 && f * k < 11000.0; ++k) {
    mellow.push_back(static_cast<float>(std::exp(-(k - 1) * 0.9) / k));
    blaring.push_back(static_cast<float>(std::exp(-(k - 1) * 0.25) / k));
  }
  const Wavetable soft(mellow);
  const Wavetable bright(blaring);
  mix.addVoice(note.start, length, note.pan, note.velocity * 0.2f,
               [=, phase = 0.0](std::size_t i) mutable {
                 const double t = static_cast<double>(i) * Dt;
                 // Reaches 1 at 0.06 s, where the second branch also starts at 0.6 + 0.4 = 1, so
                 // there is no jump; it then settles at 0.6.
                 const double open = t < 0.06 ? t / 0.06 : 0.6 + 0.4 * std::exp(-(t - 0.06) / 0.2);
                 const double vibrato = t > 0.25 ? 0.004 * sine(5.5 * t) : 0.0;
                 // The phase is summed step by step because the frequency varies. Multiplying the
                 // current frequency by t would make the phase leap when the vibrato sets in.
                 phase += f * (1.0 + vibrato) * Dt;
                 const auto mixAmount = static_cast<float>(open);
                 const float v = soft(phase) * (1.0f - mixAmount) + bright(phase) * mixAmount;
                 return v * attackGain(t, 0.035) * releaseGain(t, end, 0.16);
               });
}

void flute(Mix& mix, const NoteSpec& note, std::uint32_t seed) {
  const double f = noteFrequency(note.midi);
  const double end = note.duration;
  const std::size_t length = framesOf(end + 0.2);
  Noise noise(seed);
  OnePole breath(2500.0f);
  mix.addVoice(
      note.start, length, note.pan, note.velocity * 0.35f, [=, phase = 0.0](std::size_t i) mutable {
        const double t = static_cast<double>(i) * Dt;
        const double vibrato = t > 0.18 ? 0.005 * std::sin(2.0 * Pi * 5.0 * t) : 0.0;
        phase += f * (1.0 + vibrato) * Dt;
        // The overtones use multiples of the same running phase, so they bend with the vibrato and
        // stay in tune with the fundamental.
        const float tone = sine(phase) + 0.18f * sine(2.0 * phase) + 0.05f * sine(3.0 * phase);
        const float air = 0.05f * breath(noise.next());
        return (tone + air) * attackGain(t, 0.05) * releaseGain(t, end, 0.18);
      });
}

void squareLead(Mix& mix, const NoteSpec& note) {
  const double f = noteFrequency(note.midi);
  const double end = note.duration;
  const std::size_t length = framesOf(end + 0.12);
  mix.addVoice(note.start, length, note.pan, note.velocity * 0.3f,
               [=, phase = 0.0](std::size_t i) mutable {
                 const double t = static_cast<double>(i) * Dt;
                 const double vibrato = t > 0.2 ? 0.004 * std::sin(2.0 * Pi * 5.8 * t) : 0.0;
                 phase += f * (1.0 + vibrato) * Dt;
                 float v = 0.0f;
                 float w = 1.0f;
                 // Odd harmonics only, as in a square wave, but softened by `w`: the first three
                 // weigh 1, 0.183 and 0.061. The limit thins out high notes: at 1760 Hz only the
                 // harmonics 1, 3 and 5 remain.
                 for (int k = 1; k <= 9 && f * k < 10000.0; k += 2, w *= 0.55f) {
                   v += w / static_cast<float>(k) * sine(phase * k);
                 }
                 const auto sustain = static_cast<float>(0.65 + 0.35 * std::exp(-t / 0.15));
                 return v * sustain * attackGain(t, 0.008) * releaseGain(t, end, 0.1);
               });
}

void kick(Mix& mix, double start, float velocity) {
  mix.addVoice(start, framesOf(0.45), 0.0f, velocity * 0.9f, [phase = 0.0](std::size_t i) mutable {
    const double t = static_cast<double>(i) * Dt;
    // The pitch drops from 158 Hz to 48 Hz with a time constant of 25 ms, which gives the thump;
    // summing the phase keeps the falling tone free of jumps.
    phase += (48.0 + 110.0 * std::exp(-t / 0.025)) * Dt;
    return sine(phase) * static_cast<float>(std::exp(-t / 0.16)) * attackGain(t, 0.001);
  });
}

void snare(Mix& mix, double start, float velocity, std::uint32_t seed) {
  Noise noise(seed);
  OnePole smooth(7000.0f);
  mix.addVoice(
      start, framesOf(0.3), 0.05f, velocity * 0.35f, [=, previous = 0.0f](std::size_t i) mutable {
        const double t = static_cast<double>(i) * Dt;
        const float n = smooth(noise.next());
        const float bright = n - previous;  // a first difference lifts the rattle
        previous = n;
        const float rattle = (0.4f * n + 1.2f * bright) * static_cast<float>(std::exp(-t / 0.09));
        // The drum's tone fades twice as fast as the rattle, so the hit ends on the wires.
        const float body = 0.7f * sine(185.0 * t) * static_cast<float>(std::exp(-t / 0.045));
        return (rattle + body) * attackGain(t, 0.001);
      });
}

void hiHat(Mix& mix, double start, float velocity, bool open, float pan, std::uint32_t seed) {
  Noise noise(seed);
  // The length follows the decay: an open hat is rendered for 0.9 s and a closed one for 0.15 s.
  const double decay = open ? 0.18 : 0.03;
  mix.addVoice(start, framesOf(decay * 5.0), pan, velocity * 0.22f,
               [=, p1 = 0.0f, p2 = 0.0f](std::size_t i) mutable {
                 const double t = static_cast<double>(i) * Dt;
                 const float n = noise.next();
                 const float hp = n - 2.0f * p1 + p2;  // second difference: only the sizzle
                 // Shift the older sample first; the other way round, both would hold the current
                 // one.
                 p2 = p1;
                 p1 = n;
                 return 0.5f * hp * static_cast<float>(std::exp(-t / decay)) *
                        attackGain(t, 0.0005);
               });
}

void shaker(Mix& mix, double start, float velocity, float pan, std::uint32_t seed) {
  Noise noise(seed);
  mix.addVoice(start, framesOf(0.14), pan, velocity * 0.14f,
               [=, previous = 0.0f](std::size_t i) mutable {
                 const double t = static_cast<double>(i) * Dt;
                 const float n = noise.next();
                 const float hp = n - previous;
                 previous = n;
                 // Swells for 18 ms and then dies away, both branches meeting at 1. The ramp
                 // starts from zero, so no separate attack is needed.
                 const double env = t < 0.018 ? t / 0.018 : std::exp(-(t - 0.018) / 0.03);
                 return hp * static_cast<float>(env);
               });
}

void clap(Mix& mix, double start, float velocity, std::uint32_t seed) {
  Noise noise(seed);
  OnePole band(4500.0f);
  mix.addVoice(start, framesOf(0.35), -0.05f, velocity * 0.4f,
               [=, previous = 0.0f](std::size_t i) mutable {
                 const double t = static_cast<double>(i) * Dt;
                 const float n = band(noise.next());
                 const float hp = n - previous;
                 previous = n;
                 // Three quick hands, then the room's answer.
                 double env = 0.0;
                 for (double at : {0.0, 0.011, 0.022}) {
                   // The largest envelope wins instead of the sum, so the level never passes 1. By
                   // 11 ms the first hand is down to about 0.11, and the second stands out as a
                   // new stroke.
                   if (t >= at) env = std::max(env, std::exp(-(t - at) / 0.005));
                 }
                 // Starts at 0.55 under the third hand and takes over about 3 ms later, once that
                 // has fallen below it.
                 if (t >= 0.022) env = std::max(env, 0.55 * std::exp(-(t - 0.022) / 0.07));
                 return (hp * 2.5f + n * 0.6f) * static_cast<float>(env) * attackGain(t, 0.0005);
               });
}

// `pitch` is a frequency in Hz here, not a MIDI number.
void woodBlock(Mix& mix, double start, float velocity, double pitch, float pan) {
  mix.addVoice(start, framesOf(0.12), pan, velocity * 0.3f, [=](std::size_t i) {
    const double t = static_cast<double>(i) * Dt;
    const float v =
        sine(pitch * t) + 0.35f * sine(pitch * 2.71 * t) * static_cast<float>(std::exp(-t / 0.008));
    return v * static_cast<float>(std::exp(-t / 0.025)) * attackGain(t, 0.0008);
  });
}

void tambourine(Mix& mix, double start, float velocity, float pan, std::uint32_t seed) {
  Noise noise(seed);
  mix.addVoice(
      start, framesOf(0.4), pan, velocity * 0.1f, [=, previous = 0.0f](std::size_t i) mutable {
        const double t = static_cast<double>(i) * Dt;
        const float n = noise.next();
        const float hp = n - previous;
        previous = n;
        // The two tones sway the noise between 0 and 2 times its level, giving it a metallic ring
        // without sounding as notes of their own.
        const float jingle = 1.0f + 0.6f * sine(6100.0 * t) + 0.4f * sine(7900.0 * t);
        return hp * jingle * static_cast<float>(std::exp(-t / 0.08)) * attackGain(t, 0.002);
      });
}

void timpani(Mix& mix, double start, float velocity, int midi, std::uint32_t seed) {
  const double f = noteFrequency(midi);
  Noise noise(seed);
  OnePole thud(300.0f);
  mix.addVoice(
      start, framesOf(1.6), 0.0f, velocity * 0.55f, [=, phase = 0.0](std::size_t i) mutable {
        const double t = static_cast<double>(i) * Dt;
        // The pitch starts 2 % sharp and relaxes within a few hundredths of a second, like a skin
        // stretched by the blow. The overtones below are taken from the same phase and glide with
        // it.
        phase += f * (1.0 + 0.02 * std::exp(-t / 0.05)) * Dt;
        const float drum = sine(phase) +
                           0.45f * sine(phase * 1.5) * static_cast<float>(std::exp(-t / 0.2)) +
                           0.25f * sine(phase * 1.99) * static_cast<float>(std::exp(-t / 0.3));
        const float mallet = 1.5f * thud(noise.next()) * static_cast<float>(std::exp(-t / 0.03));
        return (drum * static_cast<float>(std::exp(-t / 0.45)) + mallet) * attackGain(t, 0.002);
      });
}

void triangle(Mix& mix, double start, float velocity, float pan) {
  mix.addVoice(start, framesOf(1.2), pan, velocity * 0.08f, [](std::size_t i) {
    const double t = static_cast<double>(i) * Dt;
    // Fixed pitches whose ratios, about 2.01 and 2.85, are not whole, so the ring suggests metal
    // rather than a note in some key.
    const float v = sine(2600.0 * t) + 0.5f * sine(5230.0 * t) + 0.3f * sine(7410.0 * t);
    return v * static_cast<float>(std::exp(-t / 0.35)) * attackGain(t, 0.001);
  });
}

}  // namespace tilvora::soundgen
