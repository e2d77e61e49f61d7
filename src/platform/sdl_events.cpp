// sdl_events.cpp -- SDL's video and events brought up and down, and the pump that hands every
// event to the parts.
#include "platform/sdl_events.h"

namespace tilvora {

bool SdlEvents::start() {
  if (up_) return true;
  up_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  return up_;
}

void SdlEvents::stop() {
  if (up_) SDL_Quit();
  up_ = false;
}

void SdlEvents::listen(std::function<void(const SDL_Event&)> handler) {
  listeners_.push_back(std::move(handler));
}

void SdlEvents::drain(bool fresh) {
  if (!up_) return;
  constexpr Uint64 FrameMs = 16;
  const Uint64 now = SDL_GetTicks64();
  if (fresh || !pumped_ || now - lastPumpMs_ >= FrameMs) {
    SDL_PumpEvents();
    pumped_ = true;
    lastPumpMs_ = now;
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    for (const auto& listener : listeners_) listener(e);
  }
}

}  // namespace tilvora
