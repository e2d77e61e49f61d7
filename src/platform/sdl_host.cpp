// sdl_host.cpp -- the SDL platform's clock, sleeping, the address space left and quit requests.
#include "platform/sdl_host.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "platform/sdl_address_space.h"
#include "platform/sdl_events.h"

namespace tilvora {

SdlHost::SdlHost(SdlEvents& events) : events_(events) {
  sigset_t hangup;
  sigemptyset(&hangup);
  sigaddset(&hangup, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &hangup, nullptr);
  // A write past the file-size limit (ulimit -f) then fails as a full disk does, and every writer
  // already keeps the old file and leaves nothing half-written, instead of the process dying.
  std::signal(SIGXFSZ, SIG_IGN);
  events_.listen([this](const SDL_Event& e) { take(e); });
}

void SdlHost::printError(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

void SdlHost::take(const SDL_Event& e) {
  if (e.type == SDL_QUIT) quit_ = true;
}

std::uint64_t SdlHost::ticksMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SdlHost::sleepMs(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::optional<i64> SdlHost::addressSpaceLeft() { return tilvora::addressSpaceLeft(); }

bool SdlHost::quitRequested() {
  events_.drain();
  // Closing the terminal or ending the session hangs up: that ends the game as SIGTERM does.
  sigset_t hangup;
  sigemptyset(&hangup);
  sigaddset(&hangup, SIGHUP);
  const timespec now{};
  if (sigtimedwait(&hangup, nullptr, &now) == SIGHUP) quit_ = true;
  return quit_;
}

}  // namespace tilvora
