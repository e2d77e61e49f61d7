// The lines of a text (the game's log, a file), without their line ends.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace tilvora {

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

}  // namespace tilvora
