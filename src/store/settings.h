// settings.h -- the player's settings record and the Tilvora.prefs file that keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/setting_types.h"
#include "platform/files.h"
#include "store/player_file.h"

namespace tilvora {

struct Settings {
  std::string language;
  Switch music = SwitchedOn;
  ScreenMode gameScreen = ScreenMode::Fullscreen;
  WindowSizeIndex resolution = DefaultWindowSize;
  Switch sounds = SwitchedOn;
  std::int64_t musicVolume = 60;
  Switch completed = SwitchedOff;
};

// The working copy the settings screen edits until OK; its rows show music and sound effects
// only on or off.
struct PendingSettings {
  std::string language;
  bool music = true;
  bool sounds = true;
  ScreenMode gameScreen = ScreenMode::Fullscreen;
  WindowSizeIndex resolution = DefaultWindowSize;
};

inline constexpr const char* SettingsFileName = "Tilvora.prefs";
// Only this much of a settings file's start is read; the whole lines in it are the file.
inline constexpr std::size_t SettingsFileLimit = 1024 * 1024;

class IniFile;

// Reads dir + "Tilvora.prefs" into settings; false (and nothing changed) when there is no file
// or it cannot be read, saying which.
FileLoad loadSettings(Files& files, Settings& settings, const std::string& dir);
// Writes the settings file atomically (new file, then rename). Completed, once on in the file
// (another copy of the game may have saved since), stays on, here and in settings; every other
// setting is this copy's.
PlayerFileSave saveSettings(Files& files, Settings& settings, const std::string& dir);

// Applies the group "Settings" of a parsed file to settings, keys missing taking their defaults
// (GameScreen keeps its current value).
void readSettings(Settings& settings, IniFile& file);
// The exact bytes saveSettings puts on disk.
std::string settingsFileBytes(const Settings& settings);

// A hand-edited file can hold a window size or screen mode the game has no entry for: a
// Resolution outside the list becomes the default size, an unknown GameScreen full screen. The log
// has no line for it: the header shows the values the game then uses.
void normaliseSettings(Settings& settings);

}  // namespace tilvora
