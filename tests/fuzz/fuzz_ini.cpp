// fuzz_ini.cpp -- outside bytes through the INI reader, the settings read and the progress read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ini.h"
#include "store/progress.h"
#include "store/settings.h"

// Gives one input two roles: as INI text it fills the settings, and as progress text it fills the
// level states.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  tilvora::IniFile file = tilvora::parseIni(bytes);
  tilvora::Settings settings;
  tilvora::readSettings(settings, file);
  tilvora::normaliseSettings(settings);
  const int mode = static_cast<int>(settings.gameScreen);
  // Whatever numbers the text held, normalising must leave the resolution in 0 to 8 and the screen
  // mode in 0 to 2.
  if (settings.resolution.value < 0 || settings.resolution.value > 8 || mode < 0 || mode > 2) {
    __builtin_trap();
  }

  // What the game writes must read back as the same settings.
  tilvora::IniFile again = tilvora::parseIni(tilvora::settingsFileBytes(settings));
  tilvora::Settings back;
  tilvora::readSettings(back, again);
  if (back.language != settings.language || back.music != settings.music ||
      back.musicVolume != settings.musicVolume || back.completed != settings.completed) {
    __builtin_trap();
  }

  for (const tilvora::IniGroup& group : file.groups()) {
    for (const tilvora::IniKey& key : group.keys) (void)tilvora::iniToInt(key.value);
  }

  // The first parse is compared with a second one, not with the input, because malformed bytes
  // need not equal the text that formatProgress writes for them.
  const tilvora::StoredLevels states = tilvora::parseProgress(bytes);
  if (tilvora::parseProgress(tilvora::formatProgress(states)) != states) __builtin_trap();
  return 0;
}
