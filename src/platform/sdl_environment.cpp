// sdl_environment.cpp -- what the SDL platform reads from the process around the game: the
// environment, the password database, the executable's path, the local date and time, and the
// seed of the dealing generator.
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <random>

#include "platform/sdl_host.h"

namespace tilvora {

DateTime dateTimeOf(std::int64_t unixTime) {
  const auto t = static_cast<std::time_t>(unixTime);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<std::string> SdlHost::environment(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return value;
  return std::nullopt;
}

std::optional<std::string> SdlHost::passwordHome() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return std::nullopt;
}

std::string SdlHost::executablePath() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

DateTime SdlHost::localDateTime() { return dateTimeOf(std::time(nullptr)); }

// The clock and the system's entropy: every run deals differently.
RandomSeed SdlHost::randomSeed() {
  std::random_device entropy;
  const auto clock =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return {static_cast<std::uint32_t>(clock), static_cast<std::uint32_t>(clock >> 32), entropy(),
          entropy()};
}

}  // namespace tilvora
