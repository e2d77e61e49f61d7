// sdl_x11.h -- what SDL does not tell of a window on X11: the frame a window manager puts round a
// decorated window (asked before any window of ours is shown), whether the window manager made
// the window full screen or maximised it, where the system pointer stands, and which pointer
// motion came without a mouse's raw motion (an absolute move).
#pragma once

#include <SDL.h>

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

// The kinds of pointer motion X11 reports through SDL's window-system events: the raw motion a
// mouse sends before each move of the pointer, and the pointer's move itself.
enum class PointerMotion { Other, Raw, Moved };
void listenToPointerMotion();  // lets SDL pass on the window system's events
[[nodiscard]] PointerMotion pointerMotionOf(const SDL_Event& e);

// Where the system pointer stands in the window's client area, or nothing.
struct WindowPoint {
  int x = 0;
  int y = 0;
};
[[nodiscard]] std::optional<WindowPoint> pointerInWindow(SDL_Window* window);

}  // namespace tilvora::x11
