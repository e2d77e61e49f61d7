// sdl_platform.cpp -- the SDL platform's parts shut down together, in the order the seam promises.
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
