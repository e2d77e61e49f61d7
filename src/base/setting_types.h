// setting_types.h -- the named types of the player's choices: an on/off switch, the screen mode
// and the index of a window size. Each holds the number the settings file holds, so a
// hand-edited value goes back to the file as it came.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace tilvora {

// Music, sound effects, the completion of all levels: 0 in the file is off, any other number on.
class Switch {
 public:
  constexpr Switch() = default;
  constexpr explicit Switch(bool on) : stored_(on ? 1 : 0) {}
  [[nodiscard]] static constexpr Switch fromStored(std::int64_t stored) {
    Switch s;
    s.stored_ = stored;
    return s;
  }
  [[nodiscard]] constexpr bool on() const { return stored_ != 0; }
  [[nodiscard]] constexpr std::int64_t stored() const { return stored_; }
  friend constexpr bool operator==(Switch, Switch) = default;

 private:
  std::int64_t stored_ = 0;
};

inline constexpr Switch SwitchedOn{true};
inline constexpr Switch SwitchedOff{false};

// The screen modes the game opens; a hand-edited file may name others, which open nothing.
[[nodiscard]] constexpr bool knownScreenMode(ScreenMode mode) {
  return mode == ScreenMode::Fullscreen || mode == ScreenMode::Windowed ||
         mode == ScreenMode::Borderless;
}

// How many window sizes there are to choose from (the display's ResolutionList).
inline constexpr std::int64_t WindowSizeCount = 9;

// A position in the list of window sizes, as the file numbers it; a hand-edited file may hold one
// outside the list.
struct WindowSizeIndex {
  std::int64_t value = 0;
  [[nodiscard]] constexpr bool inList() const { return value >= 0 && value < WindowSizeCount; }
  friend constexpr bool operator==(WindowSizeIndex, WindowSizeIndex) = default;
};

inline constexpr WindowSizeIndex DefaultWindowSize{1};

// The music volume's range; the volume keys stay inside it.
inline constexpr std::int64_t MusicVolumeMin = 0;
inline constexpr std::int64_t MusicVolumeMax = 100;

// The effects' volume while it is not set: the effects play at the music's volume.
inline constexpr std::int64_t EffectsFollowMusic = -1;
// The share of a level's time the player has, in percent: the level's own time.
inline constexpr std::int64_t TimeLimitAsDesigned = 100;
// No time limit at all.
inline constexpr std::int64_t NoTimeLimit = 0;

}  // namespace tilvora
