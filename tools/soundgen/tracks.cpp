// tracks.cpp -- the arrangements. Every loop is written bar by bar over a chord progression whose
// last chord leads back into the first, so the wrap sounds like the song going round again.
#include "tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "score.h"

namespace tilvora::soundgen {

namespace {

constexpr float Peak = 0.891f;  // -1 dBFS
// Loops are mastered a little lower: the encoder overshoots dense mixes by up to a decibel, and
// after decoding their peaks land near -1 dBFS instead of at full scale.
constexpr float LoopPeak = 0.84f;

// A loop in the making: a dry layer for drums and bass and a roomy layer for the tuned parts.
struct Band {
  Song song;
  Mix tight;
  Mix room;

  explicit Band(Song s) : song(s), tight(s.frames(), true), room(s.frames(), true) {}

  double at(double beat) const { return song.seconds(beat); }
  double length(double beats) const { return song.seconds(beats); }

  Mix finish(float roomSize, float wet) const {
    Mix out(song.frames(), true);
    out.addMix(tight, 1.0f);
    out.addMix(room, 1.0f);
    // Drums and bass reach the room only a little, so they stay punchy.
    Mix send(song.frames(), true);
    send.addMix(room, 1.0f);
    send.addMix(tight, 0.25f);
    out.addMix(send.reverb(roomSize, 0.45f), wet);
    // Every loop sits at about the same loudness, so switching screens never jumps in level.
    out.master(0.18f, LoopPeak, 1.5f);
    out.normalise(LoopPeak);
    return out;
  }
};

std::vector<Chord> progression(std::initializer_list<std::string_view> names) {
  std::vector<Chord> chords;
  for (auto name : names) chords.push_back(chord(name));
  return chords;
}

std::uint32_t seedOf(std::uint32_t part, std::uint32_t index) {
  return (part + 1) * 2654435761u ^ (index + 1) * 40503u;
}

// Places a written melody starting at `fromBeat`; `play` gets each note with its timing filled in.
template <typename Play>
void playMelody(const Band& band, std::string_view text, double fromBeat, float legato, Play play) {
  std::uint32_t i = 0;
  for (const ScoreNote& n : melody(text)) {
    NoteSpec voice{band.at(fromBeat + n.beat), band.length(n.length) * legato, n.midi, 0.8f, 0.0f};
    play(voice, n, i++);
  }
}

// Light swing of loudness so repeated notes do not sound like a machine.
float accent(double beat) {
  const double inBeat = beat - std::floor(beat);
  if (inBeat == 0.0) return std::fmod(beat, 2.0) == 0.0 ? 1.0f : 0.9f;
  return inBeat == 0.5 ? 0.75f : 0.6f;
}

Mix menuMusic() {
  // Calm and sunny: electric piano and a soft pad under a breathy flute, F major.
  Band band(Song{88.0, 4, 8});
  const auto chords = progression({"F", "Dm7", "Bbmaj7", "C", "F", "Am", "Bb", "C7"});
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    for (double hit : {0.0, 2.0}) {
      int k = 0;
      for (int note : voicing(c, 53, 4)) {
        // A slightly rolled chord, lowest note first.
        electricPiano(band.room, {band.at(b0 + hit) + 0.012 * k, band.length(1.9), note, 0.5f,
                                  -0.35f + 0.2f * static_cast<float>(k)});
        ++k;
      }
    }
    int k = 0;
    for (int note : voicing(c, 65, 3)) {
      pad(band.room, {band.at(b0), band.length(3.8), note, 0.55f, k % 2 ? 0.6f : -0.6f}, 0.3f);
      ++k;
    }
    const int root = bassNote(c, 36);
    bass(band.tight, {band.at(b0), band.length(1.4), root, 0.8f, 0.0f}, 0.3f);
    bass(band.tight, {band.at(b0 + 1.5), band.length(0.4), root, 0.5f, 0.0f}, 0.3f);
    bass(band.tight,
         {band.at(b0 + 2.0), band.length(1.8), root + 7 > 47 ? root - 5 : root + 7, 0.7f, 0.0f},
         0.3f);
    kick(band.tight, band.at(b0), 0.45f);
    kick(band.tight, band.at(b0 + 2.0), 0.35f);
    for (int e = 0; e < 8; ++e) {
      const double beat = b0 + e * 0.5;
      shaker(band.tight, band.at(beat), e % 2 ? 0.9f : 0.55f, 0.45f, seedOf(1, bar * 8 + e));
    }
    if (bar % 4 == 3) triangle(band.room, band.at(b0 + 3.5), 0.6f, -0.5f);
  }
  playMelody(band,
             "A4/1 C5/1 F5/1.5 E5/.5 D5/1 C5/1 A4/2 Bb4/1 D5/1 F5/1 E5/.5 D5/.5 C5/3 r/1 "
             "A4/.5 Bb4/.5 C5/1 F5/1 G5/1 A5/1.5 G5/.5 E5/2 D5/1 F5/1 D5/1 Bb4/1 "
             "G4/1 Bb4/1 C5/1.5 r/.5",
             0.0, 0.95f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
               voice.velocity = 0.75f;
               voice.pan = 0.15f;
               flute(band.room, voice, seedOf(2, i));
             });
  return band.finish(0.75f, 0.45f);
}

Mix marimbaMusic() {
  // Bouncy: two marimbas trading an eighth-note ostinato and a tune, woodblocks on the off-beats.
  Band band(Song{132.0, 4, 12});
  const auto chords = progression({"G", "D", "Em", "C", "G", "D", "C", "D", "Em", "C", "G", "D"});
  constexpr std::array<int, 8> pattern{0, 1, 2, 1, 3, 1, 2, 1};
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    const auto notes = voicing(c, 55, 4);
    for (int e = 0; e < 8; ++e) {
      const double beat = b0 + e * 0.5;
      marimba(band.room,
              {band.at(beat), band.length(0.5), notes[pattern[e]], 0.5f * accent(beat), -0.4f});
    }
    const int root = bassNote(c, 43);
    marimba(band.room, {band.at(b0), band.length(1.0), root - 12, 1.0f, 0.0f});
    marimba(band.room, {band.at(b0 + 1.5), band.length(0.5), root, 0.6f, 0.0f});
    marimba(band.room, {band.at(b0 + 2.0), band.length(1.0), root - 5, 0.9f, 0.0f});
    bass(band.tight, {band.at(b0), band.length(1.2), root - 12, 0.55f, 0.0f}, 0.2f);
    bass(band.tight, {band.at(b0 + 2.0), band.length(1.2), root - 5, 0.5f, 0.0f}, 0.2f);
    kick(band.tight, band.at(b0), 0.6f);
    kick(band.tight, band.at(b0 + 2.0), 0.5f);
    kick(band.tight, band.at(b0 + 2.5), 0.3f);
    woodBlock(band.tight, band.at(b0 + 1.0), 0.8f, 1250.0, 0.5f);
    woodBlock(band.tight, band.at(b0 + 3.0), 0.8f, 1250.0, 0.5f);
    woodBlock(band.tight, band.at(b0 + 3.5), 0.5f, 830.0, -0.5f);
    for (int e = 0; e < 8; ++e) {
      shaker(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.5f : 0.8f, -0.3f, seedOf(3, bar * 8 + e));
    }
  }
  playMelody(band,
             "D5/.5 G5/.5 B5/.5 G5/.5 A5/1 G5/1 F#5/.5 E5/.5 D5/1 A4/1 D5/1 "
             "E5/.5 G5/.5 B5/1 A5/.5 G5/.5 E5/1 G5/1.5 E5/.5 C5/2 "
             "B4/.5 D5/.5 G5/.5 D5/.5 B5/1 A5/1 A5/.5 F#5/.5 D5/.5 F#5/.5 A5/2 "
             "G5/.5 E5/.5 C5/.5 E5/.5 G5/1 E5/1 F#5/1 A5/1 D6/2 "
             "B5/.5 A5/.5 G5/1 E5/1 G5/1 E5/.5 G5/.5 C6/1 B5/1 G5/1 "
             "D5/1 G5/.5 A5/.5 B5/2 A5/.5 G5/.5 F#5/.5 E5/.5 D5/1 r/1",
             0.0, 1.0f, [&](NoteSpec voice, const ScoreNote& n, std::uint32_t) {
               voice.pan = 0.35f;
               voice.velocity = 0.9f;
               if (n.length < 1.5) {
                 marimba(band.room, voice);
                 return;
               }
               // Marimba players roll long notes instead of holding them.
               for (double r = 0.0; r < n.length - 0.01; r += 0.25) {
                 NoteSpec stroke = voice;
                 stroke.start = band.at(n.beat + r);
                 stroke.velocity = r == 0.0 ? 0.9f : 0.45f;
                 marimba(band.room, stroke);
               }
             });
  return band.finish(0.55f, 0.3f);
}

Mix pizzicatoMusic() {
  // Light and a little sly: plucked strings in three-four, D minor, a glockenspiel joins halfway.
  Band band(Song{138.0, 3, 16});
  const auto chords = progression({"Dm", "Dm", "Gm", "Dm", "Bb", "Gm", "A", "A7", "Dm", "Dm", "Gm",
                                   "C", "F", "Bb", "Gm", "A7"});
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 3.0;
    const int root = bassNote(c, 38);
    pluck(band.room, {band.at(b0), band.length(0.7), root, 0.95f, -0.1f}, seedOf(4, bar), 0.35f);
    for (int beat = 1; beat < 3; ++beat) {
      int k = 0;
      for (int note : voicing(c, 57, 3)) {
        pluck(band.room,
              {band.at(b0 + beat) + 0.006 * k, band.length(0.35), note, 0.4f, -0.45f + 0.15f * k},
              seedOf(5, bar * 16 + beat * 4 + k), 0.4f);
        ++k;
      }
      hiHat(band.tight, band.at(b0 + beat), 0.35f, false, 0.3f, seedOf(6, bar * 4 + beat));
    }
    if (bar % 2 == 0) kick(band.tight, band.at(b0), 0.35f);
    if (bar % 4 == 0) triangle(band.room, band.at(b0), 0.7f, 0.6f);
  }
  playMelody(
      band,
      "A4/1 D5/.5 E5/.5 F5/1 E5/.5 D5/.5 C#5/1 D5/1 Bb4/1 D5/.5 G5/.5 Bb5/1 A5/1.5 F5/.5 D5/1 "
      "F5/.5 G5/.5 F5/.5 D5/.5 Bb4/1 G4/.5 Bb4/.5 D5/1 G5/1 E5/.5 F5/.5 E5/.5 C#5/.5 A4/1 "
      "C#5/1 E5/1 G5/1 F5/.5 E5/.5 F5/.5 A5/.5 D6/1 A5/1 F5/1 D5/1 G5/.5 A5/.5 Bb5/1 G5/1 "
      "E5/.5 F5/.5 G5/1 C5/1 A5/1 F5/.5 G5/.5 A5/1 Bb5/1 A5/.5 G5/.5 F5/1 "
      "G5/.5 F5/.5 E5/.5 D5/.5 Bb4/1 A4/1 C#5/1 E5/.5 r/.5",
      0.0, 1.0f, [&](NoteSpec voice, const ScoreNote& n, std::uint32_t i) {
        voice.pan = 0.3f;
        voice.velocity = 0.85f;
        voice.duration = std::min(voice.duration, band.length(0.6));
        pluck(band.room, voice, seedOf(7, i), 0.55f);
        if (n.beat >= 24.0 && n.beat < 42.0) {
          NoteSpec glock = voice;
          glock.midi += 12;
          glock.velocity = 0.3f;
          glock.pan = -0.25f;
          bell(band.room, glock, 3.0, 0.35);
        }
      });
  return band.finish(0.6f, 0.35f);
}

Mix synthPopMusic() {
  // Gentle synth-pop: a wide pad, an echoing arpeggio, four-on-the-floor and a soft square lead.
  Band band(Song{128.0, 4, 12});
  const auto chords = progression({"Am", "F", "C", "G", "Am", "F", "C", "G", "F", "G", "C", "G"});
  Mix arp(band.song.frames(), true);
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    int k = 0;
    for (int note : voicing(c, 57, 4)) {
      pad(band.room, {band.at(b0), band.length(3.9), note, 0.6f, k % 2 ? 0.7f : -0.7f}, 0.55f);
      ++k;
    }
    const auto notes = voicing(c, 64, 4);
    constexpr std::array<int, 8> pattern{0, 1, 2, 3, 2, 1, 2, 3};
    for (int e = 0; e < 8; ++e) {
      const double beat = b0 + e * 0.5;
      pluck(arp, {band.at(beat), band.length(0.3), notes[pattern[e]], 0.45f * accent(beat), 0.0f},
            seedOf(8, bar * 8 + e), 0.95f);
    }
    const int root = bassNote(c, 33);
    for (int e = 0; e < 8; ++e) {
      bass(band.tight, {band.at(b0 + e * 0.5), band.length(0.4), root, e % 2 ? 0.55f : 0.75f, 0.0f},
           0.8f);
    }
    for (int beat = 0; beat < 4; ++beat) {
      kick(band.tight, band.at(b0 + beat), 0.7f);
      hiHat(band.tight, band.at(b0 + beat + 0.5), 0.6f, beat == 3, 0.35f,
            seedOf(9, bar * 4 + beat));
    }
    clap(band.tight, band.at(b0 + 1.0), 0.55f, seedOf(10, bar * 2));
    clap(band.tight, band.at(b0 + 3.0), 0.55f, seedOf(10, bar * 2 + 1));
  }
  playMelody(band,
             "A4/1 C5/1 E5/1.5 D5/.5 C5/1 A4/1 F4/2 G4/1 C5/1 E5/1 G5/1 F5/1.5 E5/.5 D5/2 "
             "A5/1 G5/.5 E5/.5 D5/1 E5/1 C5/1 A4/1 C5/1 D5/1 E5/1.5 G5/.5 E5/1 C5/1 D5/2 B4/2 "
             "A4/.5 C5/.5 F5/1 E5/1 C5/1 D5/1 G5/1 B5/1.5 A5/.5 G5/1 E5/1 C5/1 E5/1 D5/2 B4/1 r/1",
             0.0, 0.9f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
               voice.velocity = 0.7f;
               voice.pan = 0.1f;
               squareLead(band.room, voice);
             });
  band.room.addMix(arp, 0.8f);
  // A dotted-eighth echo bouncing between the speakers gives the arpeggio its width.
  band.room.addMix(arp.echo(band.length(0.75), 0.45f), 0.45f);
  return band.finish(0.7f, 0.35f);
}

Mix resultMusic() {
  // Friendly and neutral for both a won and a lost level: a strummed plucked chord and a bell tune.
  Band band(Song{90.0, 4, 8});
  const auto chords = progression({"C", "G", "Am", "F", "C", "G", "F", "G"});
  constexpr std::array<double, 6> strums{0.0, 1.0, 1.5, 2.5, 3.0, 3.5};
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    int s = 0;
    for (double at : strums) {
      const bool down = at == std::floor(at);
      const auto notes = voicing(c, 60, 4);
      for (int k = 0; k < 4; ++k) {
        const int note = notes[down ? k : 3 - k];  // up-strokes start from the top string
        pluck(band.room,
              {band.at(b0 + at) + 0.011 * k, band.length(0.45), note, down ? 0.45f : 0.3f,
               -0.5f + 0.25f * k},
              seedOf(11, bar * 64 + s * 4 + k), 0.6f);
      }
      ++s;
    }
    const int root = bassNote(c, 36);
    bass(band.tight, {band.at(b0), band.length(1.5), root, 0.7f, 0.0f}, 0.2f);
    bass(band.tight,
         {band.at(b0 + 2.0), band.length(1.5), root + 7 > 47 ? root - 5 : root + 7, 0.6f, 0.0f},
         0.2f);
    kick(band.tight, band.at(b0), 0.4f);
    kick(band.tight, band.at(b0 + 2.0), 0.3f);
    snare(band.tight, band.at(b0 + 1.0), 0.25f, seedOf(12, bar * 2));
    snare(band.tight, band.at(b0 + 3.0), 0.25f, seedOf(12, bar * 2 + 1));
    for (int e = 0; e < 8; ++e) {
      shaker(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.8f : 0.5f, 0.5f, seedOf(13, bar * 8 + e));
    }
  }
  playMelody(band,
             "E5/1 G5/1 C6/2 B5/1 G5/1 D5/2 C5/1 E5/1 A5/2 A5/1 G5/1 F5/2 "
             "E5/1 G5/1 C6/1.5 D6/.5 B5/2 G5/2 A5/1 C6/1 A5/1 F5/1 G5/3 r/1",
             0.0, 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
               voice.velocity = 0.7f;
               voice.pan = 0.2f;
               bell(band.room, voice, 3.5, 0.6);
             });
  return band.finish(0.65f, 0.35f);
}

Mix completionMusic() {
  // Triumphant and festive: brass fanfare in D major, timpani, snare and tambourine.
  Band band(Song{132.0, 4, 12});
  const auto chords = progression({"D", "G", "A", "D", "Bm", "G", "Em", "A", "G", "A", "Bm", "A7"});
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    for (auto [at, len] : {std::pair{0.0, 0.6}, {1.5, 0.4}, {2.0, 1.6}}) {
      int k = 0;
      for (int note : voicing(c, 57, 3)) {
        brass(band.room, {band.at(b0 + at), band.length(len), note, 0.55f, -0.5f + 0.5f * k});
        ++k;
      }
    }
    const int root = bassNote(c, 33);
    for (int beat = 0; beat < 4; ++beat) {
      bass(band.tight,
           {band.at(b0 + beat), band.length(0.8), beat % 2 ? root + 7 : root, 0.65f, 0.0f}, 0.5f);
    }
    timpani(band.tight, band.at(b0), 0.8f, bassNote(c, 38), seedOf(14, bar));
    snare(band.tight, band.at(b0 + 1.0), 0.6f, seedOf(15, bar * 8));
    snare(band.tight, band.at(b0 + 3.0), 0.6f, seedOf(15, bar * 8 + 1));
    if (bar % 4 == 3) {
      // A snare roll into the next phrase.
      for (int s = 0; s < 4; ++s) {
        snare(band.tight, band.at(b0 + 3.0 + s * 0.25), 0.3f + 0.1f * s,
              seedOf(15, bar * 8 + 2 + s));
      }
    }
    kick(band.tight, band.at(b0), 0.6f);
    kick(band.tight, band.at(b0 + 2.0), 0.5f);
    for (int e = 0; e < 8; ++e) {
      tambourine(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.9f : 0.6f, 0.45f,
                 seedOf(16, bar * 8 + e));
    }
    if (bar % 4 == 0) hiHat(band.tight, band.at(b0), 0.9f, true, -0.4f, seedOf(17, bar));
  }
  playMelody(band,
             "D5/.75 D5/.25 D5/.5 F#5/.5 A5/2 B5/1 A5/.5 G5/.5 D5/2 "
             "C#5/.75 C#5/.25 E5/.5 A5/.5 G5/1 E5/1 F#5/1.5 E5/.5 D5/2 "
             "F#5/.5 G5/.5 A5/1 B5/1 A5/1 G5/.5 A5/.5 B5/1 D6/2 "
             "E5/.5 F#5/.5 G5/1 B5/1 G5/1 A5/1 G5/.5 F#5/.5 E5/2 "
             "D5/.75 D5/.25 G5/.5 B5/.5 D6/2 C#6/.75 C#6/.25 B5/.5 A5/.5 E5/2 "
             "F#5/.5 A5/.5 D6/1 B5/1 F#5/1 A5/1 E5/1 C#5/1 A4/.5 r/.5",
             0.0, 0.92f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
               voice.velocity = 0.9f;
               voice.pan = 0.1f;
               brass(band.room, voice);
               NoteSpec glock = voice;
               glock.midi += 12;
               glock.velocity = 0.3f;
               glock.pan = -0.3f;
               bell(band.room, glock, 3.0, 0.3);
             });
  return band.finish(0.7f, 0.3f);
}

Mix clickEffect() {
  // A soft pop: a sine that jumps up in pitch and is gone in a few hundredths of a second.
  Mix mix(static_cast<std::size_t>(0.12 * SampleRate), false);
  mix.addVoice(0.0, mix.frames(), 0.0f, 1.0f, [phase = 0.0](std::size_t i) mutable {
    const double t = static_cast<double>(i) / SampleRate;
    phase += (520.0 + 700.0 * (1.0 - std::exp(-t / 0.008))) / SampleRate;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.022);
    return static_cast<float>(env) * sine(phase);
  });
  mix.fadeOut(0.03);
  mix.normalise(0.7f);
  return mix;
}

Mix matchEffect() {
  // A bright, rising pair of bell strokes over a wooden knock, with a little sparkle on top.
  Mix mix(static_cast<std::size_t>(0.6 * SampleRate), false);
  marimba(mix, {0.0, 0.2, pitch("E5"), 0.8f, 0.0f});
  bell(mix, {0.0, 0.4, pitch("E6"), 0.9f, -0.3f}, 3.5, 0.18);
  bell(mix, {0.075, 0.4, pitch("B6"), 0.9f, 0.3f}, 3.5, 0.16);
  bell(mix, {0.15, 0.3, pitch("E7"), 0.5f, 0.0f}, 2.0, 0.12);
  Mix out(mix.frames(), false);
  out.addMix(mix, 1.0f);
  out.addMix(mix.reverb(0.4f, 0.3f), 0.25f);
  out.fadeOut(0.12);
  out.normalise(Peak);
  return out;
}

Mix mismatchEffect() {
  // A friendly "uh-oh": two soft, wobbling buzzer notes stepping down.
  Mix mix(static_cast<std::size_t>(0.4 * SampleRate), false);
  struct Tone {
    double start, length, from, to;
  };
  for (const Tone& tone : {Tone{0.0, 0.15, 494.0, 440.0}, Tone{0.17, 0.22, 349.0, 262.0}}) {
    mix.addVoice(tone.start, static_cast<std::size_t>(tone.length * SampleRate), 0.0f, 1.0f,
                 [=, phase = 0.0](std::size_t i) mutable {
                   const double t = static_cast<double>(i) / SampleRate;
                   const double glide = tone.from + (tone.to - tone.from) * (t / tone.length);
                   const double wobble = 1.0 + 0.03 * std::sin(2.0 * 3.14159265358979 * 18.0 * t);
                   phase += glide * wobble / SampleRate;
                   float v = 0.0f;
                   float w = 1.0f;
                   for (int k = 1; k <= 7; k += 2, w *= 0.5f)
                     v += w / static_cast<float>(k) * sine(phase * k);
                   const double env =
                       std::min(1.0, t / 0.006) * std::min(1.0, (tone.length - t) / 0.03);
                   return v * static_cast<float>(env);
                 });
  }
  mix.fadeOut(0.02);
  mix.normalise(
      0.42f);  // a held buzzer is loud for its peak; keep it beside the music, not above it
  return mix;
}

}  // namespace

const std::vector<SoundRecipe>& recipes() {
  static const std::vector<SoundRecipe> all{
      {MenuMusic, menuMusic},       {LevelMusic1, marimbaMusic}, {LevelMusic2, pizzicatoMusic},
      {LevelMusic3, synthPopMusic}, {ResultMusic, resultMusic},  {CompletedMusic, completionMusic},
      {ClickEffect, clickEffect},   {MatchEffect, matchEffect},  {MismatchEffect, mismatchEffect},
  };
  return all;
}

const SoundRecipe* recipeFor(SoundSlot slot) {
  for (const SoundRecipe& recipe : recipes())
    if (recipe.slot == slot) return &recipe;
  return nullptr;
}

}  // namespace tilvora::soundgen
