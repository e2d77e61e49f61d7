// platform.h -- the whole seam between the game and the machine, for the layers on top (the
// screens, the frame loop, start-up and main.cpp): a reference to the part that plays each role.
// The layers below take only the roles they use: files.h, host.h, video.h, pictures.h, sounds.h,
// input.h and text.h. The SDL implementation lives beside these headers; tests use a fake that
// records what was drawn, played and written and keeps its files in memory.
#pragma once

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/sounds.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/video.h"

namespace tilvora {

// The end of the whole platform.
class Session {
 public:
  virtual ~Session() = default;
  // Ends every part, in this order: the sound, the screen, the fonts, the input, the sprites, then
  // the rest of the platform (its event pump and windows). Later calls do nothing.
  virtual void shutdown() = 0;
};

// Every role, each played by a part of the backend's own.
struct Platform {
  Files& files;
  Host& host;
  Video& video;
  Pictures& pictures;
  Sounds& sounds;
  Input& input;
  Session& session;
  Text& text;
  Desktop& desktop;
};

}  // namespace tilvora
