// input.h -- the input role of the platform: the mouse, the keys of the keyboard by their names
// (held, tapped and pressed), and game controllers. What a key does is the game's own business
// (ui/controls.h): a platform only names its keys.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace tilvora {

// The keys of a keyboard by their place on a US layout, whatever letter the player's layout puts
// there.
enum class KeyName {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Escape,
  Enter,
  Space,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  KeypadEnter,
  KeypadPlus,
  KeypadMinus,
};
inline constexpr int KeyNameCount = static_cast<int>(KeyName::KeypadMinus) + 1;

// At most this many presses wait to be taken; beyond it the oldest are dropped.
inline constexpr std::size_t MaxQueuedKeyPresses = 32;

// One press of a key. Each press is one event; a held key sends more events, marked as repeats,
// at the system's key repeat.
struct KeyPress {
  KeyName key = KeyName::Enter;
  bool shift = false;
  bool alt = false;
  bool repeat = false;
  bool operator==(const KeyPress&) const = default;
};

// The buttons of a game controller that the game reads, by their place on a standard pad (the
// D-pad, the face buttons A and B, Start, and Back or Select).
enum class PadButton { Up, Down, Left, Right, A, B, Start, Back };
constexpr int PadButtonCount = 8;

// Every connected game controller together: a button is down when it is down on any of them, and
// the left stick is the one pushed furthest (-32768..32767 on each axis, y growing downwards).
struct PadSnapshot {
  bool buttons[PadButtonCount] = {};
  int stickX = 0;
  int stickY = 0;
  bool down(PadButton b) const { return buttons[static_cast<int>(b)]; }
};

// What the mouse, keyboard and controllers show right now. Motion is relative and accumulates
// until read. A tap is a press and its release both since the last reading, too quick for the
// state now to show it.
struct InputSnapshot {
  i64 motionX = 0;
  i64 motionY = 0;
  // While the pointer is captured: the system pointer was put at (placedX, placedY) of the screen
  // by an absolute move since the last reading (a tablet, a touch screen, a remote desktop, a
  // virtual machine), which no relative motion tells.
  bool pointerPlaced = false;
  i64 placedX = 0;
  i64 placedY = 0;
  bool leftDown = false;
  bool rightDown = false;
  bool keys[KeyNameCount] = {};
  PadSnapshot pad;
  bool leftTapped = false;
  bool keysTapped[KeyNameCount] = {};
  bool down(KeyName k) const { return keys[static_cast<int>(k)]; }
  bool tapped(KeyName k) const { return keysTapped[static_cast<int>(k)]; }
};

class Input {
 public:
  virtual ~Input() = default;

  virtual bool initKeyboard() = 0;  // reports whether the keyboard started
  virtual bool initMouse() = 0;     // reports whether the mouse started

  // Motion and taps since the last call; mouse buttons, keys and controllers now. Game controllers
  // known to the platform's mappings count from the moment they are plugged in (also before the
  // game started) until they are pulled out; other devices are left alone.
  virtual InputSnapshot readInput() = 0;
  // Presses of the keys since the last call, oldest first (the latest MaxQueuedKeyPresses).
  virtual std::vector<KeyPress> takeKeyPresses() = 0;
  virtual void capturePointer(bool captured) = 0;  // captured: system pointer hidden, relative
};

}  // namespace tilvora
