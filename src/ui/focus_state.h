// focus_state.h -- the keyboard and controller focus as records: where it stands on each screen,
// whether it is shown (keys or a controller in use) or the pointer is, the requests still waiting
// and what the controller held in the last frame.
#pragma once

#include <array>
#include <deque>
#include <optional>

#include "platform/platform.h"
#include "ui/screen_state.h"

namespace tilvora {

enum class Direction { Up, Down, Left, Right };

// What the player asks of the screen with a key or the controller.
enum class NavCommand {
  Move,        // an arrow, the D-pad or the stick
  Next,        // Tab
  Previous,    // Shift+Tab
  Activate,    // Enter, keypad Enter, Space, A: what a left click on the focused element does
  Back,        // B, Back: what Escape does
  Pause,       // Start: pause and resume
  ScreenMode,  // Alt+Enter, F11: full screen or window
};

struct NavRequest {
  NavCommand command = NavCommand::Activate;
  Direction direction = Direction::Up;  // for Move
  bool fromPad = false;
  bool operator==(const NavRequest&) const = default;
};

// The controller as seen in the last frame: its buttons, and the direction held with the frames
// it has been held for.
struct PadLatch {
  std::array<bool, PadButtonCount> wasDown{};
  std::optional<Direction> held;
  int heldFrames = 0;
};

inline constexpr int NoFocus = -1;  // the screen's first element takes the focus when needed

struct Focus {
  Focus() { index.fill(NoFocus); }
  // A focus key or the controller was used last: the focus is drawn and the pointer is not. Moving
  // the mouse or pressing its button gives the screen back to the pointer.
  bool shown = false;
  // The focused element of each screen, counted in the screen's reading order.
  std::array<int, ScreenStateCount> index{};
  // Requests that came after the one that acted in a frame; they are served in the next frames.
  std::deque<NavRequest> waiting;
  PadLatch pad;
  // The controller's B or Back was let go in this frame: an Escape let go with it is the same
  // request and does not act a second time.
  bool backAsked = false;
};

// The screen's focus goes back to its first element.
inline void forgetFocus(Focus& focus, ScreenState state) {
  focus.index[static_cast<std::size_t>(state)] = NoFocus;
}

}  // namespace tilvora
