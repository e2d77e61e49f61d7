// sdl_events.h -- SDL's video and event subsystems, which come up together, and the one pump of
// SDL's event queue: every event polled is handed to each part that listens (the host takes the
// quit, the input its keys, buttons and controllers, the video its window's events).
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

namespace tilvora {

class SdlEvents {
 public:
  SdlEvents() = default;
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  // SDL's video and events, once; true while they are up.
  bool start();
  // Ends SDL as a whole: whatever of it is still up goes down.
  void stop();
  [[nodiscard]] bool up() const { return up_; }

  // A part's handler of events; it sees every event, in order, and keeps those meant for it.
  // Parts listen for as long as the pump lives.
  void listen(std::function<void(const SDL_Event&)> handler);
  // Hands every waiting event to every listener; nothing while SDL is down.
  void drain();

 private:
  bool up_ = false;
  std::vector<std::function<void(const SDL_Event&)>> listeners_;
};

}  // namespace tilvora
