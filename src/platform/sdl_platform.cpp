// sdl_platform.cpp -- the SDL platform's parts shut down together, in the order Platform::shutdown
// gives (the OpenGL probe's child, which no other part uses, with the screen's parts).
#include "platform/sdl_platform.h"

namespace tilvora {

void SdlPlatform::shutdown() {
  sounds_.closeSound();
  video_.closeScreen();
  pictures_.closeFonts();
  renderers_.stop();
  input_.shutdown();
  pictures_.shutdown();
  events_.stop();
  video_.forgetWindowEvents();
}

}  // namespace tilvora
