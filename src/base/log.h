// log.h -- the optional log file switched on by "/LOG", and the line formats every module uses.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tilvora {

inline constexpr std::string_view logPad = "\t\t";

class Log {
 public:
  // Creates (or empties) the file; logging is on only when that succeeded.
  bool open(const std::string& path);
  void close();
  bool on() const { return on_; }

  // Writes text and one line feed when logging is on; turns logging off if the file went bad.
  void writeLogLine(std::string_view text);
  void line(std::string_view label, std::string_view value);  // label + logPad + value
  void asset(std::string_view name, bool ok);  // "Load asset (" + name + "):" + logPad + OK/FAILED

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  bool on_ = false;
};

}  // namespace tilvora
