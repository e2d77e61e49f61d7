// controls.h -- the game's controls: which key of the keyboard does what on every screen, the
// focus keys and the game controller turned into requests, the stick's dead zone and the repeat
// of a direction held on the controller.
#pragma once

#include <optional>
#include <vector>

#include "platform/platform.h"
#include "ui/focus_state.h"

namespace tilvora {

// The keys that act on every screen (on release; the volume keys while held), by what they do.
enum class GlobalKey { Screenshot, Music, Sounds, Escape, VolumeUp, VolumeDown };
inline constexpr int GlobalKeyCount = 6;

// The key of the keyboard that does it.
[[nodiscard]] constexpr KeyName keyOf(GlobalKey key) {
  constexpr KeyName Keys[GlobalKeyCount] = {KeyName::F2,         KeyName::M,
                                            KeyName::N,          KeyName::Escape,
                                            KeyName::KeypadPlus, KeyName::KeypadMinus};
  return Keys[static_cast<int>(key)];
}

// The stick counts as pushed from this far out (of 32767) on either axis.
inline constexpr int StickDeadZone = 16000;
// A direction held on the controller moves once, again after the delay and then at the interval,
// all counted in frames (24 frames are 0.4 s, 6 frames 0.1 s).
inline constexpr int PadRepeatDelay = 24;
inline constexpr int PadRepeatInterval = 6;

// What a press of a key asks of the focus: the arrows move it, Tab and Shift+Tab go through,
// Enter, keypad Enter and Space press, Alt+Enter and F11 switch the screen mode. Nothing for any
// other key, for a repeat of a key that acts only once (Enter, Space, F11: a held key acts once,
// as a held mouse button does) and for Alt+Tab.
[[nodiscard]] std::optional<NavRequest> requestOfKey(const KeyPress& press);

// The direction the controller shows: the D-pad first, else the stick outside its dead zone along
// the axis it is pushed further on.
[[nodiscard]] std::optional<Direction> padDirection(const PadSnapshot& pad);

// This frame's requests from the controller: a direction when it is first held and at each
// repeat, then A and Start pressed and B and Back let go since the last frame.
void padRequests(PadLatch& latch, const PadSnapshot& pad, std::vector<NavRequest>& out);

}  // namespace tilvora
