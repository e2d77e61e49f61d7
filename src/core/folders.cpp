// folders.cpp -- the game's folders, the walk that makes the player's one, and what is left in
// them by interrupted writes.
#include "core/folders.h"

#include "base/product.h"

namespace tilvora {

bool pathExists(Files& files, const std::string& path) {
  return files.pathInfo(path).kind != PathKind::Missing;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string homeDirectory(Host& host) {
  // An empty HOME names no folder at all: it counts as unset.
  if (std::optional<std::string> home = host.environment("HOME"); home && !home->empty())
    return *home;
  // Without HOME the player's home comes from the password database rather than from whatever
  // directory the game happens to be started in.
  return host.passwordHome().value_or("");
}

namespace {

// The home with the "/" that the game's folder names follow.
std::string homeBase(const std::string& home) {
  std::string base = home;
  if (base.size() > 1 && base.back() != '/') base += '/';
  return base;
}

}  // namespace

std::string userDirFor(const std::string& home) {
  return homeBase(home) + "." + StudioDirectory + "/";
}

bool makeUserDir(Files& files, const std::string& home) {
  if (home.empty() || files.pathInfo(home).kind != PathKind::Directory) return false;
  // The studio's folder, then the game's inside it: nothing above the home is ever made.
  const std::string folders = std::string(".") + StudioDirectory + "/";
  std::string path = homeBase(home);
  for (std::size_t start = 0, slash; (slash = folders.find('/', start)) != std::string::npos;
       start = slash + 1) {
    path += folders.substr(start, slash + 1 - start);
    if (!pathExists(files, path)) files.createDirectory(path);
  }
  return true;
}

void removeLeftoverTemporaries(Files& files, const std::string& dir,
                               const std::function<bool(std::string_view target)>& ours) {
  const std::optional<std::vector<std::string>> names = files.listDirectory(dir);
  if (!names) return;
  for (const std::string& name : *names) {
    const std::string_view target = temporaryTargetOf(name);
    if (target.empty() || !ours(target)) continue;
    // Another copy of the game may be writing it right now.
    const PathInfo info = files.pathInfo(dir + name);
    if (info.kind == PathKind::File && info.secondsSinceChange >= LeftoverAgeSeconds)
      files.removeFile(dir + name);
  }
}

std::string whyCannotSaveIn(Files& files, const std::string& dir) {
  const WriteResult here = files.canWriteIn(dir);
  if (here) return {};
  if (pathExists(files, dir)) return here.failure;
  // The first folder on the way that is not there is the one that could not be made: ask again
  // to learn why (a file or a broken link in its place, a read-only home).
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    const std::string folder = dir.substr(0, slash + 1);
    if (pathExists(files, folder)) continue;
    const WriteResult made = files.createDirectory(folder);
    if (!made) return folder + ": " + made.failure;
  }
  const WriteResult again = files.canWriteIn(dir);
  return again ? std::string() : again.failure;
}

void ensureDirectory(Files& files, std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  if (pathExists(files, path)) return;
  std::string prefix;
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) break;
    prefix = path.substr(0, slash + 1);
    if (!pathExists(files, prefix)) files.createDirectory(prefix);
    start = slash + 1;
  }
}

}  // namespace tilvora
