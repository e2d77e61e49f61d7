// data_dirs.h -- where the data pack and the language pack are read from: beside the executable,
// then in share/tilvora/ beside the executable's folder (an installed tree, wherever it was moved),
// then in the data directory the build was configured with.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tilvora {

// The folders searched for the packs, in order, each ending with "/" and each named once.
// `executableDir` is GameDir (empty when the executable's path is unknown: then the working
// directory, and no folder beside it); `configuredDir` is the build's data directory, "" for none.
[[nodiscard]] std::vector<std::string> dataDirCandidates(const std::string& executableDir,
                                                         const std::string& configuredDir);

// The first candidate that `holdsPacks` accepts. When none does it is `executableDir`, so that a
// game without its data reports the missing pack beside itself, as it always has.
[[nodiscard]] std::string findDataDir(const std::string& executableDir,
                                      const std::string& configuredDir,
                                      const std::function<bool(const std::string&)>& holdsPacks);

}  // namespace tilvora
