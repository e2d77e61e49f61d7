// player_file.cpp -- the bounded read of a player's file.
#include "store/player_file.h"

namespace tilvora {

FileBytes readPlayerFile(Files& files, const std::string& path, std::size_t maxBytes) {
  FileBytes file = files.readFileStart(path, maxBytes);
  if (!file || !file.cut) return file;
  // Lines end at a line feed or a carriage return in both formats; a cut line is no line.
  const std::size_t lastEnd = file.bytes.find_last_of("\r\n");
  file.bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
  return file;
}

}  // namespace tilvora
