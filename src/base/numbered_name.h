// numbered_name.h -- the names a new file takes when its own is already there: "Log X.log", then
// "Log X (2).log", "Log X (3).log" ... so that no file the game writes ever replaces another.
#pragma once

#include <string>

namespace tilvora {

// How many numbered names a new file tries before it gives up.
inline constexpr int NumberedNameLimit = 9999;

// path with " (n)" before its extension (the last "." of its last part) for n of 2 and more;
// path itself for n = 1.
inline std::string numberedFileName(const std::string& path, int n) {
  if (n <= 1) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::size_t at = hasExtension ? dot : path.size();
  return path.substr(0, at) + " (" + std::to_string(n) + ")" + path.substr(at);
}

}  // namespace tilvora
