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
  // Hands every waiting event to every listener; nothing while SDL is down. A fresh drain always
  // asks the window system for new events first (the input's readings do); any other asks it only
  // when nothing did since a frame went to the screen, or for a frame's time, and otherwise hands
  // on what SDL holds already.
  void drain(bool fresh = false);
  // A frame went to the screen: the next drain asks the window system again.
  void framePresented() { pumped_ = false; }

 private:
  bool up_ = false;
  bool pumped_ = false;
  Uint64 lastPumpMs_ = 0;
  std::vector<std::function<void(const SDL_Event&)>> listeners_;
};

}  // namespace tilvora
