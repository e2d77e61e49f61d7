// sdl_host.h -- the host role on SDL and POSIX: the clock, sleeping, the system figures, the
// environment, the password database, the executable's path, the local date, the dealing seed,
// quit requests (SDL's quit event and the hang-up signal), the message box and the loss of the
// display.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace tilvora {

class SdlEvents;

// The CPU name from the text of /proc/cpuinfo ("model name"), or "Unknown CPU".
std::string cpuNameFromCpuinfo(std::string_view cpuinfo);
// Processor, memory and kernel figures of this machine for the log header.
SystemInfo querySystemInfo();
// The local date and time of a moment in seconds since 1970, in the time zone of the process.
DateTime dateTimeOf(std::int64_t unixTime);
// The hidden first argument that makes the game's executable show one message box and exit; the
// game's process number, the title and the text follow.
inline constexpr std::string_view MessageBoxArgument = "--tilvora-message-box";
// The box's side: shows the box (unless the game is gone already) and ends the process when it is
// closed. It ends with the game, and on SIGINT, SIGTERM or SIGHUP, and so does SDL's helper.
[[noreturn]] void runMessageBox(const char* gamePid, const char* title, const char* text);

class SdlHost : public Host {
 public:
  // Blocks SIGHUP for the whole process (threads started later inherit that), so that a hang-up
  // waits to be read by quitRequested() instead of ending the game on the spot.
  // Ignores SIGXFSZ too: a write past the file-size limit fails instead of ending the game.
  explicit SdlHost(SdlEvents& events);
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::uint64_t ticksMs() override;
  void sleepMs(int ms) override;
  SystemInfo systemInfo() override { return querySystemInfo(); }
  std::optional<i64> addressSpaceLeft() override;
  std::optional<std::string> environment(const std::string& name) override;
  std::optional<std::string> passwordHome() override;
  std::string executablePath() override;
  DateTime localDateTime() override;
  RandomSeed randomSeed() override;
  void printError(const std::string& text) override;
  bool quitRequested() override;
  // Shown by a child process of the game's own, which ends (with SDL's helper) on every quit
  // signal and when the game ends; a quit signal to the game closes it as OK would.
  void showMessageBox(const std::string& title, const std::string& text) override;

 private:
  void take(const SDL_Event& e);  // SDL's quit event

  SdlEvents& events_;
  bool quit_ = false;
};

}  // namespace tilvora
