// host.h -- the host role of the platform: the machine and the process around the game (the
// clock, sleeping, system figures and the address space left, the environment, the home and the
// executable, the date, the dealing seed, quit requests and the message box).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/types.h"

namespace tilvora {

// Text of the system queries written to the log header.
struct SystemInfo {
  std::string cpuName;
  i64 cpusConfigured = 1;
  i64 cpusOnline = 1;
  i64 memoryTotal = 0;
  i64 memoryFree = 0;
  std::string kernelRelease;  // empty when the kernel cannot be queried
};

// The local wall-clock date and time, as the log name and the screenshot names show it.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

// Words that seed the dealing generator once per run.
using RandomSeed = std::array<std::uint32_t, 4>;

class Host {
 public:
  virtual ~Host() = default;

  // --- clock ---
  virtual std::uint64_t ticksMs() = 0;  // wall-clock milliseconds from an arbitrary point
  virtual void sleepMs(int ms) = 0;
  virtual SystemInfo systemInfo() = 0;
  // What the process may still map before its address-space limit (ulimit -v) stops it, in
  // bytes; nothing when it has no such limit.
  [[nodiscard]] virtual std::optional<i64> addressSpaceLeft() = 0;

  // --- environment ---
  [[nodiscard]] virtual std::optional<std::string> environment(const std::string& name) = 0;
  // The home directory the password database gives the user running the game.
  [[nodiscard]] virtual std::optional<std::string> passwordHome() = 0;
  // The path of the running executable; empty when it cannot be found.
  [[nodiscard]] virtual std::string executablePath() = 0;

  // --- wall clock and chance ---
  [[nodiscard]] virtual DateTime localDateTime() = 0;
  // Different in every run (and every call) unless a test fixes it.
  [[nodiscard]] virtual RandomSeed randomSeed() = 0;

  // --- standard error ---
  // Writes text and a line feed to standard error: what the player must hear of even without a
  // log, such as a folder the game cannot save in.
  virtual void printError(const std::string& text) = 0;

  // --- the session ---
  // True once a quit request (SIGINT, SIGTERM, SIGHUP, logout) has arrived; read every frame.
  virtual bool quitRequested() = 0;
  // Modal: returns when the player closes the box, or when a quit signal (SIGINT, SIGTERM,
  // SIGHUP) arrives while it shows, which closes it as its OK button would.
  virtual void showMessageBox(const std::string& title, const std::string& text) = 0;
};

}  // namespace tilvora
