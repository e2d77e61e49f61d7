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
  settings.music = file.readInt("Music", 1);
  settings.gameScreen = file.readInt("GameScreen", asFileInt(settings.gameScreen));
  settings.resolution = file.readInt("Resolution", 1);
  settings.sounds = file.readInt("Sounds", 1);
  settings.musicVolume = file.readInt("MusicVolume", 60);
  settings.completed = file.readInt("Completed", 0);
}

FileLoad loadSettings(Platform& platform, Settings& settings, const std::string& dir) {
  const FileBytes file = readPlayerFile(platform, dir + SettingsFileName, SettingsFileLimit);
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
  writer.writeInt("Music", settings.music);
  writer.writeInt("GameScreen", settings.gameScreen);
  writer.writeInt("Resolution", settings.resolution);
  writer.writeInt("Sounds", settings.sounds);
  writer.writeInt("MusicVolume", settings.musicVolume);
  writer.writeInt("Completed", settings.completed);
  return writer.bytes();
}

bool saveSettings(Platform& platform, const Settings& settings, const std::string& dir) {
  return platform.writeFileAtomically(dir + SettingsFileName, settingsFileBytes(settings));
}

void normaliseSettings(Settings& settings) {
  if (settings.resolution < 0 || settings.resolution > 8) settings.resolution = 1;
  if (settings.gameScreen < 0 || settings.gameScreen > 2) settings.gameScreen = 0;
}

}  // namespace tilvora
