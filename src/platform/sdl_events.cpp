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

void SdlEvents::drain() {
  if (!up_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (const auto& listener : listeners_) listener(e);
  }
}

}  // namespace tilvora
