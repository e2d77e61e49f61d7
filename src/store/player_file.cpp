// player_file.cpp -- the bounded read of a player's file, and its save under the folder's lock.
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

PlayerFileSave savePlayerFile(Files& files, const std::string& dir, const std::string& name,
                              std::size_t maxBytes,
                              const std::function<void(const std::string&)>& mergeOnDisk,
                              const std::function<std::string()>& bytes) {
  // Without the lock (a folder that takes no new file, a copy that stopped holding it) the save
  // still goes on: only the moment between the read and the rename is then unguarded.
  const std::unique_ptr<FileLock> lock = files.lockFile(dir + LockFileName, LockWaitMs);
  PlayerFileSave save;
  const FileBytes before = readPlayerFile(files, dir + name, maxBytes);
  save.onDisk = {before.failure};
  if (save.kept()) return save;
  if (before) mergeOnDisk(before.bytes);
  save.write = files.writeFileAtomically(dir + name, bytes());
  return save;
}

}  // namespace tilvora
