// soundgen_test.cpp -- the generated music and effects: present, Ogg Vorbis at 44100 Hz stereo, of
// the right length, audible, and every music loop joining without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "assets/manifest.h"

namespace tilvora {
namespace {

// Checks the generated sound files one by one, from their raw bytes up to the decoded samples.
// Each file is read whole; vorbisFormat takes the channel count and rate from its header, and
// decode turns the same bytes into interleaved samples for the length, loudness and loop checks.
// The loop check compares the jump from the last sample to the first with the steps inside the
// channel, and two plain tests try these helpers on made-up input. decode relies on the audio
// device that SetUpTestSuite opens.
const std::filesystem::path assetDir =
    std::filesystem::path(TILVORA_BUILD_DIR) / "generated" / "assets";

// A file that cannot be opened gives an empty vector, which vorbisFormat then turns down.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StreamFormat {
  int channels;
  std::uint32_t rate;
};

// The identification header that opens every Vorbis stream, read straight from the first Ogg page
// so the check sees the file's own format rather than what a decoder converted it to.
std::optional<StreamFormat> vorbisFormat(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t pageHeader = 27;
  if (bytes.size() < pageHeader || !std::equal(bytes.begin(), bytes.begin() + 4, "OggS")) return {};
  // Byte 26 counts the entries of the segment table, one byte each, that follows the fixed header:
  // with one entry the packet starts at byte 28.
  const std::size_t packet = pageHeader + bytes[26];
  // The highest packet byte read below is p[15], so 16 bytes must be there.
  if (bytes.size() < packet + 16) return {};
  const std::uint8_t* p = bytes.data() + packet;
  if (p[0] != 1 || !std::equal(p + 1, p + 7, "vorbis")) return {};
  // The rate is stored low byte first: 44100 is 0xAC44 and arrives as 44 AC 00 00.
  const std::uint32_t rate = std::uint32_t{p[12]} | std::uint32_t{p[13]} << 8 |
                             std::uint32_t{p[14]} << 16 | static_cast<std::uint32_t>(p[15]) << 24;
  return StreamFormat{p[11], rate};
}

// The largest neighbouring-sample step that is still ordinary for this channel: the 95th
// percentile of all steps, wrap included.
int typicalStep(const std::vector<int>& channel) {
  std::vector<int> steps;
  steps.reserve(channel.size());
  for (std::size_t i = 0; i + 1 < channel.size(); ++i)
    steps.push_back(std::abs(channel[i + 1] - channel[i]));
  if (steps.empty()) return 0;
  // For a non-empty list the index stays below the size: 44099 steps give index 41894. nth_element
  // then puts the right value there without sorting the rest.
  const auto at = steps.begin() + static_cast<long>(steps.size() * 95 / 100);
  std::nth_element(steps.begin(), at, steps.end());
  return *at;
}

// The step the ear gets when the loop starts over. The channel must not be empty.
int seamJump(const std::vector<int>& channel) { return std::abs(channel.front() - channel.back()); }

std::vector<int> channelOf(const std::vector<std::int16_t>& interleaved, int channel) {
  std::vector<int> out;
  for (std::size_t i = static_cast<std::size_t>(channel); i < interleaved.size(); i += 2)
    out.push_back(interleaved[i]);
  return out;
}

TEST(SoundSeamCheck, PassesAWholeWaveAndCatchesACutOne) {
  // 100 whole periods join smoothly; 100.25 periods end a quarter wave from where they began.
  auto wave = [](double periods) {
    const int frames = 44100;
    std::vector<int> samples;
    for (int i = 0; i < frames; ++i) {
      // The half-frame offset places the samples evenly about the seam: the whole wave starts near
      // 142 and ends near -142, a jump of one ordinary step of about 285. The cut wave ends near
      // 20000, so its jump is about 70 times that.
      samples.push_back(static_cast<int>(
          std::lround(20000.0 * std::sin(2.0 * std::numbers::pi * periods * (i + 0.5) / frames))));
    }
    return samples;
  };
  const auto whole = wave(100.0);
  EXPECT_LE(seamJump(whole), typicalStep(whole));
  const auto cut = wave(100.25);
  EXPECT_GT(seamJump(cut), typicalStep(cut));
}

TEST(SoundFormatCheck, RejectsWhatIsNotAVorbisStream) {
  EXPECT_FALSE(vorbisFormat({}).has_value());
  const std::string wav = "RIFF\x24\0\0\0WAVEfmt ";
  EXPECT_FALSE(vorbisFormat({wav.begin(), wav.end()}).has_value());
  // Has the page marker and a segment count of 1, so the packet would start at byte 28, just where
  // the data ends; the second size check must turn it down.
  std::vector<std::uint8_t> truncated(28, 0);
  std::copy_n("OggS", 4, truncated.begin());
  truncated[26] = 1;
  EXPECT_FALSE(vorbisFormat(truncated).has_value());
}

struct SoundCase {
  const char* file;
  bool music;
};

void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.file; }

class GeneratedSound : public testing::TestWithParam<SoundCase> {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already set in the environment. It has to be set before
    // the audio subsystem starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audioOpen_ =
        SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) == 0;
  }
  static void TearDownTestSuite() {
    if (audioOpen_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Decodes through the same mixer the game plays with, into 44100 Hz 16-bit stereo.
  static std::vector<std::int16_t> decode(const std::vector<std::uint8_t>& bytes) {
    // The stream only borrows `bytes`, and the final 1 has the loader close it, also when loading
    // fails.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) return {};
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    // alen counts bytes, hence the division. The samples are copied because Mix_FreeChunk releases
    // the buffer they lie in.
    std::vector<std::int16_t> out(samples, samples + chunk->alen / sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return out;
  }

  static inline bool audioOpen_ = false;
};

TEST_P(GeneratedSound, IsAnAudibleVorbisFileOfTheRightLength) {
  const auto& [file, music] = GetParam();
  const auto path = assetDir / file;
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " was not generated";
  const auto bytes = readFile(path);
  EXPECT_LT(bytes.size(), 15728640u) << "larger than the game's sound buffer";

  const auto format = vorbisFormat(bytes);
  ASSERT_TRUE(format.has_value()) << file << " is not an Ogg Vorbis stream";
  EXPECT_EQ(format->channels, 2);
  EXPECT_EQ(format->rate, 44100u);

  ASSERT_TRUE(audioOpen_) << SDL_GetError();
  int rate = 0;
  Uint16 sampleFormat = 0;
  int channels = 0;
  // The device may open with another rate or channel count than asked for, and decode reads 16-bit
  // samples while the length below assumes two channels at 44100 Hz, so the real values are
  // checked first.
  ASSERT_NE(Mix_QuerySpec(&rate, &sampleFormat, &channels), 0);
  ASSERT_EQ(rate, 44100);
  ASSERT_EQ(channels, 2);
  ASSERT_EQ(sampleFormat, AUDIO_S16SYS);

  const auto samples = decode(bytes);
  ASSERT_FALSE(samples.empty()) << file << " does not decode: " << Mix_GetError();
  // Both channels are counted in samples.size(): 2646000 samples are 30 seconds.
  const double seconds = static_cast<double>(samples.size()) / 2.0 / 44100.0;
  if (music) {
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 180.0);
  } else {
    EXPECT_GT(seconds, 0.0);
    EXPECT_LT(seconds, 2.0);
  }

  double power = 0.0;
  for (std::int16_t s : samples) power += static_cast<double>(s) * s;
  const double rms = std::sqrt(power / static_cast<double>(samples.size()));
  EXPECT_GT(rms, 300.0) << file << " is close to silent";

  if (!music) return;
  for (int channel = 0; channel < 2; ++channel) {
    const auto wave = channelOf(samples, channel);
    // The limit comes from the track itself, so a loud, bright track may have a larger jump at its
    // seam than a quiet one.
    EXPECT_LE(seamJump(wave), typicalStep(wave))
        << file << " clicks where the loop wraps (channel " << channel << ")";
  }
}

const SoundCase AllSounds[] = {
    {"music0.ogg", true},
    {"music1.ogg", true},
    {"music2.ogg", true},
    {"music3.ogg", true},
    {"music_kids_play_loop_02.ogg", true},
    {"music_kids_play_loop_01.ogg", true},
    {"ui_menu_popup_02.ogg", false},
    {"chime_tinkle_wood_bell_positive_04.ogg", false},
    {"beep_funny_scanning_targeting_02.ogg", false},
};

INSTANTIATE_TEST_SUITE_P(AllNine, GeneratedSound, testing::ValuesIn(AllSounds),
                         [](const testing::TestParamInfo<SoundCase>& tested) {
                           std::string name = tested.param.file;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the extension goes: music0.ogg becomes music0.
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The generator makes what the manifest lists: the nine sounds above, music as music.
TEST(SoundManifest, ListsExactlyTheNineSounds) {
  // With equal sizes and nine different names above, finding each of them leaves no room for an
  // extra manifest entry.
  ASSERT_EQ(std::size(manifest::Sounds), std::size(AllSounds));
  for (const SoundCase& sound : AllSounds) {
    SCOPED_TRACE(sound.file);
    const auto it = std::find_if(
        std::begin(manifest::Sounds), std::end(manifest::Sounds),
        [&sound](const manifest::Sound& s) { return std::string(s.name) == sound.file; });
    ASSERT_NE(it, std::end(manifest::Sounds)) << "not in the manifest";
    EXPECT_EQ(it->role == manifest::SoundRole::Music, sound.music);
  }
}

}  // namespace
}  // namespace tilvora
