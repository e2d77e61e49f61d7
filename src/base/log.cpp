#include "base/log.h"

#include <string>

namespace tilvora {

bool Log::open(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "wb"));
  on_ = file_ != nullptr;
  return on_;
}

void Log::close() {
  file_.reset();
  on_ = false;
}

void Log::writeLogLine(std::string_view text) {
  if (!on_) return;
  if (!file_ || std::ferror(file_.get())) {
    on_ = false;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), file_.get());
  std::fputc('\n', file_.get());
  // Flushed line by line so that the log survives a crash or a kill.
  std::fflush(file_.get());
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
