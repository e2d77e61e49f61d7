// sdl_platform.h -- the game's platform on SDL2 with its image, mixer and font companions, built
// from parts that each own their own state and each play one role: the files (POSIX and
// libarchive), the host (clock, environment, quit requests, message box), the input, the sounds,
// the pictures (images, sprites, fonts) and the video (window, renderer, frames, the display's
// connection), beside the event pump and the renderer chooser with its OpenGL probe. This class
// only makes the parts, wires them to each other, hands them over as the roles and ends them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbus_desktop.h"
#include "platform/icu_text.h"
#include "platform/platform.h"
#include "platform/sdl_events.h"
#include "platform/sdl_files.h"
#include "platform/sdl_gl_probe.h"
#include "platform/sdl_host.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pictures.h"
#include "platform/sdl_sounds.h"
#include "platform/sdl_video.h"

namespace tilvora {

class SdlPlatform : public Session {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override { shutdown(); }
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Every role, each played by its own part.
  [[nodiscard]] Platform roles() {
    return {files_, host_, video_, pictures_, sounds_, input_, *this, text_, desktop_};
  }

  // The parts themselves, for what only the SDL platform offers: the renderer in use and the
  // redraw check's figures (video), the pixels held (pictures), the OpenGL probe (renderers).
  [[nodiscard]] SdlFiles& files() { return files_; }
  [[nodiscard]] SdlHost& host() { return host_; }
  [[nodiscard]] SdlVideo& video() { return video_; }
  [[nodiscard]] const SdlVideo& video() const { return video_; }
  [[nodiscard]] SdlPictures& pictures() { return pictures_; }
  [[nodiscard]] const SdlPictures& pictures() const { return pictures_; }
  [[nodiscard]] SdlSounds& sounds() { return sounds_; }
  [[nodiscard]] SdlInput& input() { return input_; }
  [[nodiscard]] RendererChooser& renderers() { return renderers_; }

  // In the order Session::shutdown gives.
  void shutdown() override;

 private:
  // In the order they are made: each is made after the parts it is given.
  SdlEvents events_;
  DbusDesktop desktop_;
  SdlFiles files_;
  SdlHost host_{events_};
  SdlInput input_{events_};
  SdlSounds sounds_;
  SdlPictures pictures_;
  RendererChooser renderers_;
  SdlVideo video_{events_, pictures_, renderers_, input_, sounds_};
  IcuText text_;
};

}  // namespace tilvora
