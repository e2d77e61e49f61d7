// startup.cpp -- start-up in its order: folders and settings, the log, languages, subsystems,
// the font and sounds, the screen, then the pictures and screens.
#include "core/startup.h"

#include <optional>
#include <set>
#include <string>

#include "assets/fonts.h"
#include "assets/sound_loader.h"
#include "base/product.h"
#include "core/fatal.h"
#include "core/folders.h"
#include "core/log_header.h"
#include "core/screen_setup.h"
#include "display/screen.h"
#include "i18n/language_choice.h"
#include "i18n/language_startup.h"
#include "store/progress.h"
#include "ui/saving.h"

namespace tilvora {

namespace {

void readSettings(Game& game, const std::string& home) {
  Paths& paths = game.paths;
  paths.saveTo = paths.gameDir;
  if (loadSettings(game.files, game.settings, paths.gameDir)) return;
  // Without a home folder nothing is read or made anywhere else (not below the working
  // directory, not a home created from nothing) and nothing is saved.
  paths.saving = makeUserDir(game.files, home);
  if (paths.saving)
    paths.keepSettingsFile = loadSettings(game.files, game.settings, paths.userDir).mustBeKept();
  paths.saveTo = paths.userDir;
  // The environment's first wish stands in the log's settings until the pack's languages are
  // known and choose among the wishes.
  if (game.settings.language.empty()) {
    game.languages.wishes = preferredLanguages(game.host);
    if (!game.languages.wishes.empty()) game.settings.language = game.languages.wishes.front();
  }
  if (game.settings.language.empty()) game.settings.language = "en_GB";
}

// A save or a screenshot cut short by a kill leaves its temporary file behind; a later start
// clears them.
void clearLeftovers(Game& game) {
  if (!game.paths.saving) return;
  const std::string shotPrefix = std::string(ProductName) + " ";
  removeLeftoverTemporaries(game.files, game.paths.saveTo, [&](std::string_view target) {
    const bool screenshot = target.starts_with(shotPrefix) && target.ends_with(".bmp");
    return screenshot || target == SettingsFileName || target == ProgressFileName;
  });
}

// A folder the game cannot write in loses everything of the run: the player hears of it at once.
void checkSaveFolder(Game& game) {
  if (!game.paths.saving) return;
  const std::string why = whyCannotSaveIn(game.files, game.paths.saveTo);
  if (!why.empty()) tellNotSaved(game, game.paths.saveTo, why);
}

void switchLogOn(Game& game) {
  Paths& paths = game.paths;
  if (paths.args.empty()) return;
  paths.logDate = formatLogDate(game.host.localDateTime());
  if (paths.args.front() != "/LOG" || !paths.saving) return;
  if (!game.log.open(game.files, paths.saveTo + "Log " + paths.logDate + ".log")) return;
  game.log.writeLogLine(ProductName);
  writeHeaderUpToLanguage(game);
}

// A machine without a sound device or server can still play: the player learns why sound did not
// start and the two ways on, on stderr and in the log, before the report that ends the game.
void tellNoSound(Game& game) {
  std::string reason = game.sounds.soundError();
  if (reason.empty()) reason = "no reason given";
  const std::string ways = std::string("start a sound server, or start ") + ProductName + " with " +
                           NoSoundArgument + " to play without sound";
  game.host.printError(std::string(ProductName) + ": the sound could not be started (" + reason +
                       "): " + ways + ".");
  game.log.line("Sound:", reason + "; " + ways);
}

void startSubsystems(Game& game) {
  struct Subsystem {
    const char* label;
    bool (*init)(Game&);
    const char* suffix;
    // Said when the subsystem fails, before its line, which stays the log's last.
    void (*tellWhy)(Game&) = nullptr;
  };
  static constexpr Subsystem subsystems[] = {
      {"InitSprite:", [](Game& g) { return g.video.initSprites(); }, "  : Sprite"},
      {"InitKeyboard:", [](Game& g) { return g.input.initKeyboard(); }, "  : Keyboard"},
      {"InitMouse:", [](Game& g) { return g.input.initMouse(); }, "  : Mouse"},
      {"InitSound:", [](Game& g) { return g.sounds.initSound(); }, "  : Sound", tellNoSound},
  };
  for (const Subsystem& s : subsystems) {
    const bool ok = s.init(game);
    if (!ok && s.tellWhy) s.tellWhy(game);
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
  const std::optional<i64> left = game.host.addressSpaceLeft();
  if (!left) return true;
  const i64 screenBytes = game.layout.screenWidth * game.layout.screenHeight * 4;
  constexpr i64 Fixed = i64{40} << 20;
  return *left >= Fixed + screenBytes * 3 / 2;
}

// A file that a limit of the process or the system keeps from being read (too many open files,
// no memory) gets the same report or fallback as a damaged one, but the player and the log are
// told the real reason beside the file.
void tellReadLimits(Game& game) {
  // Once for each file and reason: a language file is read by the scan and again by the load.
  game.files.onReadLimit([&game, told = std::set<std::string>()](const std::string& path,
                                                                 const std::string& limit) mutable {
    if (!told.insert(path + '\n' + limit).second) return;
    game.host.printError(std::string(ProductName) + ": cannot read " + path + ": " + limit);
    game.log.line("Not read (" + limit + "):", path);
  });
}

}  // namespace

void startUp(Game& game) {
  tellReadLimits(game);
  game.reopenScreen = [&game] { reopenGameScreen(game); };
  const std::string home = homeDirectory(game.host);
  game.paths.userDir = userDirFor(home);
  readSettings(game, home);
  checkSaveFolder(game);
  clearLeftovers(game);
  // A hand-edited mode or window size outside the lists falls back to full screen and 1280x720
  // instead of ending the game with a screen error.
  normaliseSettings(game.settings);
  // The desktop's answers come while the first frames are drawn.
  game.desktop.watchLook();

  switchLogOn(game);
  writeRestOfInitialSettings(game);
  startLanguages(game.files, game.languages, game.log, game.settings.language,
                 game.paths.packDir() + LanguagePackName);

  startSubsystems(game);
  game.screen.windowPlacement = chooseScreenSize(
      game.layout, game.video, game.log, game.settings.gameScreen, game.settings.resolution, true);
  if (!roomToStart(game)) memoryFailed(game);
  const std::string packPath = game.paths.packDir() + DataPackName;
  if (auto failure = installGameFont(game.files, game.pictures, game.log, packPath))
    assetFailed(game, *failure);
  if (auto failure = loadSounds(game.files, game.sounds, game.log, packPath))
    assetFailed(game, *failure);

  openScreenOrFail(game);
  prepareOpenedScreen(game, true);
}

}  // namespace tilvora
