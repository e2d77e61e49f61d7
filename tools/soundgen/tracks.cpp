// tracks.cpp -- the arrangements. Every loop is written bar by bar over a chord progression whose
// last chord leads back into the first, so the wrap sounds like the song going round again.
#include "tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "score.h"

namespace tilvora::soundgen {

namespace {

constexpr float Peak = 0.891f;  // -1 dBFS
// Every loop is mastered to the same integrated loudness, so switching screens never jumps in
// level. Its sample peaks stay 2.5 dB under full scale: the encoder overshoots dense mixes by up
// to a decibel, and the decoded loop has to keep its true peak under -1 dBFS.
constexpr double LoopLoudness = -13.0;
constexpr float LoopCeiling = 0.75f;

// One bar of a song's form: the section it belongs to, its place in that section and its chord.
struct Bar {
  int section;
  int inSection;
  Chord chord;
};

struct Section {
  int look;  // the arrangement of the section, each track numbers its own
  std::initializer_list<std::string_view> chords;
};

std::vector<Bar> form(std::initializer_list<Section> sections) {
  std::vector<Bar> bars;
  for (const Section& s : sections) {
    int k = 0;
    for (auto name : s.chords) bars.push_back({s.look, k++, chord(name)});
  }
  return bars;
}

// A loop in the making: a dry layer for drums and bass and a roomy layer for the tuned parts.
struct Band {
  Song song;
  std::vector<Bar> bars;
  Mix tight;
  Mix room;

  Band(double bpm, int beatsPerBar, std::vector<Bar> form)
      : song{bpm, beatsPerBar, static_cast<int>(form.size())},
        bars(std::move(form)),
        tight(song.frames(), true),
        room(song.frames(), true) {}

  double at(double beat) const { return song.seconds(beat); }
  double length(double beats) const { return song.seconds(beats); }
  // The first beat of the first bar of `section` at or after bar `from`.
  double startOf(int section, int from = 0) const {
    for (std::size_t b = static_cast<std::size_t>(from); b < bars.size(); ++b)
      if (bars[b].section == section) return static_cast<double>(b) * song.beatsPerBar;
    return 0.0;
  }
  const Chord& chordAt(double beat) const {
    const auto bar = static_cast<std::size_t>(beat / song.beatsPerBar);
    return bars[std::min(bar, bars.size() - 1)].chord;
  }

  Mix finish(float roomSize, float wet) const {
    Mix out(song.frames(), true);
    out.addMix(tight, 1.0f);
    out.addMix(room, 1.0f);
    // Drums and bass reach the room only a little, so they stay punchy.
    Mix send(song.frames(), true);
    send.addMix(room, 1.0f);
    send.addMix(tight, 0.25f);
    out.addMix(send.reverb(roomSize, 0.45f), wet);
    out.master(LoopLoudness, LoopCeiling);
    return out;
  }
};

std::uint32_t seedOf(std::uint32_t part, std::uint32_t index) {
  return (part + 1) * 2654435761u ^ (index + 1) * 40503u;
}

// Places written notes starting at `fromBeat`; `play` gets each note with its timing filled in.
template <typename Play>
void playNotes(const Band& band, const std::vector<ScoreNote>& notes, double fromBeat, float legato,
               Play play) {
  std::uint32_t i = 0;
  for (const ScoreNote& n : notes) {
    NoteSpec voice{band.at(fromBeat + n.beat), band.length(n.length) * legato, n.midi, 0.8f, 0.0f};
    ScoreNote placed = n;
    placed.beat += fromBeat;
    play(voice, placed, i++);
  }
}

template <typename Play>
void playMelody(const Band& band, std::string_view text, double fromBeat, float legato, Play play) {
  playNotes(band, melody(text), fromBeat, legato, play);
}

// The same tune a number of semitones higher or lower.
std::vector<ScoreNote> shifted(std::vector<ScoreNote> notes, int semitones) {
  for (ScoreNote& n : notes) n.midi += semitones;
  return notes;
}

// A second voice under the tune: for every note the highest tone of the bar's chord at least a
// minor third below it.
std::vector<ScoreNote> harmonyBelow(const Band& band, std::vector<ScoreNote> notes,
                                    double fromBeat) {
  for (ScoreNote& n : notes) {
    const Chord& c = band.chordAt(fromBeat + n.beat);
    int best = n.midi - 12;
    for (int below = n.midi - 3; below > n.midi - 12; --below) {
      const int pc = ((below - c.root) % 12 + 12) % 12;
      bool tone = false;
      for (int t : c.tones) tone |= t % 12 == pc;
      if (tone) {
        best = below;
        break;
      }
    }
    n.midi = best;
  }
  return notes;
}

// Long notes broken into a figure: the note, then a step up to the next chord tone on the last
// half beat, the way a player ornaments a tune the second time round.
std::vector<ScoreNote> ornamented(const Band& band, const std::vector<ScoreNote>& notes,
                                  double fromBeat) {
  std::vector<ScoreNote> out;
  for (const ScoreNote& n : notes) {
    if (n.length < 1.0) {
      out.push_back(n);
      continue;
    }
    out.push_back({n.beat, n.length - 0.5, n.midi});
    const Chord& c = band.chordAt(fromBeat + n.beat);
    int up = n.midi + 1;
    for (; up < n.midi + 12; ++up) {
      const int pc = ((up - c.root) % 12 + 12) % 12;
      bool tone = false;
      for (int t : c.tones) tone |= t % 12 == pc;
      if (tone) break;
    }
    out.push_back({n.beat + n.length - 0.5, 0.5, up});
  }
  return out;
}

// Long held chord tones for a counter-line: the middle tone of each bar's chord in a close voicing.
std::vector<ScoreNote> heldThirds(const Band& band, int fromBar, int bars, int lowest) {
  std::vector<ScoreNote> out;
  const int perBar = band.song.beatsPerBar;
  for (int b = fromBar; b < fromBar + bars; ++b) {
    const Chord& c = band.bars[static_cast<std::size_t>(b)].chord;
    const auto notes = voicing(c, lowest, 3);
    out.push_back({static_cast<double>((b - fromBar) * perBar), perBar - 0.1, notes[1]});
  }
  return out;
}

// Light swing of loudness so repeated notes do not sound like a machine.
float accent(double beat) {
  const double inBeat = beat - std::floor(beat);
  if (inBeat == 0.0) return std::fmod(beat, 2.0) == 0.0 ? 1.0f : 0.9f;
  return inBeat == 0.5 ? 0.75f : 0.6f;
}

Mix menuMusic() {
  // Calm and sunny, F major: A with a breathy flute over a rolled electric piano; B a bell tune
  // over broken chords and a walking bass; A' the flute again, ornamented and shadowed by a bell
  // in sixths above it, the piano in running eighths and a rim-click on the off-beats.
  enum Look { A, B, A2 };
  const std::initializer_list<std::string_view> verse{"F", "Dm7", "Bbmaj7", "C",
                                                      "F", "Am",  "Bb",     "C7"};
  Band band(
      88.0, 4,
      form({{A, verse}, {B, {"Bbmaj7", "C", "Am", "Dm", "Gm7", "Am", "Bb", "C"}}, {A2, verse}}));
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Bar& here = band.bars[static_cast<std::size_t>(bar)];
    const Chord& c = here.chord;
    const double b0 = bar * 4.0;
    const auto u = static_cast<std::uint32_t>(bar);
    if (here.section == A) {
      for (double hit : {0.0, 2.0}) {
        int k = 0;
        for (int note : voicing(c, 53, 4)) {
          // A slightly rolled chord, lowest note first.
          electricPiano(band.room, {band.at(b0 + hit) + 0.012 * k, band.length(1.9), note, 0.5f,
                                    -0.35f + 0.2f * static_cast<float>(k)});
          ++k;
        }
      }
    } else if (here.section == B) {
      constexpr std::array<std::size_t, 8> broken{0, 2, 1, 3, 2, 1, 3, 2};
      const auto notes = voicing(c, 55, 4);
      for (int e = 0; e < 8; ++e) {
        const double beat = b0 + e * 0.5;
        electricPiano(band.room,
                      {band.at(beat), band.length(0.9), notes[broken[static_cast<std::size_t>(e)]],
                       0.4f * accent(beat), e % 2 ? 0.4f : -0.4f});
      }
    } else {
      constexpr std::array<std::size_t, 8> running{0, 1, 2, 3, 2, 3, 1, 2};
      const auto notes = voicing(c, 53, 4);
      for (int e = 0; e < 8; ++e) {
        const double beat = b0 + e * 0.5;
        electricPiano(band.room, {band.at(beat), band.length(0.45),
                                  notes[running[static_cast<std::size_t>(e)]], 0.42f * accent(beat),
                                  -0.3f + 0.08f * static_cast<float>(e)});
      }
    }
    int k = 0;
    for (int note : voicing(c, here.section == B ? 60 : 65, 3)) {
      pad(band.room, {band.at(b0), band.length(3.8), note, 0.55f, k % 2 ? 0.6f : -0.6f},
          here.section == B ? 0.45f : 0.3f);
      ++k;
    }
    const int root = bassNote(c, 36);
    const int fifth = root + 7 > 47 ? root - 5 : root + 7;
    if (here.section == B) {
      // Walking: root, third, fifth, and a step towards the next bar's root.
      const auto& next = band.bars[static_cast<std::size_t>((bar + 1) % band.song.bars)].chord;
      const int target = bassNote(next, 36);
      const int third = bassNote(c, 36) + c.tones[1];
      for (auto [beat, note] :
           {std::pair{0, root}, {1, third}, {2, fifth}, {3, target + (target > root ? -1 : 1)}}) {
        bass(band.tight, {band.at(b0 + beat), band.length(0.9), note, 0.7f, 0.0f}, 0.25f);
      }
    } else {
      bass(band.tight, {band.at(b0), band.length(1.4), root, 0.8f, 0.0f}, 0.3f);
      bass(band.tight, {band.at(b0 + 1.5), band.length(0.4), root, 0.5f, 0.0f}, 0.3f);
      bass(band.tight, {band.at(b0 + 2.0), band.length(1.8), fifth, 0.7f, 0.0f}, 0.3f);
    }
    kick(band.tight, band.at(b0), 0.45f);
    kick(band.tight, band.at(b0 + 2.0), here.section == B ? 0.25f : 0.35f);
    for (int e = 0; e < 8; ++e) {
      const double beat = b0 + e * 0.5;
      if (here.section == B)
        hiHat(band.tight, band.at(beat), e % 2 ? 0.5f : 0.25f, false, 0.4f,
              seedOf(3, u * 8 + static_cast<std::uint32_t>(e)));
      else
        shaker(band.tight, band.at(beat), e % 2 ? 0.9f : 0.55f, 0.45f,
               seedOf(1, u * 8 + static_cast<std::uint32_t>(e)));
    }
    if (here.section == A2) {
      woodBlock(band.tight, band.at(b0 + 1.0), 0.5f, 1700.0, -0.35f);
      woodBlock(band.tight, band.at(b0 + 3.0), 0.5f, 1700.0, -0.35f);
    }
    if (here.inSection % 4 == 3) triangle(band.room, band.at(b0 + 3.5), 0.6f, -0.5f);
  }
  const auto tune = melody(
      "A4/1 C5/1 F5/1.5 E5/.5 D5/1 C5/1 A4/2 Bb4/1 D5/1 F5/1 E5/.5 D5/.5 C5/3 r/1 "
      "A4/.5 Bb4/.5 C5/1 F5/1 G5/1 A5/1.5 G5/.5 E5/2 D5/1 F5/1 D5/1 Bb4/1 "
      "G4/1 Bb4/1 C5/1.5 r/.5");
  auto flutePart = [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
    voice.velocity = 0.75f;
    voice.pan = 0.15f;
    flute(band.room, voice, seedOf(2, i));
  };
  playNotes(band, tune, band.startOf(A), 0.95f, flutePart);
  const double reprise = band.startOf(A2);
  playNotes(
      band, ornamented(band, tune, reprise), reprise, 0.95f,
      [&](NoteSpec voice, const ScoreNote& n, std::uint32_t i) { flutePart(voice, n, i + 100); });
  playNotes(band, harmonyBelow(band, shifted(tune, 12), reprise), reprise, 1.0f,
            [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
              voice.velocity = 0.35f;
              voice.pan = -0.35f;
              bell(band.room, voice, 3.5, 0.5);
            });
  playMelody(band,
             "D5/1.5 F5/.5 A5/2 G5/1 E5/1 C5/2 E5/1.5 A5/.5 C6/1 A5/1 F5/3 r/1 "
             "Bb4/1 D5/1 F5/1 G5/1 A5/1.5 G5/.5 E5/1 C5/1 D5/1 F5/1 Bb5/1 A5/1 G5/2 E5/1 r/1",
             band.startOf(B), 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
               voice.velocity = 0.6f;
               voice.pan = 0.25f;
               bell(band.room, voice, 3.5, 0.7);
             });
  return band.finish(0.75f, 0.45f);
}

Mix marimbaMusic() {
  // Bouncy, G major, A B A' C A'': A two marimbas trading an ostinato and the tune; B a flute tune
  // over off-beat plucked chords and a backbeat; A' the tune on plucked strings with a marimba a
  // third below and claps; C a quiet bridge in E minor, the tune rolled slowly over a pad; A'' the
  // marimba tune again, an octave-high ostinato, a held flute counter-line and a tambourine.
  enum Look { A, B, A2, C, A3 };
  const std::initializer_list<std::string_view> verse{"G", "D", "Em", "C", "G", "D",
                                                      "C", "D", "Em", "C", "G", "D"};
  Band band(132.0, 4,
            form({{A, verse},
                  {B, {"C", "D", "Bm", "Em", "Am", "D", "G", "D"}},
                  {A2, verse},
                  {C, {"Em", "C", "Am", "B7", "Em", "C", "Am", "D7"}},
                  {A3, verse}}));
  constexpr std::array<std::array<std::size_t, 8>, 3> patterns{
      {{0, 1, 2, 1, 3, 1, 2, 1}, {3, 2, 1, 2, 0, 2, 1, 2}, {0, 2, 1, 3, 0, 3, 2, 1}}};
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Bar& here = band.bars[static_cast<std::size_t>(bar)];
    const Chord& c = here.chord;
    const int look = here.section;
    const double b0 = bar * 4.0;
    const auto u = static_cast<std::uint32_t>(bar);
    const int root = bassNote(c, 43);
    if (look == A || look == A2 || look == A3) {
      const auto& pattern = patterns[look == A ? 0 : look == A2 ? 1 : 2];
      const auto notes = voicing(c, look == A3 ? 67 : 55, 4);
      for (int e = 0; e < 8; ++e) {
        const double beat = b0 + e * 0.5;
        marimba(band.room,
                {band.at(beat), band.length(0.5), notes[pattern[static_cast<std::size_t>(e)]],
                 (look == A3 ? 0.38f : 0.5f) * accent(beat), -0.4f});
      }
      marimba(band.room, {band.at(b0), band.length(1.0), root - 12, 1.0f, 0.0f});
      marimba(band.room, {band.at(b0 + 1.5), band.length(0.5), root, 0.6f, 0.0f});
      marimba(band.room, {band.at(b0 + 2.0), band.length(1.0), root - 5, 0.9f, 0.0f});
    } else if (look == B) {
      int k = 0;
      for (double off : {0.5, 1.5, 2.5, 3.5}) {
        int j = 0;
        for (int note : voicing(c, 59, 3)) {
          pluck(band.room,
                {band.at(b0 + off) + 0.007 * j, band.length(0.3), note, 0.4f,
                 -0.5f + 0.2f * static_cast<float>(j)},
                seedOf(20, u * 16 + static_cast<std::uint32_t>(k * 4 + j)), 0.5f);
          ++j;
        }
        ++k;
      }
    } else {
      int k = 0;
      for (int note : voicing(c, 55, 4)) {
        pad(band.room, {band.at(b0), band.length(3.9), note, 0.55f, k % 2 ? 0.6f : -0.6f}, 0.35f);
        ++k;
      }
    }
    if (look == C) {
      bass(band.tight, {band.at(b0), band.length(3.5), root - 12, 0.5f, 0.0f}, 0.15f);
      kick(band.tight, band.at(b0), 0.4f);
      if (here.inSection % 2 == 1) triangle(band.room, band.at(b0 + 2.0), 0.5f, 0.5f);
      continue;
    }
    bass(band.tight, {band.at(b0), band.length(1.2), root - 12, 0.55f, 0.0f}, 0.2f);
    bass(band.tight, {band.at(b0 + 2.0), band.length(1.2), root - 5, 0.5f, 0.0f}, 0.2f);
    if (look == B)
      bass(band.tight, {band.at(b0 + 3.5), band.length(0.4), root - 12, 0.4f, 0.0f}, 0.2f);
    kick(band.tight, band.at(b0), 0.6f);
    kick(band.tight, band.at(b0 + 2.0), 0.5f);
    if (look != B) kick(band.tight, band.at(b0 + 2.5), 0.3f);
    if (look == B) {
      snare(band.tight, band.at(b0 + 1.0), 0.3f, seedOf(21, u * 2));
      snare(band.tight, band.at(b0 + 3.0), 0.3f, seedOf(21, u * 2 + 1));
      for (int e = 0; e < 4; ++e)
        hiHat(band.tight, band.at(b0 + e + 0.5), 0.45f, e == 3, 0.35f,
              seedOf(22, u * 4 + static_cast<std::uint32_t>(e)));
    } else {
      woodBlock(band.tight, band.at(b0 + 1.0), 0.8f, 1250.0, 0.5f);
      woodBlock(band.tight, band.at(b0 + 3.0), 0.8f, 1250.0, 0.5f);
      woodBlock(band.tight, band.at(b0 + 3.5), 0.5f, 830.0, -0.5f);
    }
    if (look == A2) {
      clap(band.tight, band.at(b0 + 1.0), 0.35f, seedOf(23, u * 2));
      clap(band.tight, band.at(b0 + 3.0), 0.35f, seedOf(23, u * 2 + 1));
    }
    for (int e = 0; e < 8; ++e) {
      const double beat = b0 + e * 0.5;
      if (look == A3)
        tambourine(band.tight, band.at(beat), e % 2 ? 0.8f : 0.5f, 0.4f,
                   seedOf(24, u * 8 + static_cast<std::uint32_t>(e)));
      else if (look != B)
        shaker(band.tight, band.at(beat), e % 2 ? 0.5f : 0.8f, -0.3f,
               seedOf(3, u * 8 + static_cast<std::uint32_t>(e)));
    }
  }
  const auto tune = melody(
      "D5/.5 G5/.5 B5/.5 G5/.5 A5/1 G5/1 F#5/.5 E5/.5 D5/1 A4/1 D5/1 "
      "E5/.5 G5/.5 B5/1 A5/.5 G5/.5 E5/1 G5/1.5 E5/.5 C5/2 "
      "B4/.5 D5/.5 G5/.5 D5/.5 B5/1 A5/1 A5/.5 F#5/.5 D5/.5 F#5/.5 A5/2 "
      "G5/.5 E5/.5 C5/.5 E5/.5 G5/1 E5/1 F#5/1 A5/1 D6/2 "
      "B5/.5 A5/.5 G5/1 E5/1 G5/1 E5/.5 G5/.5 C6/1 B5/1 G5/1 "
      "D5/1 G5/.5 A5/.5 B5/2 A5/.5 G5/.5 F#5/.5 E5/.5 D5/1 r/1");
  // Marimba players roll long notes instead of holding them.
  auto marimbaTune = [&](float velocity, float pan) {
    return [&band, velocity, pan](NoteSpec voice, const ScoreNote& n, std::uint32_t) {
      voice.pan = pan;
      voice.velocity = velocity;
      if (n.length < 1.5) {
        marimba(band.room, voice);
        return;
      }
      for (double r = 0.0; r < n.length - 0.01; r += 0.25) {
        NoteSpec stroke = voice;
        stroke.start = band.at(n.beat + r);
        stroke.velocity = r == 0.0 ? velocity : velocity * 0.5f;
        marimba(band.room, stroke);
      }
    };
  };
  playNotes(band, tune, band.startOf(A), 1.0f, marimbaTune(0.9f, 0.35f));
  const double second = band.startOf(A2);
  playNotes(band, tune, second, 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
    voice.pan = 0.3f;
    voice.velocity = 0.85f;
    voice.duration = std::min(voice.duration, band.length(0.9));
    pluck(band.room, voice, seedOf(25, i), 0.6f);
  });
  playNotes(band, harmonyBelow(band, tune, second), second, 1.0f, marimbaTune(0.5f, -0.3f));
  const double third = band.startOf(A3);
  playNotes(band, ornamented(band, tune, third), third, 1.0f, marimbaTune(0.9f, 0.3f));
  playNotes(band, heldThirds(band, static_cast<int>(third / 4), 12, 72), third, 1.0f,
            [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
              voice.velocity = 0.4f;
              voice.pan = -0.4f;
              flute(band.room, voice, seedOf(26, i));
            });
  playMelody(band,
             "E5/1.5 G5/.5 C6/2 A5/1 F#5/1 D5/2 D5/.5 F#5/.5 B5/1 A5/1 F#5/1 G5/3 E5/1 "
             "C6/1 B5/.5 A5/.5 E5/1 A5/1 F#5/1.5 E5/.5 D5/1 F#5/1 G5/1 B5/1 D6/1 B5/1 A5/3 r/1",
             band.startOf(B), 0.95f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
               voice.velocity = 0.8f;
               voice.pan = 0.2f;
               flute(band.room, voice, seedOf(27, i));
             });
  playMelody(band,
             "B4/2 E5/2 G5/3 E5/1 A5/2 C6/1 B5/1 A5/2 F#5/2 G5/2 B5/2 E6/3 D6/1 C6/2 A5/1 E5/1 "
             "F#5/2 D5/1 r/1",
             band.startOf(C), 1.0f, marimbaTune(0.7f, 0.2f));
  return band.finish(0.55f, 0.3f);
}

Mix pizzicatoMusic() {
  // Light and a little sly, D minor in three-four, A B A' C A'': A plucked strings; B a flute tune
  // in F major over a waltzing bass; A' the tune on a glockenspiel-bright bell with the strings
  // a third below; C a hushed bridge of held chords and a high bell; A'' the strings again,
  // ornamented, with a flute counter-line and a fuller beat.
  enum Look { A, B, A2, C, A3 };
  const std::initializer_list<std::string_view> verse{
      "Dm", "Dm", "Gm", "Dm", "Bb", "Gm", "A", "A7", "Dm", "Dm", "Gm", "C", "F", "Bb", "Gm", "A7"};
  Band band(138.0, 3,
            form({{A, verse},
                  {B,
                   {"F", "C", "Dm", "Bb", "Gm", "C", "F", "A7", "Bb", "F", "Gm", "Dm", "Bb", "C",
                    "A", "A7"}},
                  {A2, verse},
                  {C, {"Gm", "Dm", "Bb", "A", "Gm", "Dm", "Bb", "A7"}},
                  {A3, verse}}));
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Bar& here = band.bars[static_cast<std::size_t>(bar)];
    const Chord& c = here.chord;
    const int look = here.section;
    const double b0 = bar * 3.0;
    const auto u = static_cast<std::uint32_t>(bar);
    const int root = bassNote(c, 38);
    if (look == C) {
      int k = 0;
      for (int note : voicing(c, 57, 3)) {
        pad(band.room, {band.at(b0), band.length(2.9), note, 0.5f, k % 2 ? 0.5f : -0.5f}, 0.25f);
        ++k;
      }
      pluck(band.room, {band.at(b0), band.length(1.5), root, 0.7f, -0.1f}, seedOf(30, u), 0.3f);
      if (here.inSection % 2 == 0) triangle(band.room, band.at(b0), 0.5f, 0.6f);
      continue;
    }
    pluck(band.room, {band.at(b0), band.length(0.7), root, 0.95f, -0.1f}, seedOf(4, u), 0.35f);
    if (look == B) {
      // A waltz bass: the root, then the fifth on the third beat.
      pluck(band.room, {band.at(b0 + 2.0), band.length(0.5), root + 7, 0.6f, -0.1f}, seedOf(31, u),
            0.35f);
    }
    for (int beat = 1; beat < 3; ++beat) {
      if (look == B && beat == 2) continue;
      int k = 0;
      for (int note : voicing(c, look == A2 ? 62 : 57, 3)) {
        pluck(band.room,
              {band.at(b0 + beat) + 0.006 * k, band.length(0.35), note, 0.4f,
               -0.45f + 0.15f * static_cast<float>(k)},
              seedOf(5, u * 16 + static_cast<std::uint32_t>(beat * 4 + k)), 0.4f);
        ++k;
      }
      hiHat(band.tight, band.at(b0 + beat), 0.35f, false, 0.3f,
            seedOf(6, u * 4 + static_cast<std::uint32_t>(beat)));
    }
    if (look == B) {
      int k = 0;
      for (int note : voicing(c, 60, 3)) {
        pad(band.room, {band.at(b0), band.length(2.9), note, 0.35f, k % 2 ? 0.5f : -0.5f}, 0.3f);
        ++k;
      }
    }
    if (bar % 2 == 0 || look == A3) kick(band.tight, band.at(b0), 0.35f);
    if (look == A3) snare(band.tight, band.at(b0 + 2.0), 0.2f, seedOf(32, u));
    if (here.inSection % 4 == 0) triangle(band.room, band.at(b0), 0.7f, 0.6f);
  }
  const auto tune = melody(
      "A4/1 D5/.5 E5/.5 F5/1 E5/.5 D5/.5 C#5/1 D5/1 Bb4/1 D5/.5 G5/.5 Bb5/1 A5/1.5 F5/.5 D5/1 "
      "F5/.5 G5/.5 F5/.5 D5/.5 Bb4/1 G4/.5 Bb4/.5 D5/1 G5/1 E5/.5 F5/.5 E5/.5 C#5/.5 A4/1 "
      "C#5/1 E5/1 G5/1 F5/.5 E5/.5 F5/.5 A5/.5 D6/1 A5/1 F5/1 D5/1 G5/.5 A5/.5 Bb5/1 G5/1 "
      "E5/.5 F5/.5 G5/1 C5/1 A5/1 F5/.5 G5/.5 A5/1 Bb5/1 A5/.5 G5/.5 F5/1 "
      "G5/.5 F5/.5 E5/.5 D5/.5 Bb4/1 A4/1 C#5/1 E5/.5 r/.5");
  auto strings = [&](std::uint32_t part, float velocity, float pan) {
    return [&band, part, velocity, pan](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
      voice.pan = pan;
      voice.velocity = velocity;
      voice.duration = std::min(voice.duration, band.length(0.6));
      pluck(band.room, voice, seedOf(part, i), 0.55f);
    };
  };
  const double first = band.startOf(A);
  playNotes(band, tune, first, 1.0f, [&](NoteSpec voice, const ScoreNote& n, std::uint32_t i) {
    strings(7, 0.85f, 0.3f)(voice, n, i);
    if (n.beat - first >= 24.0 && n.beat - first < 42.0) {
      NoteSpec glock = voice;
      glock.midi += 12;
      glock.velocity = 0.3f;
      glock.pan = -0.25f;
      bell(band.room, glock, 3.0, 0.35);
    }
  });
  const double second = band.startOf(A2);
  playNotes(band, tune, second, 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
    voice.velocity = 0.55f;
    voice.pan = 0.2f;
    bell(band.room, voice, 3.0, 0.45);
  });
  playNotes(band, harmonyBelow(band, tune, second), second, 1.0f, strings(33, 0.6f, -0.35f));
  const double third = band.startOf(A3);
  playNotes(band, ornamented(band, tune, third), third, 1.0f, strings(34, 0.85f, 0.3f));
  playNotes(band, heldThirds(band, static_cast<int>(third / 3), 16, 65), third, 1.0f,
            [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
              voice.velocity = 0.4f;
              voice.pan = -0.35f;
              flute(band.room, voice, seedOf(35, i));
            });
  playMelody(band,
             "A5/1.5 G5/.5 F5/1 E5/2 C5/1 D5/1 F5/1 A5/1 Bb5/2 F5/1 G5/1 Bb5/1 D6/1 "
             "C6/1.5 Bb5/.5 G5/1 A5/3 G5/1 E5/1 C#5/1 D5/1 F5/1 Bb5/1 A5/2 F5/1 "
             "G5/1.5 A5/.5 Bb5/1 A5/2 F5/1 D5/1 F5/.5 G5/.5 F5/1 E5/1 G5/1 C6/1 C#6/2 A5/1 "
             "G5/1 E5/1 C#5/1",
             band.startOf(B), 0.95f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
               voice.velocity = 0.5f;
               voice.pan = 0.2f;
               flute(band.room, voice, seedOf(36, i));
             });
  playMelody(band,
             "Bb5/3 A5/2 F5/1 D6/2 Bb5/1 C#6/3 D6/1 Bb5/1 G5/1 F5/1 A5/1 D6/1 "
             "F6/1.5 E6/.5 D6/1 C#6/2 r/1",
             band.startOf(C), 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
               voice.velocity = 0.4f;
               voice.pan = 0.3f;
               bell(band.room, voice, 3.5, 0.8);
             });
  return band.finish(0.6f, 0.35f);
}

Mix synthPopMusic() {
  // Gentle synth-pop, A minor: an intro of pad and arpeggio; A the square lead over
  // four-on-the-floor; B a bright plucked tune and a half-time beat; A' the lead an octave up with
  // a second voice below it; C a breakdown with held chords and slow lead notes; A'' the tune's
  // first half ornamented, back to the intro.
  enum Look { Intro, A, B, A2, C, A3 };
  const std::initializer_list<std::string_view> verse{"Am", "F", "C", "G", "Am", "F",
                                                      "C",  "G", "F", "G", "C",  "G"};
  Band band(128.0, 4,
            form({{Intro, {"Am", "F", "C", "G"}},
                  {A, verse},
                  {B, {"F", "G", "Em", "Am", "F", "G", "C", "G"}},
                  {A2, verse},
                  {C, {"Dm", "Am", "F", "G", "Dm", "Am", "F", "E"}},
                  {A3, {"Am", "F", "C", "G", "Am", "F", "C", "G"}}}));
  Mix arp(band.song.frames(), true);
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Bar& here = band.bars[static_cast<std::size_t>(bar)];
    const Chord& c = here.chord;
    const int look = here.section;
    const double b0 = bar * 4.0;
    const auto u = static_cast<std::uint32_t>(bar);
    int k = 0;
    for (int note : voicing(c, look == C ? 52 : 57, 4)) {
      pad(band.room, {band.at(b0), band.length(3.9), note, 0.6f, k % 2 ? 0.7f : -0.7f},
          look == C ? 0.35f : 0.55f);
      ++k;
    }
    if (look != C) {
      const auto notes = voicing(c, look == B ? 69 : 64, 4);
      constexpr std::array<std::array<std::size_t, 8>, 2> patterns{
          {{0, 1, 2, 3, 2, 1, 2, 3}, {3, 2, 0, 1, 3, 2, 1, 0}}};
      const auto& pattern = patterns[look == A2 || look == B ? 1 : 0];
      for (int e = 0; e < 8; ++e) {
        const double beat = b0 + e * 0.5;
        pluck(arp,
              {band.at(beat), band.length(0.3), notes[pattern[static_cast<std::size_t>(e)]],
               0.45f * accent(beat), 0.0f},
              seedOf(8, u * 8 + static_cast<std::uint32_t>(e)), 0.95f);
      }
    }
    const int root = bassNote(c, 33);
    if (look == C) {
      bass(band.tight, {band.at(b0), band.length(3.6), root, 0.6f, 0.0f}, 0.4f);
      if (here.inSection >= 4) {
        for (int beat = 0; beat < 4; ++beat)
          kick(band.tight, band.at(b0 + beat), 0.3f + 0.05f * static_cast<float>(beat));
      }
      continue;
    }
    if (look != Intro) {
      for (int e = 0; e < 8; ++e) {
        bass(band.tight,
             {band.at(b0 + e * 0.5), band.length(0.4), look == B && e % 4 == 3 ? root + 12 : root,
              e % 2 ? 0.55f : 0.75f, 0.0f},
             0.8f);
      }
    }
    if (look == B) {
      kick(band.tight, band.at(b0), 0.7f);
      kick(band.tight, band.at(b0 + 2.5), 0.5f);
      clap(band.tight, band.at(b0 + 2.0), 0.6f, seedOf(10, u * 2));
      for (int e = 0; e < 8; ++e)
        hiHat(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.5f : 0.3f, false, 0.35f,
              seedOf(9, u * 8 + static_cast<std::uint32_t>(e)));
      continue;
    }
    for (int beat = 0; beat < 4; ++beat) {
      if (look == Intro && beat % 2) continue;
      kick(band.tight, band.at(b0 + beat), look == Intro ? 0.45f : 0.7f);
      hiHat(band.tight, band.at(b0 + beat + 0.5), 0.6f, beat == 3, 0.35f,
            seedOf(9, u * 4 + static_cast<std::uint32_t>(beat)));
    }
    if (look == Intro) continue;
    clap(band.tight, band.at(b0 + 1.0), 0.55f, seedOf(10, u * 2));
    clap(band.tight, band.at(b0 + 3.0), 0.55f, seedOf(10, u * 2 + 1));
    if (look == A3) {
      for (int e = 0; e < 8; ++e)
        shaker(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.8f : 0.5f, -0.4f,
               seedOf(11, u * 8 + static_cast<std::uint32_t>(e)));
    }
  }
  const auto tune = melody(
      "A4/1 C5/1 E5/1.5 D5/.5 C5/1 A4/1 F4/2 G4/1 C5/1 E5/1 G5/1 F5/1.5 E5/.5 D5/2 "
      "A5/1 G5/.5 E5/.5 D5/1 E5/1 C5/1 A4/1 C5/1 D5/1 E5/1.5 G5/.5 E5/1 C5/1 D5/2 B4/2 "
      "A4/.5 C5/.5 F5/1 E5/1 C5/1 D5/1 G5/1 B5/1.5 A5/.5 G5/1 E5/1 C5/1 E5/1 D5/2 B4/1 r/1");
  auto lead = [&](float velocity, float pan) {
    return [&band, velocity, pan](NoteSpec voice, const ScoreNote&, std::uint32_t) {
      voice.velocity = velocity;
      voice.pan = pan;
      squareLead(band.room, voice);
    };
  };
  playNotes(band, tune, band.startOf(A), 0.9f, lead(0.7f, 0.1f));
  const double second = band.startOf(A2);
  playNotes(band, shifted(tune, 12), second, 0.9f, lead(0.55f, 0.15f));
  playNotes(band, harmonyBelow(band, tune, second), second, 0.9f, lead(0.45f, -0.3f));
  std::vector<ScoreNote> half;
  for (const ScoreNote& n : tune)
    if (n.beat < 32.0) half.push_back(n);
  const double third = band.startOf(A3);
  playNotes(band, ornamented(band, half, third), third, 0.9f, lead(0.7f, 0.1f));
  playMelody(band,
             "C5/.5 F5/.5 A5/1 G5/1 F5/1 D5/1 G5/1.5 B4/.5 D5/1 E5/1 G5/1 B5/1 G5/1 A5/3 r/1 "
             "F5/.5 A5/.5 C6/1 A5/1 F5/1 G5/1.5 A5/.5 B5/1 D6/1 E6/1 D6/.5 C6/.5 G5/2 D6/3 r/1",
             band.startOf(B), 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t i) {
               voice.velocity = 0.75f;
               voice.pan = 0.2f;
               voice.duration = std::min(voice.duration, band.length(0.8));
               pluck(band.room, voice, seedOf(12, i), 0.8f);
             });
  playMelody(band, "F5/2 A5/2 E5/4 C5/2 F5/2 D5/4 A5/2 F5/2 C6/2 A5/2 A5/2 C6/2 B5/3 G#5/1",
             band.startOf(C), 0.95f, lead(0.5f, 0.0f));
  band.room.addMix(arp, 0.8f);
  // A dotted-eighth echo bouncing between the speakers gives the arpeggio its width.
  band.room.addMix(arp.echo(band.length(0.75), 0.45f), 0.45f);
  return band.finish(0.7f, 0.35f);
}

Mix resultMusic() {
  // Friendly and neutral for both a won and a lost level, C major: A a strummed plucked chord and
  // a bell tune; B a four-bar tail on the marimba over a softer strum that turns back to A.
  enum Look { A, B };
  Band band(90.0, 4,
            form({{A, {"C", "G", "Am", "F", "C", "G", "F", "G"}}, {B, {"Am", "F", "Dm7", "G"}}}));
  constexpr std::array<double, 6> strums{0.0, 1.0, 1.5, 2.5, 3.0, 3.5};
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Bar& here = band.bars[static_cast<std::size_t>(bar)];
    const Chord& c = here.chord;
    const double b0 = bar * 4.0;
    const auto u = static_cast<std::uint32_t>(bar);
    int s = 0;
    for (double at : strums) {
      const bool down = at == std::floor(at);
      // The tail strums the down-strokes and the last up-stroke, which leads round to A.
      if (here.section == B && !down && at != 3.5) continue;
      const auto notes = voicing(c, 60, 4);
      for (int k = 0; k < 4; ++k) {
        // Up-strokes start from the top string.
        const int note = notes[static_cast<std::size_t>(down ? k : 3 - k)];
        pluck(band.room,
              {band.at(b0 + at) + 0.011 * k, band.length(0.45), note, down ? 0.45f : 0.3f,
               -0.5f + 0.25f * static_cast<float>(k)},
              seedOf(11, u * 64 + static_cast<std::uint32_t>(s * 4 + k)), 0.6f);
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
    snare(band.tight, band.at(b0 + 1.0), 0.25f, seedOf(12, u * 2));
    snare(band.tight, band.at(b0 + 3.0), 0.25f, seedOf(12, u * 2 + 1));
    for (int e = 0; e < 8; ++e) {
      if (here.section == B)
        hiHat(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.45f : 0.25f, false, 0.4f,
              seedOf(14, u * 8 + static_cast<std::uint32_t>(e)));
      else
        shaker(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.8f : 0.5f, 0.5f,
               seedOf(13, u * 8 + static_cast<std::uint32_t>(e)));
    }
  }
  playMelody(band,
             "E5/1 G5/1 C6/2 B5/1 G5/1 D5/2 C5/1 E5/1 A5/2 A5/1 G5/1 F5/2 "
             "E5/1 G5/1 C6/1.5 D6/.5 B5/2 G5/2 A5/1 C6/1 A5/1 F5/1 G5/3 r/1",
             band.startOf(A), 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
               voice.velocity = 0.7f;
               voice.pan = 0.2f;
               bell(band.room, voice, 3.5, 0.6);
             });
  playMelody(band, "C6/1 B5/1 A5/1 E5/1 F5/1 A5/1 C6/2 D6/1 C6/1 A5/1 F5/1 G5/2 B5/1 D6/1",
             band.startOf(B), 1.0f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
               voice.velocity = 0.8f;
               voice.pan = 0.25f;
               marimba(band.room, voice);
             });
  return band.finish(0.65f, 0.35f);
}

Mix completionMusic() {
  // Triumphant and festive, D major: A a brass fanfare with timpani, snare and tambourine; B a
  // second brass tune over a held-chord middle with a bell answering it, then the fanfare again.
  enum Look { A, B };
  Band band(132.0, 4,
            form({{A, {"D", "G", "A", "D", "Bm", "G", "Em", "A", "G", "A", "Bm", "A7"}},
                  {B, {"G", "A", "F#m", "Bm", "G", "A", "D", "A7"}}}));
  for (int bar = 0; bar < band.song.bars; ++bar) {
    const Bar& here = band.bars[static_cast<std::size_t>(bar)];
    const Chord& c = here.chord;
    const double b0 = bar * 4.0;
    const auto u = static_cast<std::uint32_t>(bar);
    if (here.section == A) {
      for (auto [at, len] : {std::pair{0.0, 0.6}, {1.5, 0.4}, {2.0, 1.6}}) {
        int k = 0;
        for (int note : voicing(c, 57, 3)) {
          brass(band.room, {band.at(b0 + at), band.length(len), note, 0.55f,
                            -0.5f + 0.5f * static_cast<float>(k)});
          ++k;
        }
      }
    } else {
      int k = 0;
      for (int note : voicing(c, 57, 4)) {
        pad(band.room, {band.at(b0), band.length(3.9), note, 0.6f, k % 2 ? 0.6f : -0.6f}, 0.6f);
        ++k;
      }
    }
    const int root = bassNote(c, 33);
    for (int beat = 0; beat < 4; ++beat) {
      bass(band.tight,
           {band.at(b0 + beat), band.length(0.8), beat % 2 ? root + 7 : root, 0.65f, 0.0f}, 0.5f);
    }
    timpani(band.tight, band.at(b0), 0.8f, bassNote(c, 38), seedOf(14, u));
    snare(band.tight, band.at(b0 + 1.0), 0.6f, seedOf(15, u * 8));
    snare(band.tight, band.at(b0 + 3.0), 0.6f, seedOf(15, u * 8 + 1));
    if (here.inSection % 4 == 3) {
      // A snare roll into the next phrase.
      for (int s = 0; s < 4; ++s) {
        snare(band.tight, band.at(b0 + 3.0 + s * 0.25), 0.3f + 0.1f * static_cast<float>(s),
              seedOf(15, u * 8 + 2 + static_cast<std::uint32_t>(s)));
      }
    }
    kick(band.tight, band.at(b0), 0.6f);
    kick(band.tight, band.at(b0 + 2.0), 0.5f);
    for (int e = 0; e < 8; ++e) {
      tambourine(band.tight, band.at(b0 + e * 0.5), e % 2 ? 0.9f : 0.6f,
                 here.section == B ? -0.45f : 0.45f,
                 seedOf(16, u * 8 + static_cast<std::uint32_t>(e)));
    }
    if (here.inSection % 4 == 0) hiHat(band.tight, band.at(b0), 0.9f, true, -0.4f, seedOf(17, u));
  }
  auto fanfare = [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
    voice.velocity = 0.9f;
    voice.pan = 0.1f;
    brass(band.room, voice);
    NoteSpec glock = voice;
    glock.midi += 12;
    glock.velocity = 0.3f;
    glock.pan = -0.3f;
    bell(band.room, glock, 3.0, 0.3);
  };
  playMelody(band,
             "D5/.75 D5/.25 D5/.5 F#5/.5 A5/2 B5/1 A5/.5 G5/.5 D5/2 "
             "C#5/.75 C#5/.25 E5/.5 A5/.5 G5/1 E5/1 F#5/1.5 E5/.5 D5/2 "
             "F#5/.5 G5/.5 A5/1 B5/1 A5/1 G5/.5 A5/.5 B5/1 D6/2 "
             "E5/.5 F#5/.5 G5/1 B5/1 G5/1 A5/1 G5/.5 F#5/.5 E5/2 "
             "D5/.75 D5/.25 G5/.5 B5/.5 D6/2 C#6/.75 C#6/.25 B5/.5 A5/.5 E5/2 "
             "F#5/.5 A5/.5 D6/1 B5/1 F#5/1 A5/1 E5/1 C#5/1 A4/.5 r/.5",
             band.startOf(A), 0.92f, fanfare);
  const double middle = band.startOf(B);
  const auto second = melody(
      "B5/1 A5/.5 G5/.5 D5/2 E5/1 F#5/.5 G5/.5 A5/2 F#5/1 A5/1 C#6/2 B5/3 r/1 "
      "D6/1 B5/1 G5/1 B5/1 C#6/1 A5/1 E5/1 C#6/1 D6/2 A5/1 F#5/1 E5/1 G5/1 C#6/1 A5/.5 r/.5");
  playNotes(band, second, middle, 0.92f, [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
    voice.velocity = 0.85f;
    voice.pan = 0.15f;
    brass(band.room, voice);
  });
  playNotes(band, harmonyBelow(band, second, middle), middle, 1.0f,
            [&](NoteSpec voice, const ScoreNote&, std::uint32_t) {
              voice.velocity = 0.35f;
              voice.pan = -0.35f;
              bell(band.room, voice, 3.0, 0.4);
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
