// input.h -- the input role of the platform: the mouse, the game's keys, the focus keys' presses
// and game controllers.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace tilvora {

enum class Key { F2, M, N, Escape, KeypadPlus, KeypadMinus };
constexpr int KeyCount = 6;

// The keys that move and use the focus. Each press is one event; a held key sends more events,
// marked as repeats, at the system's key repeat.
enum class NavKey { Up, Down, Left, Right, Tab, Enter, KeypadEnter, Space, F11 };

// At most this many presses wait to be taken; beyond it the oldest are dropped.
inline constexpr std::size_t MaxQueuedKeyPresses = 32;

struct KeyPress {
  NavKey key = NavKey::Enter;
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
  bool leftDown = false;
  bool rightDown = false;
  bool keys[KeyCount] = {};
  PadSnapshot pad;
  bool leftTapped = false;
  bool keysTapped[KeyCount] = {};
  bool down(Key k) const { return keys[static_cast<int>(k)]; }
  bool tapped(Key k) const { return keysTapped[static_cast<int>(k)]; }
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
  // Presses of the focus keys since the last call, oldest first (the latest MaxQueuedKeyPresses).
  virtual std::vector<KeyPress> takeKeyPresses() = 0;
  virtual void capturePointer(bool captured) = 0;  // captured: system pointer hidden, relative
};

}  // namespace tilvora
