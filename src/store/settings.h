// settings.h -- the player's settings record, the table that describes each setting once (its key
// in the file, its kind and default, how a hand-edited value is mended, its line in the log
// header and its row on the settings screen), and the Tilvora.prefs file that keeps them.
#pragma once

#include <algorithm>
#include <array>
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

// The settings, in the order of the file.
enum class SettingId { Language, Music, GameScreen, Resolution, Sounds, MusicVolume, Completed };

// What a setting holds, which says how it is read, logged and offered on the settings screen.
enum class SettingKind {
  Text,        // a text (the language's identifier)
  Switch,      // on or off: 0 off, any other number on
  Number,      // a number used as read
  ScreenMode,  // full screen, windowed or borderless
  WindowSize,  // a position in the list of window sizes
};

// One setting, described once: loading, saving, mending, the log header and the settings screen
// all read this.
struct SettingDef {
  SettingId id;
  const char* key;  // in the group "Settings" of Tilvora.prefs
  SettingKind kind;
  std::int64_t defaultValue = 0;  // when the key or the file is missing; a text's is empty
  // A missing key keeps the value in memory instead of the default (the screen mode).
  bool missingKeepsCurrent = false;
  // The value as the file holds it (numbers only) ...
  std::int64_t (*number)(const Settings&) = nullptr;
  void (*setNumber)(Settings&, std::int64_t) = nullptr;
  // ... or the text (texts only).
  std::string Settings::*text = nullptr;
  // How a hand-edited value the game has no use for is mended after loading; none: used as read.
  void (*mend)(Settings&) = nullptr;
  // Its place among the "[INITIAL SETTINGS]" lines of the log, 1 first, with its label; 0: none.
  int logPlace = 0;
  const char* logLabel = nullptr;
  // Its row on the settings screen, 1 at the top, with the row's caption key; 0: no row.
  int screenRow = 0;
  const char* captionKey = nullptr;
};

// Every setting, in the order of the file.
inline constexpr std::array<SettingDef, 7> SettingsTable = {{
    {.id = SettingId::Language,
     .key = "Language",
     .kind = SettingKind::Text,
     .text = &Settings::language,
     .logPlace = 1,
     .logLabel = "Language:",
     .screenRow = 1,
     .captionKey = "tSettingsLANGUAGE"},
    {.id = SettingId::Music,
     .key = "Music",
     .kind = SettingKind::Switch,
     .defaultValue = 1,
     .number = [](const Settings& s) { return s.music.stored(); },
     .setNumber = [](Settings& s, std::int64_t v) { s.music = Switch::fromStored(v); },
     .logPlace = 3,
     .logLabel = "Music:",
     .screenRow = 2,
     .captionKey = "tSettingsMUSIC"},
    {.id = SettingId::GameScreen,
     .key = "GameScreen",
     .kind = SettingKind::ScreenMode,
     .missingKeepsCurrent = true,
     .number = [](const Settings& s) { return static_cast<std::int64_t>(s.gameScreen); },
     .setNumber = [](Settings& s, std::int64_t v) { s.gameScreen = static_cast<ScreenMode>(v); },
     // An unknown mode would open no screen at all: full screen instead.
     .mend =
         [](Settings& s) {
           if (!knownScreenMode(s.gameScreen)) s.gameScreen = ScreenMode::Fullscreen;
         },
     .logPlace = 2,
     .logLabel = "GameScreen:",
     .screenRow = 4,
     .captionKey = "tSettingsSCREENMODE"},
    {.id = SettingId::Resolution,
     .key = "Resolution",
     .kind = SettingKind::WindowSize,
     .defaultValue = DefaultWindowSize.value,
     .number = [](const Settings& s) { return s.resolution.value; },
     .setNumber = [](Settings& s, std::int64_t v) { s.resolution = {v}; },
     // A size outside the list has no window to open: the default size instead.
     .mend =
         [](Settings& s) {
           if (!s.resolution.inList()) s.resolution = DefaultWindowSize;
         },
     .logPlace = 4,
     .logLabel = "ScreenMode:",
     .screenRow = 5,
     .captionKey = "tSettingsRESOLUTION"},
    {.id = SettingId::Sounds,
     .key = "Sounds",
     .kind = SettingKind::Switch,
     .defaultValue = 1,
     .number = [](const Settings& s) { return s.sounds.stored(); },
     .setNumber = [](Settings& s, std::int64_t v) { s.sounds = Switch::fromStored(v); },
     .screenRow = 3,
     .captionKey = "tSettingsSOUNDFX"},
    {.id = SettingId::MusicVolume,
     .key = "MusicVolume",
     .kind = SettingKind::Number,
     .defaultValue = 60,
     .number = [](const Settings& s) { return s.musicVolume; },
     .setNumber = [](Settings& s, std::int64_t v) { s.musicVolume = v; }},
    {.id = SettingId::Completed,
     .key = "Completed",
     .kind = SettingKind::Switch,
     .defaultValue = 0,
     .number = [](const Settings& s) { return s.completed.stored(); },
     .setNumber = [](Settings& s, std::int64_t v) { s.completed = Switch::fromStored(v); }},
}};

[[nodiscard]] constexpr const SettingDef& settingDef(SettingId id) {
  return SettingsTable[static_cast<std::size_t>(id)];
}

// How many settings have a row on the settings screen.
inline constexpr int SettingsScreenRowCount =
    static_cast<int>(std::count_if(SettingsTable.begin(), SettingsTable.end(),
                                   [](const SettingDef& d) { return d.screenRow > 0; }));

// The setting whose row is `row` (1 at the top) on the settings screen.
[[nodiscard]] constexpr const SettingDef& settingOfRow(int row) {
  for (const SettingDef& d : SettingsTable)
    if (d.screenRow == row) return d;
  return SettingsTable.front();
}

inline constexpr const char* SettingsFileName = "Tilvora.prefs";
// Only this much of a settings file's start is read; the whole lines in it are the file.
inline constexpr std::size_t SettingsFileLimit = std::size_t{1024} * 1024;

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
// A setting's value as the file holds it: the text, or the number in decimal.
[[nodiscard]] std::string storedText(const SettingDef& def, const Settings& settings);
// The exact bytes saveSettings puts on disk.
std::string settingsFileBytes(const Settings& settings);

// A hand-edited file can hold a window size or screen mode the game has no entry for: each
// setting's own mending (a Resolution outside the list becomes the default size, an unknown
// GameScreen full screen). The log has no line for it: the header shows the values the game then
// uses.
void normaliseSettings(Settings& settings);

}  // namespace tilvora
