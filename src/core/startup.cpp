// startup.cpp -- start-up in its order: folders and settings, the log, languages, subsystems,
// the font and sounds, the screen, then the pictures and screens.
#include "core/startup.h"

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
  // The environment's first wish stands in the log's settings until the pack's languages are
  // known and choose among the wishes.
  if (game.settings.language.empty()) {
    game.languages.wishes = preferredLanguages(platform);
    if (!game.languages.wishes.empty()) game.settings.language = game.languages.wishes.front();
  }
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

void switchLogOn(Game& game) {
  Paths& paths = game.paths;
  if (paths.args.empty()) return;
  paths.logDate = formatLogDate(game.platform.localDateTime());
  if (paths.args.front() != "/LOG" || !paths.saving) return;
  if (!game.log.open(game.platform, paths.saveTo + "Log " + paths.logDate + ".log")) return;
  game.log.writeLogLine(ProductName);
  writeHeaderUpToLanguage(game);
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
