// settings.cpp -- reading and writing the Tilvora.prefs settings file.
#include "store/settings.h"

#include "base/ini.h"

namespace tilvora {

namespace {

constexpr const char* SettingsGroup = "Settings";

// Values are 64-bit in memory, 32-bit in the file: a default that does not fit is saturated.
std::int32_t asFileInt(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace

void readSettings(Settings& settings, IniFile& file) {
  file.selectGroup(SettingsGroup);
  settings.language = file.readText("Language", "");
  settings.music = Switch::fromStored(file.readInt("Music", 1));
  settings.gameScreen =
      static_cast<ScreenMode>(file.readInt("GameScreen", static_cast<int>(settings.gameScreen)));
  settings.resolution = {file.readInt("Resolution", asFileInt(DefaultWindowSize.value))};
  settings.sounds = Switch::fromStored(file.readInt("Sounds", 1));
  settings.musicVolume = file.readInt("MusicVolume", 60);
  settings.completed = Switch::fromStored(file.readInt("Completed", 0));
}

FileLoad loadSettings(Files& files, Settings& settings, const std::string& dir) {
  const FileBytes file = readPlayerFile(files, dir + SettingsFileName, SettingsFileLimit);
  if (!file) return {file.failure};
  IniFile ini = parseIni(file.bytes);
  readSettings(settings, ini);
  return {};
}

std::string settingsFileBytes(const Settings& settings) {
  IniWriter writer;
  writer.comment("Tilvora Preferences");
  writer.group(SettingsGroup);
  writer.writeText("Language", settings.language);
  writer.writeInt("Music", settings.music.stored());
  writer.writeInt("GameScreen", static_cast<int>(settings.gameScreen));
  writer.writeInt("Resolution", settings.resolution.value);
  writer.writeInt("Sounds", settings.sounds.stored());
  writer.writeInt("MusicVolume", settings.musicVolume);
  writer.writeInt("Completed", settings.completed.stored());
  return writer.bytes();
}

PlayerFileSave saveSettings(Files& files, Settings& settings, const std::string& dir) {
  auto keepCompleted = [&settings](const std::string& onDisk) {
    Settings there;
    IniFile ini = parseIni(onDisk);
    readSettings(there, ini);
    if (there.completed.on()) settings.completed = SwitchedOn;
  };
  return savePlayerFile(files, dir, SettingsFileName, SettingsFileLimit, keepCompleted,
                        [&settings] { return settingsFileBytes(settings); });
}

void normaliseSettings(Settings& settings) {
  if (!settings.resolution.inList()) settings.resolution = DefaultWindowSize;
  if (!knownScreenMode(settings.gameScreen)) settings.gameScreen = ScreenMode::Fullscreen;
}

}  // namespace tilvora
