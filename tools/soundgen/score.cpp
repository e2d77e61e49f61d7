// score.cpp -- reading chord names and melody text; a typo stops the generator at once.
#include "score.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "synth.h"

namespace tilvora::soundgen {

namespace {

// Semitones above C for the natural notes. Only capitals are accepted, which leaves a lower-case b
// free to mean a flat.
int letterClass(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      throw std::invalid_argument(std::string("bad note letter: ") + letter);
  }
}

// Reads the letter and an optional sharp or flat; returns the pitch class and advances.
int readPitchClass(std::string_view& text) {
  if (text.empty()) throw std::invalid_argument("empty pitch");
  int pc = letterClass(text.front());
  text.remove_prefix(1);
  if (!text.empty() && text.front() == '#') {
    ++pc;
    text.remove_prefix(1);
  } else if (!text.empty() && text.front() == 'b') {
    --pc;
    text.remove_prefix(1);
  }
  // Wraps notes that a sharp or flat pushes out of the octave: Cb is -1 and becomes 11, B# is 12
  // and becomes 0.
  return (pc + 12) % 12;
}

}  // namespace

// Rounded to the nearest sample: 32 beats at 120 bpm last 16 s, or 705600 frames at 44100 Hz.
std::size_t Song::frames() const {
  return static_cast<std::size_t>(std::llround(seconds(beats()) * SampleRate));
}

Chord chord(std::string_view name) {
  // readPitchClass cuts the root off `name`, so the tests below see just the kind: "F#m" gives
  // root 6 and leaves "m". No suffix means a major triad.
  Chord c{readPitchClass(name), {0, 4, 7}};
  if (name == "") return c;
  if (name == "m")
    c.tones = {0, 3, 7};
  else if (name == "7")
    c.tones = {0, 4, 7, 10};
  else if (name == "maj7")
    c.tones = {0, 4, 7, 11};
  else if (name == "m7")
    c.tones = {0, 3, 7, 10};
  else if (name == "sus4")
    c.tones = {0, 5, 7};
  else if (name == "add9")
    c.tones = {0, 4, 7, 14};
  else if (name == "6")
    c.tones = {0, 4, 7, 9};
  else
    throw std::invalid_argument("unknown chord kind: " + std::string(name));
  return c;
}

std::vector<int> voicing(const Chord& chord, int lowest, int count) {
  std::vector<int> notes;
  // Starts an octave low because root plus interval can pass 12. Am from 60 tries 57, 60, 64, then
  // 69, and three notes give 60, 64, 69. Notes strictly rise; a tone not above the last is
  // skipped.
  for (int octave = -1; static_cast<int>(notes.size()) < count && octave < 10; ++octave) {
    for (int interval : chord.tones) {
      const int note = 12 * (lowest / 12) + 12 * octave + chord.root + interval;
      if (note >= lowest && static_cast<int>(notes.size()) < count &&
          (notes.empty() || note > notes.back())) {
        notes.push_back(note);
      }
    }
  }
  return notes;
}

int bassNote(const Chord& chord, int lowest) {
  // The result lies within lowest to lowest + 11: from 40, C starts as 36 and moves up to 48,
  // while E is 40 already.
  int note = 12 * (lowest / 12) + chord.root;
  while (note < lowest) note += 12;
  return note;
}

int pitch(std::string_view name) {
  const int pc = readPitchClass(name);
  int octave = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), octave);
  // The number must use up the rest of the text, so both "C" and "C4x" throw.
  if (error != std::errc() || end != name.data() + name.size()) {
    throw std::invalid_argument("bad octave in pitch: " + std::string(name));
  }
  // MIDI numbers octaves from -1, hence the + 1: F#3 is 12 * 4 + 6 = 54.
  return 12 * (octave + 1) + pc;
}

std::vector<ScoreNote> melody(std::string_view text) {
  std::vector<ScoreNote> notes;
  double beat = 0.0;
  while (!text.empty()) {
    const auto space = text.find(' ');
    const std::string_view token = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Doubled, leading or trailing spaces give empty tokens, which are harmless.
    if (token.empty()) continue;
    const auto slash = token.find('/');
    if (slash == std::string_view::npos) throw std::invalid_argument("note without length");
    const std::string length(token.substr(slash + 1));
    const double beats = std::stod(length);
    const std::string_view name = token.substr(0, slash);
    if (name != "r") notes.push_back({beat, beats, pitch(name)});
    // Rests add no note but still move time on: "E5/1 r/2 C5/1" puts its notes at beats 0 and 3.
    beat += beats;
  }
  return notes;
}

}  // namespace tilvora::soundgen
