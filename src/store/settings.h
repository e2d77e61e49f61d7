// settings.h -- the player's settings record and the Tilvora.prefs file that keeps it.
#pragma once

#include <cstdint>
#include <string>

namespace tilvora {

struct Settings {
  std::string language;
  std::int64_t music = 1;
  std::int64_t gameScreen = 0;
  std::int64_t resolution = 1;
  std::int64_t sounds = 1;
  std::int64_t musicVolume = 60;
  std::int64_t completed = 0;
};

// The working copy the settings screen edits until OK.
struct PendingSettings {
  std::string language;
  std::int64_t music = 1;
  std::int64_t sounds = 1;
  std::int64_t gameScreen = 0;
  std::int64_t resolution = 1;
};

inline constexpr const char* SettingsFileName = "Tilvora.prefs";

// Reads dir + "Tilvora.prefs" into settings; false (and nothing changed) when there is no file.
bool loadSettings(Settings& settings, const std::string& dir);
// Writes the settings file atomically (new file, then rename); false when it cannot be written.
bool saveSettings(const Settings& settings, const std::string& dir);

}  // namespace tilvora
