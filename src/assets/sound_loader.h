// sound_loader.h -- the loading of the nine sounds from the data pack into their slots.
#pragma once

#include <optional>
#include <string>

#include "assets/manifest.h"
#include "base/log.h"
#include "platform/files.h"
#include "platform/sounds.h"

namespace tilvora {

// Loads the nine sounds from the data pack into their slots, in the manifest's order, with their
// log lines. Returns the name the asset report logs: "music and sfx" when the pack cannot be
// opened, otherwise the first entry that could not be read or decoded; nothing when all loaded.
[[nodiscard]] std::optional<std::string> loadSounds(Files& files, Sounds& sounds, Log& log,
                                                    const std::string& packPath);

}  // namespace tilvora
