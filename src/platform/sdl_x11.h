// sdl_x11.h -- what SDL does not tell of a window on X11: the frame a window manager puts round a
// decorated window (asked before any window of ours is shown), whether the window manager made
// the window full screen or maximised it, and where absolute pointer moves (tablets, touch
// screens, remote desktops, virtual machines) put the pointer.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/video.h"

namespace tilvora::x11 {

// The frame a window manager gives a decorated top-level window, asked of it for a window that
// is never shown; nothing without X11, without a window manager that answers, or when it does not
// answer in time.
[[nodiscard]] std::optional<WindowFrame> askFrameExtents();

// Whether an event is the window manager's change of the window's state (_NET_WM_STATE), and
// whether that state now fills the screen: full screen, or maximised both ways.
[[nodiscard]] bool isWindowStateChange(const SDL_Event& e, SDL_Window* window);
[[nodiscard]] bool filledByWindowManager(SDL_Window* window);

// Where the system pointer went in a window's client area.
struct WindowPoint {
  int x = 0;
  int y = 0;
};

// The pointer's absolute moves, told apart from a mouse's as SDL makes its events, while X11's
// data of each event is still there. A mouse sends raw motion right before each move of the
// pointer, and SDL's relative mode counts that raw motion; a move without it is an absolute one
// (xdotool, a remote desktop). A device of absolute axes (a tablet, a virtual machine's pointer)
// sends raw motion too, which SDL turns into relative motion in the device's own units: that
// motion is not the pointer's, and the device's moves are absolute ones. Touches SDL turns into
// mouse motion are absolute too.
class AbsoluteMoves {
 public:
  AbsoluteMoves() = default;
  AbsoluteMoves(const AbsoluteMoves&) = delete;
  AbsoluteMoves& operator=(const AbsoluteMoves&) = delete;
  ~AbsoluteMoves();

  // From SDL's start: watches its events (once, however often it is called).
  void watch();
  // Moves over this window count (nothing: none do).
  void follow(SDL_Window* window);

  struct Taken {
    std::optional<WindowPoint> placed;  // the last absolute move's place
    int notMotionX = 0;                 // relative motion SDL made of absolute moves
    int notMotionY = 0;
  };
  // What happened since the last take.
  Taken take();

 private:
  static int onEvent(void* self, SDL_Event* e);
  void see(const SDL_Event& e);
  void seeWindowSystem(const SDL_SysWMmsg& msg);
  bool absoluteDevice(void* display, int device);

  bool watching_ = false;
  unsigned long window_ = 0;  // the X window followed
  Taken taken_;
  // SDL's last relative motion, until the raw motion it was made of tells its device.
  std::optional<WindowPoint> madeOfRaw_;
  bool mouseRawLast_ = false;     // the last event of the window system was a mouse's raw motion
  std::map<int, bool> absolute_;  // devices by their XInput id: absolute axes or not
};

}  // namespace tilvora::x11
