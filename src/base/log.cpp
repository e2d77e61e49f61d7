// log.cpp -- the log file's lines, written through the platform.
#include "base/log.h"

#include <string>

namespace tilvora {

bool Log::open(Files& files, const std::string& path) {
  file_.reset();
  file_ = files.createLineFile(path);
  on_ = file_ != nullptr;
  return on_;
}

void Log::close() {
  file_.reset();
  on_ = false;
}

void Log::writeLogLine(std::string_view text) {
  if (!on_) return;
  // The file flushes every line, so that the log survives a crash or a kill.
  if (!file_ || !file_->writeLine(text)) on_ = false;
}

void Log::line(std::string_view label, std::string_view value) {
  std::string s(label);
  s += logPad;
  s += value;
  writeLogLine(s);
}

void Log::asset(std::string_view name, bool ok) {
  std::string label = "Load asset (";
  label += name;
  label += "):";
  line(label, ok ? "OK" : "FAILED");
}

}  // namespace tilvora
