// settings.cpp -- reading and writing the Tilvora.prefs settings file.
#include "store/settings.h"

#include "base/ini.h"

namespace tilvora {

namespace {

constexpr const char* SettingsGroup = "Settings";

// Values are 64-bit in memory, 32-bit in the file: a default that does not fit is saturated.
std::int32_t asFileInt(std::int64_t v) {
  // Only the fallback handed to readInt passes through here: 3000000000 becomes 2147483647, where
  // a plain cast would wrap to a negative number.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace

void readSettings(Settings& settings, IniFile& file) {
  file.selectGroup(SettingsGroup);
  for (const SettingDef& def : SettingsTable) {
    if (def.kind == SettingKind::Text) {
      settings.*def.text = file.readText(def.key, "");
      continue;
    }
    // The current number is taken before setNumber overwrites it, so a file without GameScreen
    // leaves the mode as it was.
    const std::int64_t missing = def.missingKeepsCurrent ? def.number(settings) : def.defaultValue;
    def.setNumber(settings, file.readInt(def.key, asFileInt(missing)));
  }
}

std::string storedText(const SettingDef& def, const Settings& settings) {
  return def.kind == SettingKind::Text ? settings.*def.text : std::to_string(def.number(settings));
}

FileLoad loadSettings(Files& files, Settings& settings, const std::string& dir) {
  const FileBytes file = readPlayerFile(files, dir + SettingsFileName, SettingsFileLimit);
  // Leaves before readSettings runs, which would put defaults over the values in memory even with
  // no keys to read.
  if (!file) return {file.failure};
  IniFile ini = parseIni(file.bytes);
  readSettings(settings, ini);
  return {};
}

std::string settingsFileBytes(const Settings& settings) {
  IniWriter writer;
  writer.comment("Tilvora Preferences");
  writer.group(SettingsGroup);
  for (const SettingDef& def : SettingsTable) {
    // A key left out reads back as its default, so omitting EffectsVolume while it equals
    // EffectsFollowMusic loses nothing.
    if (def.kind == SettingKind::Text)
      writer.writeText(def.key, settings.*def.text);
    else if (!def.omittedAtDefault || def.number(settings) != def.defaultValue)
      writer.writeInt(def.key, def.number(settings));
  }
  return writer.bytes();
}

PlayerFileSave saveSettings(Files& files, Settings& settings, const std::string& dir) {
  // savePlayerFile calls this before it asks for the bytes, so a Completed switched on here is
  // already in the file it writes. With no file on disk it is not called.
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
  // loadSettings does not call this; loaded values stay as read until its caller does.
  for (const SettingDef& def : SettingsTable)
    if (def.mend) def.mend(settings);
}

}  // namespace tilvora
