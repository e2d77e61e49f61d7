#include "core/data_dirs.h"

#include <algorithm>

namespace tilvora {

namespace {

constexpr const char* InstalledDataDir = "share/tilvora/";

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// share/tilvora/ in the folder above `dir` ("/opt/game/bin/" gives "/opt/game/share/tilvora/"),
// worked out on the text: GameDir comes from /proc/self/exe, which has no links or dots left.
std::string installedDataDir(const std::string& dir) {
  if (dir == "/") return std::string("/") + InstalledDataDir;  // the root is its own parent
  const std::string trimmed = dir.substr(0, dir.size() - 1);
  const auto slash = trimmed.rfind('/');
  const std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  if (last == "." || last == "..") return dir + "../" + InstalledDataDir;
  if (slash == std::string::npos) return InstalledDataDir;  // "bin/": the working directory's
  return trimmed.substr(0, slash + 1) + InstalledDataDir;
}

}  // namespace

std::vector<std::string> dataDirCandidates(const std::string& executableDir,
                                           const std::string& configuredDir) {
  const std::string beside = withSlash(executableDir);
  std::vector<std::string> dirs{beside};
  if (!beside.empty()) dirs.push_back(installedDataDir(beside));
  if (!configuredDir.empty()) dirs.push_back(withSlash(configuredDir));
  std::vector<std::string> unique;
  for (const std::string& dir : dirs) {
    if (std::find(unique.begin(), unique.end(), dir) == unique.end()) unique.push_back(dir);
  }
  return unique;
}

std::string findDataDir(const std::string& executableDir, const std::string& configuredDir,
                        const std::function<bool(const std::string&)>& holdsPacks) {
  for (const std::string& dir : dataDirCandidates(executableDir, configuredDir)) {
    if (holdsPacks(dir)) return dir;
  }
  return executableDir;
}

}  // namespace tilvora
