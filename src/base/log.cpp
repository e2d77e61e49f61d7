// log.cpp -- the log file's lines, written through the platform.
#include "base/log.h"

#include <string>

#include "base/numbered_name.h"

namespace tilvora {

bool Log::open(Files& files, const std::string& path) {
  file_.reset();
  path_.clear();
  for (int n = 1; n <= NumberedNameLimit && !file_; ++n) {
    const std::string name = numberedFileName(path, n);
    NewLineFile made = files.createLineFile(name);
    if (made.file) {
      file_ = std::move(made.file);
      path_ = name;
    } else if (!made.nameTaken) {
      break;
    }
  }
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
