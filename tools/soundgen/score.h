// score.h -- the written side of the music: tempo and bars, chord names and melodies as text, so
// each track reads like a lead sheet.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tilvora::soundgen {

struct Song {
  double bpm;
  int beatsPerBar;
  int bars;

  double secondsPerBeat() const { return 60.0 / bpm; }
  double seconds(double beat) const { return beat * secondsPerBeat(); }
  int beats() const { return beatsPerBar * bars; }
  std::size_t frames() const;  // the whole loop, a whole number of bars
};

struct Chord {
  int root;                // MIDI pitch class 0..11
  std::vector<int> tones;  // intervals above the root, root included
};

// "C", "Am", "G7", "Fmaj7", "Dm7", "Bb", "F#m", "Gsus4", "Cadd9".
Chord chord(std::string_view name);

// The chord's tones from `lowest` upwards, `count` of them, cycling through the octaves.
std::vector<int> voicing(const Chord& chord, int lowest, int count);
// The chord's root in the octave starting at `lowest`.
int bassNote(const Chord& chord, int lowest);

struct ScoreNote {
  double beat;    // from the start of the melody
  double length;  // in beats
  int midi;
};

// Space-separated "pitch/beats" tokens ("E5/1 D#5/.5 r/2"), "r" for a rest.
std::vector<ScoreNote> melody(std::string_view text);

// Pitch name such as "C4", "F#3" or "Bb5" to a MIDI number (C4 = 60).
int pitch(std::string_view name);

}  // namespace tilvora::soundgen
