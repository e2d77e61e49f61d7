// sdl_input.cpp -- the SDL platform's input: key presses and controllers from SDL's events, and
// the mouse, the keys and the controllers' buttons and sticks as they are now.
#include "platform/sdl_input.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "platform/sdl_events.h"
#include "platform/sdl_x11.h"

namespace tilvora {

SdlInput::SdlInput(SdlEvents& events) : events_(events) {
  events_.listen([this](const SDL_Event& e) { take(e); });
}

// Keyboard and mouse come with the video subsystem. Game controllers come with the keyboard, but
// they are a bonus: without them the keyboard and the mouse serve as before. SDL reports the
// controllers already plugged in as added, so they are opened like those plugged in later.
bool SdlInput::initKeyboard() {
  if (!events_.up()) return false;
  if (!padsUp_) padsUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return true;
}
bool SdlInput::initMouse() {
  if (!events_.up()) return false;
  absoluteMoves_.watch();
  return true;
}

void SdlInput::take(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN) {
    queueKeyPress(e.key);
    noteTap(e);
  } else if (e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    noteTap(e);
  } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
    openController(e.cdevice.which);  // a device index here
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    controllers_.erase(e.cdevice.which);  // an instance id here
  }
}

// A button held down while its window closes is let go over no window of ours, and SDL never
// hears of it: until SDL sees such a button up itself, the mouse is asked directly.
void SdlInput::windowClosing() {
  unsureButtons_ = SDL_GetMouseState(nullptr, nullptr);
  absoluteMoves_.follow(nullptr);
}

void SdlInput::windowOpened(SDL_Window* window) { absoluteMoves_.follow(window); }

void SdlInput::shutdown() {
  controllers_.clear();
  keyPresses_.clear();
  padsUp_ = false;
  pointerCaptured_ = false;
}

namespace {

// SDL's scancode of every key name.
struct NamedScancode {
  KeyName key;
  SDL_Scancode code;
};
constexpr NamedScancode NamedScancodes[] = {
    {KeyName::A, SDL_SCANCODE_A},
    {KeyName::B, SDL_SCANCODE_B},
    {KeyName::C, SDL_SCANCODE_C},
    {KeyName::D, SDL_SCANCODE_D},
    {KeyName::E, SDL_SCANCODE_E},
    {KeyName::F, SDL_SCANCODE_F},
    {KeyName::G, SDL_SCANCODE_G},
    {KeyName::H, SDL_SCANCODE_H},
    {KeyName::I, SDL_SCANCODE_I},
    {KeyName::J, SDL_SCANCODE_J},
    {KeyName::K, SDL_SCANCODE_K},
    {KeyName::L, SDL_SCANCODE_L},
    {KeyName::M, SDL_SCANCODE_M},
    {KeyName::N, SDL_SCANCODE_N},
    {KeyName::O, SDL_SCANCODE_O},
    {KeyName::P, SDL_SCANCODE_P},
    {KeyName::Q, SDL_SCANCODE_Q},
    {KeyName::R, SDL_SCANCODE_R},
    {KeyName::S, SDL_SCANCODE_S},
    {KeyName::T, SDL_SCANCODE_T},
    {KeyName::U, SDL_SCANCODE_U},
    {KeyName::V, SDL_SCANCODE_V},
    {KeyName::W, SDL_SCANCODE_W},
    {KeyName::X, SDL_SCANCODE_X},
    {KeyName::Y, SDL_SCANCODE_Y},
    {KeyName::Z, SDL_SCANCODE_Z},
    {KeyName::Digit0, SDL_SCANCODE_0},
    {KeyName::Digit1, SDL_SCANCODE_1},
    {KeyName::Digit2, SDL_SCANCODE_2},
    {KeyName::Digit3, SDL_SCANCODE_3},
    {KeyName::Digit4, SDL_SCANCODE_4},
    {KeyName::Digit5, SDL_SCANCODE_5},
    {KeyName::Digit6, SDL_SCANCODE_6},
    {KeyName::Digit7, SDL_SCANCODE_7},
    {KeyName::Digit8, SDL_SCANCODE_8},
    {KeyName::Digit9, SDL_SCANCODE_9},
    {KeyName::F1, SDL_SCANCODE_F1},
    {KeyName::F2, SDL_SCANCODE_F2},
    {KeyName::F3, SDL_SCANCODE_F3},
    {KeyName::F4, SDL_SCANCODE_F4},
    {KeyName::F5, SDL_SCANCODE_F5},
    {KeyName::F6, SDL_SCANCODE_F6},
    {KeyName::F7, SDL_SCANCODE_F7},
    {KeyName::F8, SDL_SCANCODE_F8},
    {KeyName::F9, SDL_SCANCODE_F9},
    {KeyName::F10, SDL_SCANCODE_F10},
    {KeyName::F11, SDL_SCANCODE_F11},
    {KeyName::F12, SDL_SCANCODE_F12},
    {KeyName::Escape, SDL_SCANCODE_ESCAPE},
    {KeyName::Enter, SDL_SCANCODE_RETURN},
    {KeyName::Space, SDL_SCANCODE_SPACE},
    {KeyName::Tab, SDL_SCANCODE_TAB},
    {KeyName::Backspace, SDL_SCANCODE_BACKSPACE},
    {KeyName::Up, SDL_SCANCODE_UP},
    {KeyName::Down, SDL_SCANCODE_DOWN},
    {KeyName::Left, SDL_SCANCODE_LEFT},
    {KeyName::Right, SDL_SCANCODE_RIGHT},
    {KeyName::KeypadEnter, SDL_SCANCODE_KP_ENTER},
    {KeyName::KeypadPlus, SDL_SCANCODE_KP_PLUS},
    {KeyName::KeypadMinus, SDL_SCANCODE_KP_MINUS},
};
static_assert(std::size(NamedScancodes) == KeyNameCount, "every key name has its scancode");

constexpr bool inNameOrder() {
  for (int k = 0; k < KeyNameCount; ++k)
    if (static_cast<int>(NamedScancodes[k].key) != k) return false;
  return true;
}
static_assert(inNameOrder(), "the scancodes stand in the order of the key names");

// The name of a scancode, or nothing for a key without one.
std::optional<KeyName> keyNameOf(SDL_Scancode code) {
  for (const NamedScancode& n : NamedScancodes)
    if (n.code == code) return n.key;
  return std::nullopt;
}

}  // namespace

SDL_Scancode scancodeOf(KeyName key) { return NamedScancodes[static_cast<int>(key)].code; }

void SdlInput::queueKeyPress(const SDL_KeyboardEvent& key) {
  const std::optional<KeyName> name = keyNameOf(key.keysym.scancode);
  if (!name) return;
  // Presses nobody takes (a screen that was closed for long) leave only the latest.
  if (keyPresses_.size() >= MaxQueuedKeyPresses) keyPresses_.pop_front();
  keyPresses_.push_back({*name, (key.keysym.mod & KMOD_SHIFT) != 0,
                         (key.keysym.mod & KMOD_ALT) != 0, key.repeat != 0});
}

void SdlInput::noteTap(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    if (e.button.button != SDL_BUTTON_LEFT) return;
    if (e.type == SDL_MOUSEBUTTONDOWN)
      leftPressed_ = true;
    else if (leftPressed_)
      leftTapped_ = true;
    return;
  }
  if (e.key.repeat != 0) return;
  const std::optional<KeyName> name = keyNameOf(e.key.keysym.scancode);
  if (!name) return;
  const auto i = static_cast<std::size_t>(*name);
  if (e.type == SDL_KEYDOWN)
    keysPressed_[i] = true;
  else if (keysPressed_[i])
    keysTapped_[i] = true;
}

void SdlInput::openController(int deviceIndex) {
  // Devices SDL has no mapping for are no game controllers to us: they are not opened at all.
  if (!padsUp_ || !SDL_IsGameController(deviceIndex)) return;
  sdl::ControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  // Opening a controller twice only counts it twice at SDL; the second handle goes at once.
  controllers_.emplace(id, std::move(controller));
}

std::vector<KeyPress> SdlInput::takeKeyPresses() {
  events_.drain();
  std::vector<KeyPress> presses(keyPresses_.begin(), keyPresses_.end());
  keyPresses_.clear();
  return presses;
}

InputSnapshot SdlInput::readInput() {
  InputSnapshot in;
  if (!events_.up()) return in;
  // Fresh: also opens and closes controllers plugged in or pulled out since the last look.
  events_.drain(true);
  int dx = 0, dy = 0;
  SDL_GetRelativeMouseState(&dx, &dy);  // read even when released, so nothing piles up
  const x11::AbsoluteMoves::Taken absolute = absoluteMoves_.take();
  if (pointerCaptured_) {
    in.motionX = dx - absolute.notMotionX;
    in.motionY = dy - absolute.notMotionY;
    if (absolute.placed) {
      in.pointerPlaced = true;
      in.placedX = absolute.placed->x;
      in.placedY = absolute.placed->y;
    }
  }
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  unsureButtons_ &= buttons;  // seen up by SDL: its own state holds again
  if (unsureButtons_ != 0) {
    const Uint32 now = SDL_GetGlobalMouseState(nullptr, nullptr);
    buttons = (buttons & ~unsureButtons_) | (now & unsureButtons_);
  }
  in.leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
  in.rightDown = (buttons & SDL_BUTTON_RMASK) != 0;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  for (int k = 0; k < KeyNameCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    in.keys[k] = keys[NamedScancodes[k].code] != 0;
    in.keysTapped[k] = keysTapped_[i];
  }
  in.leftTapped = leftTapped_;
  // What this reading shows is seen: only a press after it can make the next reading's tap.
  keysPressed_.fill(false);
  keysTapped_.fill(false);
  leftPressed_ = leftTapped_ = false;

  constexpr SDL_GameControllerButton padButtons[PadButtonCount] = {
      SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK};
  int furthest = 0;
  for (const auto& [id, controller] : controllers_) {
    SDL_GameController* c = controller.get();
    for (int b = 0; b < PadButtonCount; ++b)
      if (SDL_GameControllerGetButton(c, padButtons[b])) in.pad.buttons[b] = true;
    const int x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    const int reach = std::max(std::abs(x), std::abs(y));
    if (reach > furthest) {
      furthest = reach;
      in.pad.stickX = x;
      in.pad.stickY = y;
    }
  }
  return in;
}

void SdlInput::capturePointer(bool captured) {
  if (!events_.up()) return;
  pointerCaptured_ = captured;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(captured ? SDL_DISABLE : SDL_ENABLE);
  int dx = 0, dy = 0;
  SDL_GetRelativeMouseState(&dx, &dy);  // motion from before the switch does not count
  absoluteMoves_.take();                // and no absolute move from before it either
}

}  // namespace tilvora
