// log.h -- the optional log file switched on by "/LOG", and the line formats every module uses.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tilvora {

inline constexpr std::string_view logPad = "\t\t";

class Log {
 public:
  // Creates the file new through the platform, never emptying one that is there: when the name is
  // taken (another run started in the same second), the first free of "NAME (2).log", "NAME
  // (3).log" ... Logging is on only when that succeeded; path() is the file's name.
  bool open(Files& files, const std::string& path);
  const std::string& path() const { return path_; }
  void close();
  bool on() const { return on_; }

  // Writes text and one line feed when logging is on; turns logging off if the file went bad.
  void writeLogLine(std::string_view text);
  void line(std::string_view label, std::string_view value);  // label + logPad + value
  void asset(std::string_view name, bool ok);  // "Load asset (" + name + "):" + logPad + OK/FAILED

 private:
  std::unique_ptr<LineFile> file_;
  std::string path_;
  bool on_ = false;
};

}  // namespace tilvora
