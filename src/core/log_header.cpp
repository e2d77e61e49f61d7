// log_header.cpp -- the lines of the log file's header.
#include "core/log_header.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/product.h"
#include "display/screen.h"

namespace tilvora {

namespace {

// A setting's value as its "[INITIAL SETTINGS]" line shows it; nothing for a screen mode the
// game has no name for.
std::optional<std::string> initialLogValue(const SettingDef& def, const Settings& settings) {
  // Only switches and screen modes are put into words of their own; every other kind leaves the
  // switch and is logged as storedText gives it.
  switch (def.kind) {
    case SettingKind::Switch:
      return Switch::fromStored(def.number(settings)).on() ? "On" : "Off";
    case SettingKind::ScreenMode:
      if (const char* name = screenModeName(static_cast<ScreenMode>(def.number(settings))))
        return name;
      // An empty result makes writeInitialSettings leave out the whole line, label included.
      return std::nullopt;
    case SettingKind::Text:
    case SettingKind::Number:
    case SettingKind::WindowSize:
    case SettingKind::Choice:
      break;
  }
  return storedText(def, settings);
}

// Taken from the table at compile time, so a row added with a higher logPlace is logged without a
// change here.
constexpr int LastLogPlace =
    std::max_element(SettingsTable.begin(), SettingsTable.end(), [](const auto& a, const auto& b) {
      return a.logPlace < b.logPlace;
    }) -> logPlace;

// The "[INITIAL SETTINGS]" lines of the places from..to, in their order.
void writeInitialSettings(Game& game, int from, int to) {
  // The whole table is searched once for each place, so the lines follow logPlace and not the
  // order of the rows. A place that no row has writes nothing, and rows sharing a place keep their
  // table order. Rows with a place below 1 are never logged, as both callers start at 1 or above.
  for (int place = from; place <= to; ++place)
    for (const SettingDef& def : SettingsTable)
      if (def.logPlace == place)
        if (auto value = initialLogValue(def, game.settings)) game.log.line(def.logLabel, *value);
}

}  // namespace

void writeHeaderUpToLanguage(Game& game) {
  Log& log = game.log;
  const SystemInfo info = game.host.systemInfo();
  log.writeLogLine(game.paths.logDate);
  log.writeLogLine("");
  log.writeLogLine("[SYSTEM DETAILS]");
  std::string cpu = info.cpuName;
  // Leading spaces and tabs are cut: two blanks before the name erase two characters. A name of
  // nothing but blanks becomes empty.
  cpu.erase(0, cpu.find_first_not_of(" \t") == std::string::npos ? cpu.size()
                                                                 : cpu.find_first_not_of(" \t"));
  log.line("CPU Name:", cpu);
  // A count of zero or less is logged as 1, here and for the available cores.
  log.line("Total CPU cores:", std::to_string(std::max<i64>(1, info.cpusConfigured)));
  log.line("Available CPU cores:", std::to_string(std::max<i64>(1, info.cpusOnline)));
  log.line("Total physical memory:", std::to_string(info.memoryTotal));
  log.line("Free physical memory:", std::to_string(info.memoryFree));
  log.line("Number of desktops:", std::to_string(game.video.monitors().size()));
  log.line("Operating system:", std::to_string(operatingSystemCode(info.kernelRelease)));
  log.writeLogLine("");
  log.writeLogLine("[GAME DETAILS]");
  log.line("Title:", ProductName);
  log.line("Family:", "Glimmet Games");
  log.line("Version:", ProductVersion);
  log.line("Directory:", StudioDirectory);
  log.line("Bit:", "(x64)");
  log.writeLogLine("");
  log.writeLogLine("[CODE SUBSYSTEMS]");
  log.line("Language:", "2.0");
  log.line("Log:", "1.2");
  log.writeLogLine("");
  log.writeLogLine("[PATHS]");
  log.line("GameDir:", game.paths.gameDir);
  log.line("UserDir:", game.paths.userDir);
  log.line("SaveTo:", game.paths.saveTo);
  log.writeLogLine("");
  log.writeLogLine("[INITIAL SETTINGS]");
  // The section stays open after its first line. writeRestOfInitialSettings writes no heading of
  // its own, so it has to run after this for its lines to stand under this one.
  writeInitialSettings(game, 1, 1);
}

void writeRestOfInitialSettings(Game& game) { writeInitialSettings(game, 2, LastLogPlace); }

std::string formatLogDate(const DateTime& t) {
  char text[48];
  // The month is printed as it stands, so it must already count from 1. Padding to two digits
  // keeps names of four-digit years equally long and in time order when sorted as text.
  std::snprintf(text, sizeof text, "%d-%02d-%02d--%02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

long long operatingSystemCode(const std::string& release) {
  // An unknown release has a code of its own, apart from the 2000 of every release not matched
  // below.
  if (release.empty()) return 1000;
  // rfind with position 0 can match only at the start. The closing dot belongs to the test:
  // "2.6.32" gives 1200, while "2.60" falls through to 2000.
  if (release.rfind("2.4.", 0) == 0) return 1100;
  if (release.rfind("2.6.", 0) == 0) return 1200;
  return 2000;
}

}  // namespace tilvora
