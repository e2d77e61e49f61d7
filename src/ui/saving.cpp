// saving.cpp -- the player's files saved through the store, and what could not be saved told once.
#include "ui/saving.h"

#include "base/product.h"
#include "game/stored_levels.h"
#include "store/progress.h"

namespace tilvora {

namespace {

// A file that is there but could not be read is the player's, not ours to replace.
void tellKept(Game& game, const std::string& name) {
  const std::string path = game.paths.saveTo + name;
  if (!game.paths.toldNotSaved.insert(path).second) return;
  game.log.line("Not saved (file unreadable):", path);
  game.host.printError(std::string(ProductName) + ": " + path +
                       " could not be read, so it was left as it is and not saved.");
}

void tellOutcome(Game& game, const std::string& name, const PlayerFileSave& save) {
  if (save.kept())
    tellKept(game, name);
  else if (!save.write)
    tellNotSaved(game, game.paths.saveTo + name, save.write.failure);
}

}  // namespace

void tellNotSaved(Game& game, const std::string& place, const std::string& reason) {
  Paths& paths = game.paths;
  // The folder said it all: its files fail for the same reason.
  if (paths.toldNotSaved.count(paths.saveTo) && place != paths.saveTo) return;
  if (!paths.toldNotSaved.insert(place).second) return;
  const bool folder = place == paths.saveTo;
  game.log.line("Not saved:", place + " (" + reason + ")");
  game.host.printError(std::string(ProductName) + ": " +
                       (folder ? "nothing can be saved in " + place + " (" + reason +
                                     "): settings, progress, logs and screenshots are lost."
                               : place + " could not be saved (" + reason + ")."));
}

void saveSettingsOf(Game& game) {
  const Paths& paths = game.paths;
  if (!paths.saving) return;
  if (paths.keepSettingsFile) return tellKept(game, SettingsFileName);
  tellOutcome(game, SettingsFileName, saveSettings(game.files, game.settings, paths.saveTo));
}

void saveProgressOf(Game& game) {
  const Paths& paths = game.paths;
  if (!paths.saving) return;
  if (paths.keepProgressFile) return tellKept(game, ProgressFileName);
  StoredLevels levels = storedLevelsOf(game.progress);
  const PlayerFileSave save = saveProgress(game.files, paths.saveTo, levels);
  // What another copy finished is finished here too, and shows on the map.
  setLevelStates(game.progress, levels);
  tellOutcome(game, ProgressFileName, save);
}

}  // namespace tilvora
