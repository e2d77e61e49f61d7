// sdl_system_info.cpp -- processor, memory and kernel figures of this machine for the log
// header, read from /proc and the C library.
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/sdl_host.h"

namespace tilvora {

namespace {

// sysconf returns -1 for a figure it cannot give; that and a zero both become the fallback.
i64 sysconfOr(int name, i64 fallback) {
  long v = sysconf(name);
  return v > 0 ? static_cast<i64>(v) : fallback;
}

}  // namespace

// Takes the first "model name" line with a usable value, so further processors' entries are never
// read.
std::string cpuNameFromCpuinfo(std::string_view cpuinfo) {
  constexpr std::string_view Key = "model name";
  while (!cpuinfo.empty()) {
    std::size_t end = cpuinfo.find('\n');
    std::string_view line = cpuinfo.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and a last line with no newline would repeat
    // forever.
    cpuinfo = end == std::string_view::npos ? std::string_view() : cpuinfo.substr(end + 1);
    if (!line.starts_with(Key)) continue;
    std::string_view rest = line.substr(Key.size());
    std::size_t colon = rest.find(':');
    // Only blanks may stand between the key and its colon ("model name\t: ...").
    if (colon == std::string_view::npos ||
        rest.substr(0, colon).find_first_not_of(" \t") != std::string_view::npos) {
      continue;
    }
    std::string_view value = rest.substr(colon + 1);
    std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    value = value.substr(first);
    while (!value.empty() &&
           (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) {
      value.remove_suffix(1);
    }
    // A value of just "\r" passes the blank test above and is emptied by the trimming, so the
    // search goes on.
    if (!value.empty()) return std::string(value);
  }
  return "Unknown CPU";
}

SystemInfo querySystemInfo() {
  SystemInfo info;
  std::ifstream in("/proc/cpuinfo");
  std::ostringstream text;
  // If the file did not open, text stays empty and the name becomes "Unknown CPU".
  text << in.rdbuf();
  info.cpuName = cpuNameFromCpuinfo(text.str());
  info.cpusConfigured = sysconfOr(_SC_NPROCESSORS_CONF, 1);
  info.cpusOnline = sysconfOr(_SC_NPROCESSORS_ONLN, 1);
  i64 page = sysconfOr(_SC_PAGESIZE, 4096);
  // Pages times page size gives bytes: 1000 pages of 4096 make 4096000; an unknown page count
  // gives 0.
  info.memoryTotal = sysconfOr(_SC_PHYS_PAGES, 0) * page;
  info.memoryFree = sysconfOr(_SC_AVPHYS_PAGES, 0) * page;
  struct utsname names;
  if (uname(&names) == 0) info.kernelRelease = names.release;
  return info;
}

}  // namespace tilvora
