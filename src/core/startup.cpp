#include "core/startup.h"

#include <cstdio>
#include <optional>
#include <string>

#include "assets/fonts.h"
#include "assets/sound_loader.h"
#include "base/product.h"
#include "core/fatal.h"
#include "core/paths.h"
#include "core/screen_setup.h"
#include "display/screen.h"
#include "i18n/language_startup.h"
#include "store/progress.h"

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

// A save cut short by a kill leaves its temporary file behind; the next start clears them.
void clearLeftovers(Game& game) {
  if (game.paths.saving)
    removeLeftoverTemporaries(game.platform, game.paths.saveTo,
                              {SettingsFileName, ProgressFileName});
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
  log.line("Language:", game.settings.language);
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

void writeRestOfInitialSettings(Game& game) {
  if (const char* mode = screenModeName(game.settings.gameScreen))
    game.log.line("GameScreen:", mode);
  game.log.line("Music:", game.settings.music.on() ? "On" : "Off");
  game.log.line("ScreenMode:", std::to_string(game.settings.resolution.value));
}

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

// What start-up maps from the screen size on at the most, beside what is mapped already: the
// font, the sounds and their decoders, then the window, the pictures and the frame's buffers,
// which grow with the screen (measured on screens of 1920 x 1080 and 3840 x 2160, with room to
// spare). Several libraries the game starts do not check their allocations and would crash
// where one fails, so under an address-space limit (ulimit -v) that leaves less the game ends
// with the memory report before it starts them.
bool roomToStart(Game& game) {
  const std::optional<i64> left = game.platform.addressSpaceLeft();
  if (!left) return true;
  const i64 screenBytes = game.layout.screenWidth * game.layout.screenHeight * 4;
  constexpr i64 Fixed = i64{40} << 20;
  return *left >= Fixed + screenBytes * 3 / 2;
}

// A file that a limit of the process or the system keeps from being read (too many open files,
// no memory) gets the same report or fallback as a damaged one, but the player and the log are
// told the real reason beside the file.
void tellReadLimits(Game& game) {
  game.platform.onReadLimit([&game](const std::string& path, const std::string& limit) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", ProductName, path.c_str(), limit.c_str());
    game.log.line("Not read (" + limit + "):", path);
  });
}

}  // namespace

void startUp(Game& game) {
  tellReadLimits(game);
  game.reopenScreen = [&game] { reopenGameScreen(game); };
  const std::string home = homeDirectory(game.platform);
  game.paths.userDir = userDirFor(home);
  readSettings(game, home);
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
  if (!roomToStart(game)) memoryFailed(game);
  const std::string packPath = game.paths.packDir() + DataPackName;
  if (auto failure = installGameFont(game.platform, game.platform, game.log, packPath))
    assetFailed(game, *failure);
  if (auto failure = loadSounds(game.platform, game.platform, game.log, packPath))
    assetFailed(game, *failure);

  openScreenOrFail(game);
  prepareOpenedScreen(game, true);
}

}  // namespace tilvora
