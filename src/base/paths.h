// paths.h -- the directories and the command line that start-up settles once: where the game and
// its packs live, the player's folder, and where files are saved.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace tilvora {

struct Paths {
  std::string gameDir;  // the executable's directory, ending with "/"
  std::string dataDir;  // where the packs are read; empty means gameDir
  std::string userDir;  // the player's folder for this game, ending with "/"
  std::string saveTo;   // gameDir or userDir: where settings, progress, logs and screenshots go
  std::string logDate;  // the start time as the log file names it
  std::vector<std::string> args;

  // False when the player has no home folder and no settings beside the game: the run then
  // writes nothing (no settings, progress, log or screenshots).
  bool saving = true;
  // The settings or progress file in saveTo is there but could not be read: the end of the game
  // leaves it as it is.
  bool keepSettingsFile = false;
  bool keepProgressFile = false;
  // The folder and files already named on stderr as not saved: each is said once.
  std::set<std::string> toldNotSaved;

  // The folder the data pack and the language pack are opened in.
  [[nodiscard]] const std::string& packDir() const { return dataDir.empty() ? gameDir : dataDir; }
};

}  // namespace tilvora
