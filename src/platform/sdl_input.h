// sdl_input.h -- the input role on SDL: the relative mouse and its buttons, the keys by their
// names (held, tapped, and pressed from SDL's key events), and game controllers opened as SDL
// reports them.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <map>

#include "platform/input.h"
#include "platform/sdl_handles.h"
#include "platform/sdl_x11.h"

namespace tilvora {

class SdlEvents;

// SDL's scancode of a key name.
[[nodiscard]] SDL_Scancode scancodeOf(KeyName key);

class SdlInput : public Input {
 public:
  explicit SdlInput(SdlEvents& events);
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  bool initKeyboard() override;
  bool initMouse() override;
  InputSnapshot readInput() override;
  std::vector<KeyPress> takeKeyPresses() override;
  void capturePointer(bool captured) override;

  // The window is about to close: the mouse buttons held now may be let go where SDL never hears
  // of it.
  void windowClosing();
  // The window the pointer is read in from now on.
  void windowOpened(SDL_Window* window);
  // Controllers closed, presses forgotten, the pointer free.
  void shutdown();

 private:
  void take(const SDL_Event& e);  // keys and controllers plugged in or pulled out
  void queueKeyPress(const SDL_KeyboardEvent& key);
  void noteTap(const SDL_Event& e);  // a key or the left button going down or up
  void openController(int deviceIndex);

  SdlEvents& events_;
  std::deque<KeyPress> keyPresses_;
  // The game's keys and the left button seen going down since the last readInput, and those of
  // them seen coming up after that: taps the state at the next reading no longer shows.
  std::array<bool, KeyNameCount> keysPressed_{};
  std::array<bool, KeyNameCount> keysTapped_{};
  bool leftPressed_ = false;
  bool leftTapped_ = false;
  // Game controllers in use, by SDL's instance id; opened when SDL reports them added.
  std::map<SDL_JoystickID, sdl::ControllerPtr> controllers_;
  bool padsUp_ = false;
  bool pointerCaptured_ = false;
  // Buttons SDL held down when the last window closed: their release may have been lost with it.
  Uint32 unsureButtons_ = 0;
  // Where tablets, touch screens, remote desktops and virtual machines put the pointer.
  x11::AbsoluteMoves absoluteMoves_;
};

}  // namespace tilvora
