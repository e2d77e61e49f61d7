// audio.h -- music tracks and effects on top of the platform's sound slots: one looping track on
// MusicChannel at a time, effects at the music volume, and the track of each screen state.
#pragma once

#include <optional>
#include <string>

#include "assets/manifest.h"
#include "base/log.h"
#include "platform/platform.h"

namespace tilvora {

struct Game;

// Loads the nine sounds from the data pack into their slots, in the manifest's order, with their
// log lines. Returns the name the asset report logs: "music and sfx" when the pack cannot be
// opened, otherwise the first entry that could not be read or decoded; nothing when all loaded.
[[nodiscard]] std::optional<std::string> loadSounds(Platform& platform, Log& log,
                                                    const std::string& packPath);

void startTrack(Game& game, int slot);  // looping at MusicVolume; its channel becomes MusicChannel
void stopTrack(Game& game, int slot);   // stops the slot on MusicChannel
void playEffect(Game& game, int slot);  // once, when Sounds is on
bool trackPlaying(Game& game, int slot);  // the slot plays on MusicChannel
bool trackPaused(Game& game, int slot);

// Pause slot 0 and the level track on MusicChannel where they play; resume the ones paused.
void pauseMusic(Game& game);
void resumeMusic(Game& game);

// The track that belongs to the current screen state (slot 0, the level track, 4 or 5).
int trackOfState(const Game& game);
void applyVolume(Game& game);  // every sound to MusicVolume, clamped to 0..100

}  // namespace tilvora
