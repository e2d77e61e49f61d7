/*
 * Works out the game's folders as strings and creates them on disk, and turns the date and kernel
 * release into their log forms. Folder strings end in "/", so a file name can be appended
 * directly; ensureDirectory also relies on that closing slash to reach the last part.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "base/product.h"
#include "core/startup.h"

namespace tilvora {

bool pathExists(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link whose target is gone counts as missing.
  return ::stat(path.c_str(), &st) == 0;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME")) return home;
  // Without HOME the player's home comes from the password database rather than from whatever
  // directory the game happens to be started in.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

std::string userDirFor(const std::string& home) {
  std::string base = home;
  // A home of "/" is left alone, which avoids a double slash.
  if (base.size() > 1 && base.back() != '/') base += '/';
  return base + "." + StudioDirectory + "/";
}

void ensureDirectory(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  if (pathExists(path)) return;
  std::string prefix;
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) break;
    // Each prefix keeps its slash: "/a/b/" is tried as "/", "/a/" and "/a/b/", parents first,
    // because mkdir makes only one level. Its result is ignored, so callers learn nothing of a
    // failure here.
    prefix = path.substr(0, slash + 1);
    if (!pathExists(prefix)) ::mkdir(prefix.c_str(), 0700);
    start = slash + 1;
  }
}

std::string formatLogDate(const std::tm& t) {
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d--%H-%M-%S", &t);
  return text;
}

long long operatingSystemCode(const std::string& release) {
  if (release.empty()) return 1000;
  if (release.rfind("2.4.", 0) == 0) return 1100;
  if (release.rfind("2.6.", 0) == 0) return 1200;
  return 2000;
}

}  // namespace tilvora
