// built_tracks_test.cpp -- the music loops as built, read with libvorbisfile rather than through
// the game: long enough to last a level, wrapping without a click or a gap, and mastered alike,
// with integrated loudness and true peak measured the broadcast way (ITU-R BS.1770: K-weighting,
// gated 400 ms blocks, 4x oversampled peaks).
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace tilvora {
namespace {

const std::filesystem::path assetDir =
    std::filesystem::path(TILVORA_BUILD_DIR) / "generated" / "assets";

constexpr int Rate = 44100;

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
  std::size_t frames() const { return left.size(); }
};

// The whole stream as floats; empty when the file is missing or is not a stereo Vorbis stream.
Stereo decodeVorbis(const std::filesystem::path& path) {
  Stereo out;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return out;
  const vorbis_info* info = ov_info(&file, -1);
  if (info != nullptr && info->channels == 2 && info->rate == Rate) {
    int section = 0;
    for (;;) {
      float** pcm = nullptr;
      const long n = ov_read_float(&file, &pcm, 4096, &section);
      if (n <= 0) break;
      out.left.insert(out.left.end(), pcm[0], pcm[0] + n);
      out.right.insert(out.right.end(), pcm[1], pcm[1] + n);
    }
  }
  ov_clear(&file);
  return out;
}

// One second-order section, direct form I.
struct Section {
  std::array<double, 3> b;
  std::array<double, 3> a;  // a[0] is 1
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double operator()(double x) {
    const double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting pre-filter (a high shelf of about +4 dB above 1.7 kHz) and the RLB high-pass,
// from their analogue prototypes by the bilinear transform at this sample rate.
std::array<Section, 2> kWeighting(double fs) {
  double k = std::tan(std::numbers::pi * 1681.974450955533 / fs);
  double q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  const Section shelf{
      {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0},
      {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0}};
  k = std::tan(std::numbers::pi * 38.13547087602444 / fs);
  q = 0.5003270373238773;
  a0 = 1.0 + k / q + k * k;
  const Section highPass{{1.0, -2.0, 1.0},
                         {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0}};
  return {shelf, highPass};
}

double lufs(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

// Integrated loudness in LUFS (both channels weighted 1).
double integratedLoudness(const Stereo& s) {
  const std::size_t step = Rate / 10;  // blocks of 400 ms start every 100 ms
  std::vector<double> steps((s.frames() + step - 1) / step, 0.0);
  for (const auto* channel : {&s.left, &s.right}) {
    auto filters = kWeighting(Rate);
    for (std::size_t i = 0; i < channel->size(); ++i) {
      const double v = filters[1](filters[0]((*channel)[i]));
      steps[i / step] += v * v;
    }
  }
  std::vector<double> blocks;
  for (std::size_t j = 0; (j + 4) * step <= s.frames(); ++j)
    blocks.push_back((steps[j] + steps[j + 1] + steps[j + 2] + steps[j + 3]) / (4.0 * step));
  auto meanAbove = [&blocks](double gate) {
    double sum = 0;
    int n = 0;
    for (double z : blocks) {
      if (z > 0 && lufs(z) > gate) {
        sum += z;
        ++n;
      }
    }
    return n > 0 ? sum / n : 0.0;
  };
  const double absolute = meanAbove(-70.0);
  if (absolute <= 0) return -HUGE_VAL;
  const double relative = meanAbove(lufs(absolute) - 10.0);
  return lufs(relative);
}

// The highest level between the samples as well as on them: each channel interpolated at three
// points between neighbouring samples by a Hann-windowed sinc of 32 taps. Only the stretches
// near the loudest samples can hold the highest inter-sample peak, so the rest is skipped.
double truePeakDb(const Stereo& s) {
  constexpr int half = 16;
  std::array<std::array<double, 2 * half>, 3> taps{};
  for (int p = 1; p <= 3; ++p) {
    for (int j = 0; j < 2 * half; ++j) {
      const double t = static_cast<double>(j - half + 1) - p / 4.0;  // sample offset - position
      const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
      const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / half);
      taps[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(j)] = sinc * window;
    }
  }
  double peak = 0;
  for (const auto* channel : {&s.left, &s.right})
    for (float v : *channel) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  const double near = peak * 0.5;
  double highest = peak;
  for (const auto* channel : {&s.left, &s.right}) {
    const std::vector<float>& x = *channel;
    const auto n = static_cast<long>(x.size());
    for (long i = 0; i + 1 < n; ++i) {
      if (std::max(std::fabs(x[static_cast<std::size_t>(i)]),
                   std::fabs(x[static_cast<std::size_t>(i + 1)])) < near)
        continue;
      for (const auto& phase : taps) {
        double v = 0;
        for (int j = 0; j < 2 * half; ++j) {
          // The loop goes round, as it does when the game plays it.
          const long at = ((i + j - half + 1) % n + n) % n;
          v += phase[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(at)];
        }
        highest = std::max(highest, std::fabs(v));
      }
    }
  }
  return 20.0 * std::log10(highest);
}

// How far the first samples after the wrap land from what the two seconds before it predict,
// against the same miss everywhere in those two seconds. The prediction is linear, of order 32,
// fitted to those seconds (autocorrelation and the Levinson-Durbin recursion): it follows tones,
// bass and the room's tail closely, so a wave cut short, a jump or a gap stands out even where
// drums and noise make neighbouring samples differ a lot.
struct WrapCheck {
  double atWrap;    // the largest miss on the first sixteen samples after the wrap
  double ordinary;  // the 99.9th percentile of the misses before it
};

WrapCheck wrapCheck(const std::vector<float>& x) {
  constexpr std::size_t order = 32;
  constexpr std::size_t after = 16;
  const std::size_t n = x.size();
  const std::size_t span = std::min<std::size_t>(n - after, 2 * Rate);
  // Through two low-pass poles at 1.5 kHz first: a jump keeps much of its size, while the hiss of
  // cymbals and shakers, which no prediction follows, mostly goes.
  const double pole = std::exp(-2.0 * std::numbers::pi * 1500.0 / Rate);
  std::vector<double> w;
  double first = 0;
  double second = 0;
  for (std::size_t i = n - span; i < n + after; ++i) {
    first = (1 - pole) * x[i % n] + pole * first;
    second = (1 - pole) * first + pole * second;
    w.push_back(second);
  }

  std::array<double, order + 1> r{};
  for (std::size_t k = 0; k <= order; ++k)
    for (std::size_t i = k; i < span; ++i) r[k] += w[i] * w[i - k];
  r[0] *= 1.0001;  // a noise floor 40 dB down keeps a pure tone's recursion stable
  std::array<double, order + 1> a{};
  a[0] = 1.0;
  double error = r[0];
  for (std::size_t m = 1; m <= order && error > 0; ++m) {
    double acc = r[m];
    for (std::size_t k = 1; k < m; ++k) acc += a[k] * r[m - k];
    const double reflection = -acc / error;
    std::array<double, order + 1> next = a;
    for (std::size_t k = 1; k < m; ++k) next[k] = a[k] + reflection * a[m - k];
    next[m] = reflection;
    a = next;
    error *= 1.0 - reflection * reflection;
  }
  auto miss = [&](std::size_t i) {
    double v = w[i];
    for (std::size_t k = 1; k <= order; ++k) v += a[k] * w[i - k];
    return std::fabs(v);
  };
  std::vector<double> before;
  for (std::size_t i = order; i < span; ++i) before.push_back(miss(i));
  const auto at = before.begin() + static_cast<long>(before.size() * 999 / 1000);
  std::nth_element(before.begin(), at, before.end());
  double wrap = 0;
  for (std::size_t i = span; i < span + after; ++i) wrap = std::max(wrap, miss(i));
  return {wrap, *at};
}

double rms(const std::vector<float>& x, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(count));
}

Stereo sine(double hz, double amplitude, double seconds, double phase = 0) {
  Stereo s;
  const auto n = static_cast<std::size_t>(seconds * Rate);
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<float>(
        amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / Rate + phase));
    s.left.push_back(v);
    s.right.push_back(v);
  }
  return s;
}

// The meters themselves, on signals whose readings are known.
TEST(TrackMeters, ReadKnownSignals) {
  // A 997 Hz tone at -20 dBFS in both channels reads -20 LUFS (K-weighting is flat there, within a
  // tenth), and gating leaves out the silence after it.
  Stereo tone = sine(997, 0.1, 10);
  EXPECT_NEAR(integratedLoudness(tone), -20.0, 0.15);
  const std::size_t sounding = tone.frames();
  tone.left.resize(sounding * 2, 0.0f);
  tone.right.resize(sounding * 2, 0.0f);
  EXPECT_NEAR(integratedLoudness(tone), -20.0, 0.15);
  // Low frequencies count for less, high ones for more.
  EXPECT_LT(integratedLoudness(sine(40, 0.1, 5)), -21.0);
  EXPECT_GT(integratedLoudness(sine(8000, 0.1, 5)), -17.0);

  // A quarter-rate tone sampled 45 degrees off its crests: every sample is at 0.707 of the crest,
  // the true peak is the crest itself.
  const Stereo offCrest = sine(Rate / 4.0, 0.5, 1, std::numbers::pi / 4);
  double samplePeak = 0;
  for (float v : offCrest.left) samplePeak = std::max(samplePeak, static_cast<double>(v));
  EXPECT_NEAR(20 * std::log10(samplePeak), 20 * std::log10(0.5) - 3.01, 0.05);
  EXPECT_NEAR(truePeakDb(offCrest), 20 * std::log10(0.5), 0.3);
}

TEST(TrackMeters, WrapCheckPassesAWholeWaveAndCatchesACutOne) {
  // 220 whole periods in three seconds join smoothly; 220.3 end part-way through a wave.
  for (const double periods : {220.0, 220.3}) {
    SCOPED_TRACE(periods);
    const Stereo s = sine(periods / 3, 0.5, 3);
    const WrapCheck check = wrapCheck(s.left);
    if (periods == 220.0)
      EXPECT_LE(check.atWrap, check.ordinary);
    else
      EXPECT_GT(check.atWrap, 10 * check.ordinary);
  }
}

struct Track {
  const char* file;
  double minimumSeconds;
};

constexpr Track Tracks[] = {
    {"music0.ogg", 60.0},                   // menu
    {"music1.ogg", 90.0},                   // levels 1, 4, 7, 10
    {"music2.ogg", 90.0},                   // levels 2, 5, 8, 11
    {"music3.ogg", 90.0},                   // levels 3, 6, 9, 12
    {"music_kids_play_loop_02.ogg", 30.0},  // level finished or failed
    {"music_kids_play_loop_01.ogg", 30.0},  // all levels completed
};

TEST(BuiltTracks, LastLongWrapCleanlyAndShareOneLoudness) {
  std::vector<double> loudness;
  for (const Track& track : Tracks) {
    SCOPED_TRACE(track.file);
    const Stereo s = decodeVorbis(assetDir / track.file);
    ASSERT_GT(s.frames(), 0u) << "missing, or not a 44100 Hz stereo Vorbis stream";
    ASSERT_EQ(s.left.size(), s.right.size());

    const double seconds = static_cast<double>(s.frames()) / Rate;
    EXPECT_GE(seconds, track.minimumSeconds);
    // Every sound is held decoded in memory: a few minutes at most.
    EXPECT_LE(seconds, 180.0);

    for (const auto* channel : {&s.left, &s.right}) {
      const WrapCheck wrap = wrapCheck(*channel);
      EXPECT_LE(wrap.atWrap, wrap.ordinary) << "a click where the loop wraps";
      // No gap either: the music plays right up to the wrap and from it, where a gap or a fade
      // would be 40 dB or more under the track's level.
      const double whole = rms(*channel, 0, channel->size());
      const std::size_t edge = Rate / 10;
      EXPECT_GT(rms(*channel, 0, edge), 0.03 * whole) << "a gap at the start";
      EXPECT_GT(rms(*channel, channel->size() - edge, edge), 0.03 * whole) << "a gap at the end";
    }

    const double integrated = integratedLoudness(s);
    EXPECT_GE(integrated, -16.0);
    EXPECT_LE(integrated, -12.0);
    EXPECT_LE(truePeakDb(s), -1.0);
    loudness.push_back(integrated);
  }
  ASSERT_FALSE(loudness.empty());
  const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
  EXPECT_LE(*loudest - *quietest, 1.0) << "the loops differ in loudness";
}

}  // namespace
}  // namespace tilvora
