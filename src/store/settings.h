// settings.h -- the player's settings record, the table that describes each setting once (its key
// in the file, its kind and default, how a hand-edited value is mended, its line in the log
// header and its row on the settings screen), and the Tilvora.prefs file that keeps them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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
  // The accessibility page's settings, written after Completed (older copies of the game read
  // past keys they do not know).
  std::int64_t timeLimit = TimeLimitAsDesigned;  // percent of each level's time; 0: no limit
  Switch reducedMotion = SwitchedOff;
  Switch highContrast = SwitchedOff;
  std::int64_t pointerSize = 100;                   // percent of the pointer's size for the screen
  std::int64_t effectsVolume = EffectsFollowMusic;  // 0..100, or the music's volume
  Switch followDesktop = SwitchedOn;                // contrast and motion as the desktop asks

  // The volume the effects play at.
  [[nodiscard]] std::int64_t effectsLevel() const {
    return effectsVolume == EffectsFollowMusic ? musicVolume : effectsVolume;
  }
};

// The settings, in the order of the file.
enum class SettingId {
  Language,
  Music,
  GameScreen,
  Resolution,
  Sounds,
  MusicVolume,
  Completed,
  TimeLimit,
  ReducedMotion,
  HighContrast,
  PointerSize,
  EffectsVolume,
  FollowDesktop,
};

// What a setting holds, which says how it is read, logged and offered on the settings screen.
enum class SettingKind {
  Text,        // a text (the language's identifier)
  Switch,      // on or off: 0 off, any other number on
  Number,      // a number used as read
  ScreenMode,  // full screen, windowed or borderless
  WindowSize,  // a position in the list of window sizes
  Choice,      // one number of a short list (`choices`)
};

inline constexpr std::int64_t TimeLimitChoices[] = {100, 150, 200, 0};
inline constexpr std::int64_t PointerSizeChoices[] = {100, 150, 200};
inline constexpr std::int64_t EffectsVolumeChoices[] = {
    EffectsFollowMusic, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
inline constexpr std::int64_t SwitchChoices[] = {0, 1};

// A value of the list, or `fallback`.
[[nodiscard]] constexpr std::int64_t listedOr(std::span<const std::int64_t> list,
                                              std::int64_t value, std::int64_t fallback) {
  for (const std::int64_t v : list)
    if (v == value) return value;
  return fallback;
}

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
  // Its row on the accessibility page (with the same caption key); 0: no row.
  int accessRow = 0;
  // The values a Choice offers, in the order its row walks them.
  std::span<const std::int64_t> choices{};
  // The key is left out of the file while the value is the default.
  bool omittedAtDefault = false;
};

// Every setting, in the order of the file.
inline constexpr std::array<SettingDef, 13> SettingsTable = {{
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
    // The accessibility page's: a hand-edited value outside the list reads as the default, the
    // effects volume as the nearest step.
    {.id = SettingId::TimeLimit,
     .key = "TimeLimit",
     .kind = SettingKind::Choice,
     .defaultValue = TimeLimitAsDesigned,
     .number = [](const Settings& s) { return s.timeLimit; },
     .setNumber = [](Settings& s, std::int64_t v) { s.timeLimit = v; },
     .mend = [](Settings& s) { s.timeLimit = listedOr(TimeLimitChoices, s.timeLimit, 100); },
     .captionKey = "tAccessTIME",
     .accessRow = 1,
     .choices = TimeLimitChoices},
    {.id = SettingId::ReducedMotion,
     .key = "ReducedMotion",
     .kind = SettingKind::Choice,
     .number = [](const Settings& s) { return s.reducedMotion.stored(); },
     .setNumber = [](Settings& s, std::int64_t v) { s.reducedMotion = Switch::fromStored(v); },
     .mend =
         [](Settings& s) {
           s.reducedMotion =
               Switch::fromStored(listedOr(SwitchChoices, s.reducedMotion.stored(), 0));
         },
     .captionKey = "tAccessMOTION",
     .accessRow = 2,
     .choices = SwitchChoices},
    {.id = SettingId::HighContrast,
     .key = "HighContrast",
     .kind = SettingKind::Choice,
     .number = [](const Settings& s) { return s.highContrast.stored(); },
     .setNumber = [](Settings& s, std::int64_t v) { s.highContrast = Switch::fromStored(v); },
     .mend =
         [](Settings& s) {
           s.highContrast = Switch::fromStored(listedOr(SwitchChoices, s.highContrast.stored(), 0));
         },
     .captionKey = "tAccessCONTRAST",
     .accessRow = 3,
     .choices = SwitchChoices},
    {.id = SettingId::PointerSize,
     .key = "PointerSize",
     .kind = SettingKind::Choice,
     .defaultValue = 100,
     .number = [](const Settings& s) { return s.pointerSize; },
     .setNumber = [](Settings& s, std::int64_t v) { s.pointerSize = v; },
     .mend = [](Settings& s) { s.pointerSize = listedOr(PointerSizeChoices, s.pointerSize, 100); },
     .captionKey = "tAccessPOINTER",
     .accessRow = 4,
     .choices = PointerSizeChoices},
    {.id = SettingId::EffectsVolume,
     .key = "EffectsVolume",
     .kind = SettingKind::Choice,
     .defaultValue = EffectsFollowMusic,
     .number = [](const Settings& s) { return s.effectsVolume; },
     .setNumber = [](Settings& s, std::int64_t v) { s.effectsVolume = v; },
     .mend =
         [](Settings& s) {
           if (s.effectsVolume == EffectsFollowMusic) return;
           const std::int64_t v = std::clamp<std::int64_t>(s.effectsVolume, 0, 100);
           s.effectsVolume = (v + 5) / 10 * 10;
         },
     .captionKey = "tAccessEFFECTS",
     .accessRow = 5,
     .choices = EffectsVolumeChoices,
     .omittedAtDefault = true},
    {.id = SettingId::FollowDesktop,
     .key = "FollowDesktop",
     .kind = SettingKind::Choice,
     .defaultValue = 1,
     .number = [](const Settings& s) { return s.followDesktop.stored(); },
     .setNumber = [](Settings& s, std::int64_t v) { s.followDesktop = Switch::fromStored(v); },
     .mend =
         [](Settings& s) {
           s.followDesktop =
               Switch::fromStored(listedOr(SwitchChoices, s.followDesktop.stored(), 1));
         },
     .captionKey = "tAccessDESKTOP",
     .accessRow = 6,
     .choices = SwitchChoices},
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

// How many settings have a row on the accessibility page.
inline constexpr int AccessRowCount =
    static_cast<int>(std::count_if(SettingsTable.begin(), SettingsTable.end(),
                                   [](const SettingDef& d) { return d.accessRow > 0; }));

// The setting whose row is `row` (1 at the top) on the accessibility page.
[[nodiscard]] constexpr const SettingDef& settingOfAccessRow(int row) {
  for (const SettingDef& d : SettingsTable)
    if (d.accessRow == row) return d;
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
