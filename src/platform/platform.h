// platform.h -- the whole seam between the game and the machine, for the layers on top (the
// screens, the frame loop, start-up and main.cpp): every role in one object. The layers below
// take only the roles they use: files.h, host.h, video.h, pictures.h, sounds.h and input.h. The
// SDL implementation lives beside these headers; tests use a fake that records what was drawn,
// played and written and keeps its files in memory.
#pragma once

#include "platform/files.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/sounds.h"
#include "platform/types.h"
#include "platform/video.h"

namespace tilvora {

class Platform : public Files,
                 public Host,
                 public Video,
                 public Pictures,
                 public Sounds,
                 public Input {
 public:
  ~Platform() override = default;

  // Ends every part, in this order: the sound, the screen, the fonts, the input, the sprites, then
  // the rest of the platform (its event pump and windows). Later calls do nothing.
  virtual void shutdown() = 0;
};

}  // namespace tilvora
