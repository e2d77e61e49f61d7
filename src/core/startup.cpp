#include "core/startup.h"

#include <algorithm>
#include <optional>

#include "assets/fonts.h"
#include "assets/sound_loader.h"
#include "base/product.h"
#include "core/fatal.h"
#include "core/paths.h"
#include "core/screen_setup.h"
#include "display/screen.h"
#include "i18n/language_startup.h"
#include "store/progress.h"
#include "ui/saving.h"

namespace tilvora {

namespace {

void readSettings(Game& game, const std::string& home) {
  Platform& platform = game.platform;
  Paths& paths = game.paths;
  paths.saveTo = paths.gameDir;
  if (loadSettings(platform, game.settings, paths.gameDir)) return;
  // Without a home folder nothing is read or made anywhere else (not below the working
  // directory, not a home created from nothing) and nothing is saved.
  paths.saving = makeUserDir(platform, home);
  if (paths.saving)
    paths.keepSettingsFile = loadSettings(platform, game.settings, paths.userDir).mustBeKept();
  paths.saveTo = paths.userDir;
  if (game.settings.language.empty()) game.settings.language = defaultLanguageId(platform);
  if (game.settings.language.empty()) game.settings.language = "en_GB";
}

// A save or a screenshot cut short by a kill leaves its temporary file behind; a later start
// clears them.
void clearLeftovers(Game& game) {
  if (!game.paths.saving) return;
  const std::string shotPrefix = std::string(ProductName) + " ";
  removeLeftoverTemporaries(game.platform, game.paths.saveTo, [&](std::string_view target) {
    const bool screenshot = target.starts_with(shotPrefix) && target.ends_with(".bmp");
    return screenshot || target == SettingsFileName || target == ProgressFileName;
  });
}

// A folder the game cannot write in loses everything of the run: the player hears of it at once.
void checkSaveFolder(Game& game) {
  if (!game.paths.saving) return;
  const std::string why = whyCannotSaveIn(game.platform, game.paths.saveTo);
  if (!why.empty()) tellNotSaved(game, game.paths.saveTo, why);
}

// A setting's value as its "[INITIAL SETTINGS]" line shows it; nothing for a screen mode the
// game has no name for.
std::optional<std::string> initialLogValue(const SettingDef& def, const Settings& settings) {
  switch (def.kind) {
    case SettingKind::Switch:
      return Switch::fromStored(def.number(settings)).on() ? "On" : "Off";
    case SettingKind::ScreenMode:
      if (const char* name = screenModeName(static_cast<ScreenMode>(def.number(settings))))
        return name;
      return std::nullopt;
    case SettingKind::Text:
    case SettingKind::Number:
    case SettingKind::WindowSize:
      break;
  }
  return storedText(def, settings);
}

constexpr int LastLogPlace =
    std::max_element(SettingsTable.begin(), SettingsTable.end(), [](const auto& a, const auto& b) {
      return a.logPlace < b.logPlace;
    }) -> logPlace;

// The "[INITIAL SETTINGS]" lines of the places from..to, in their order.
void writeInitialSettings(Game& game, int from, int to) {
  for (int place = from; place <= to; ++place)
    for (const SettingDef& def : SettingsTable)
      if (def.logPlace == place)
        if (auto value = initialLogValue(def, game.settings)) game.log.line(def.logLabel, *value);
}

void writeHeaderUpToLanguage(Game& game) {
  Log& log = game.log;
  const SystemInfo info = game.platform.systemInfo();
  log.writeLogLine(game.paths.logDate);
  log.writeLogLine("");
  log.writeLogLine("[SYSTEM DETAILS]");
  std::string cpu = info.cpuName;
  cpu.erase(0, cpu.find_first_not_of(" \t") == std::string::npos ? cpu.size()
                                                                 : cpu.find_first_not_of(" \t"));
  log.line("CPU Name:", cpu);
  log.line("Total CPU cores:", std::to_string(std::max<i64>(1, info.cpusConfigured)));
  log.line("Available CPU cores:", std::to_string(std::max<i64>(1, info.cpusOnline)));
  log.line("Total physical memory:", std::to_string(info.memoryTotal));
  log.line("Free physical memory:", std::to_string(info.memoryFree));
  log.line("Number of desktops:", std::to_string(game.platform.monitors().size()));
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
  writeInitialSettings(game, 1, 1);
}

void switchLogOn(Game& game) {
  Paths& paths = game.paths;
  if (paths.args.empty()) return;
  paths.logDate = formatLogDate(game.platform.localDateTime());
  if (paths.args.front() != "/LOG" || !paths.saving) return;
  if (!game.log.open(game.platform, paths.saveTo + "Log " + paths.logDate + ".log")) return;
  game.log.writeLogLine(ProductName);
  writeHeaderUpToLanguage(game);
}

void writeRestOfInitialSettings(Game& game) { writeInitialSettings(game, 2, LastLogPlace); }

void startSubsystems(Game& game) {
  struct Subsystem {
    const char* label;
    bool (Platform::*init)();
    const char* suffix;
  };
  static constexpr Subsystem subsystems[] = {
      {"InitSprite:", &Platform::initSprites, "  : Sprite"},
      {"InitKeyboard:", &Platform::initKeyboard, "  : Keyboard"},
      {"InitMouse:", &Platform::initMouse, "  : Mouse"},
      {"InitSound:", &Platform::initSound, "  : Sound"},
  };
  for (const Subsystem& s : subsystems) {
    const bool ok = (game.platform.*s.init)();
    game.log.line(s.label, ok ? "OK" : "FAILED");
    if (!ok) subsystemFailed(game, s.suffix);
  }
}

}  // namespace

void startUp(Game& game) {
  game.reopenScreen = [&game] { reopenGameScreen(game); };
  const std::string home = homeDirectory(game.platform);
  game.paths.userDir = userDirFor(home);
  readSettings(game, home);
  checkSaveFolder(game);
  clearLeftovers(game);
  // A hand-edited mode or window size outside the lists falls back to full screen and 1280x720
  // instead of ending the game with a screen error.
  normaliseSettings(game.settings);

  switchLogOn(game);
  writeRestOfInitialSettings(game);
  startLanguages(game.platform, game.languages, game.log, game.settings.language,
                 game.paths.packDir() + LanguagePackName);

  startSubsystems(game);
  chooseScreenSize(game.layout, game.platform, game.log, game.settings.gameScreen,
                   game.settings.resolution, true);
  const std::string packPath = game.paths.packDir() + DataPackName;
  if (auto failure = installGameFont(game.platform, game.platform, game.log, packPath))
    assetFailed(game, *failure);
  if (auto failure = loadSounds(game.platform, game.platform, game.log, packPath))
    assetFailed(game, *failure);

  openScreenOrFail(game);
  prepareOpenedScreen(game, true);
}

}  // namespace tilvora
