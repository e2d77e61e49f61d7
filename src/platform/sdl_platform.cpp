// sdl_platform.cpp -- start-up and shutdown of the SDL layers, the window and its renderer,
// window events and input.
#include "platform/sdl_platform.h"

#include <SDL_image.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_window_icon.h"

namespace tilvora {

namespace {

int renderDriverIndex(std::string_view name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
  }
  return -1;
}

// Task bars and window switchers show the game's own icon instead of a generic one.
void setWindowIcon(SDL_Window* window) {
  const std::span<const std::uint8_t> png = windowIconPng();
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  sdl::SurfacePtr icon(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (icon) SDL_SetWindowIcon(window, icon.get());
}

bool containsOrigin(const SDL_Rect& r) {
  return r.x <= 0 && r.y <= 0 && r.x + r.w > 0 && r.y + r.h > 0;
}

}  // namespace

RendererChoice rendererChoiceFromEnv(const char* value) {
  if (!value) return RendererChoice::Auto;
  std::string_view v(value);
  if (v == "opengl") return RendererChoice::OpenGL;
  if (v == "software") return RendererChoice::Software;
  return RendererChoice::Auto;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  for (std::string_view marker : {"llvmpipe", "softpipe", "Software"}) {
    if (glRenderer.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

Monitor screenPlacement(ScreenMode mode, i64 w, i64 h, const std::vector<Monitor>& screens) {
  if (screens.empty()) return {0, 0, w, h};
  if (mode == ScreenMode::Fullscreen) return {screens[0].x, screens[0].y, w, h};
  i64 left = screens[0].x, top = screens[0].y, right = left + screens[0].w,
      bottom = top + screens[0].h;
  for (const Monitor& m : screens) {
    left = std::min(left, m.x);
    top = std::min(top, m.y);
    right = std::max(right, m.x + m.w);
    bottom = std::max(bottom, m.y + m.h);
  }
  // Truncating division toward zero keeps a window larger than the desktop centred too.
  return {left + (right - left - w) / 2, top + (bottom - top - h) / 2, w, h};
}

SdlPlatform::SdlPlatform() {
  channelSlot_.fill(-1);
  sigset_t hangup;
  sigemptyset(&hangup);
  sigaddset(&hangup, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &hangup, nullptr);
}

SdlPlatform::~SdlPlatform() { shutdown(); }

std::string SdlPlatform::rendererName() const { return renderer_ ? rendererName_ : std::string(); }

// --- subsystems ---

bool SdlPlatform::startVideo() {
  if (videoUp_) return true;
  // The OpenGL probe's child goes first: it runs while the sounds and pictures are decoded.
  startGlProbe();
  videoUp_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (videoUp_) watchDisplayConnection();
  return videoUp_;
}

// Video may already be up for the monitor query of the log header; the PNG decoder is started
// here all the same, so that the answer is the same with and without a log.
bool SdlPlatform::initSprites() {
  if (!startVideo()) return false;
  if (!imagesUp_) imagesUp_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  return imagesUp_;
}

// Keyboard and mouse come with the video subsystem. Game controllers come with the keyboard, but
// they are a bonus: without them the keyboard and the mouse serve as before. SDL reports the
// controllers already plugged in as added, so they are opened like those plugged in later.
bool SdlPlatform::initKeyboard() {
  if (!videoUp_) return false;
  if (!padsUp_) padsUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return true;
}
bool SdlPlatform::initMouse() { return videoUp_; }

bool SdlPlatform::initSound() {
  if (audioOpen_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  mixerInit_ = true;
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0 ||
      Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 512) != 0) {
    closeSound();
    return false;
  }
  audioOpen_ = true;
  Mix_AllocateChannels(MixChannels);
  channelSlot_.fill(-1);
  return true;
}

void SdlPlatform::closeSound() {
  if (audioOpen_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  musicSlot_ = -1;
  music_.clear();
  sounds_.clear();
  channelSlot_.fill(-1);
  if (audioOpen_) Mix_CloseAudio();
  audioOpen_ = false;
  if (mixerInit_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerInit_ = false;
  }
}

void SdlPlatform::closeFonts() {
  fonts_.clear();
  if (ttfUp_) TTF_Quit();
  ttfUp_ = false;
  fontBytes_.clear();
}

void SdlPlatform::shutdown() {
  closeSound();
  closeScreen();
  closeFonts();
  glProbe_.reset();
  controllers_.clear();
  keyPresses_.clear();
  padsUp_ = false;
  images_.clear();
  if (imagesUp_) IMG_Quit();
  imagesUp_ = false;
  if (videoUp_) SDL_Quit();
  videoUp_ = false;
  events_.clear();
  pointerCaptured_ = false;
}

// --- system ---

std::uint64_t SdlPlatform::ticksMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SdlPlatform::sleepMs(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::vector<Monitor> SdlPlatform::monitors() {
  // The log header counts the monitors before the sprite layer is reported started: only the
  // video subsystem comes up for it, and the sprite layer's start still reports for itself.
  startVideo();
  return displayList();
}

std::vector<Monitor> SdlPlatform::displayList() {
  std::vector<Monitor> list;
  if (!videoUp_) return list;
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    Monitor m{r.x, r.y, r.w, r.h};
    if (containsOrigin(r)) {
      list.insert(list.begin(), m);
    } else {
      list.push_back(m);
    }
  }
  return list;
}

// --- screen ---

bool SdlPlatform::openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title) {
  if (!videoUp_ || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  if (mode != ScreenMode::Fullscreen && mode != ScreenMode::Windowed &&
      mode != ScreenMode::Borderless) {
    return false;
  }
  closeScreen();
  std::vector<Monitor> screens = displayList();
  if (screens.empty()) return false;

  Monitor place = screenPlacement(mode, w, h, screens);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (mode == ScreenMode::Fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN;
  } else if (mode == ScreenMode::Borderless) {
    flags |= SDL_WINDOW_BORDERLESS;
  }

  RendererChoice choice = chooseRenderer();
  if (choice == RendererChoice::OpenGL) {
    flags |= SDL_WINDOW_OPENGL;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  } else {
    // The window surface must be the X server's own, not one more GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  window_.reset(SDL_CreateWindow(title.c_str(), static_cast<int>(place.x),
                                 static_cast<int>(place.y), static_cast<int>(w),
                                 static_cast<int>(h), flags));
  if (!window_) return false;
  setWindowIcon(window_.get());

  if (mode == ScreenMode::Fullscreen) {
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, static_cast<int>(w), static_cast<int>(h), 0,
                           nullptr};
    SDL_DisplayMode closest;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    const SDL_DisplayMode* use =
        SDL_GetClosestDisplayMode(display, &wanted, &closest) ? &closest : &wanted;
    if (SDL_SetWindowDisplayMode(window_.get(), use) != 0) {
      window_.reset();
      return false;
    }
  }

  if (choice == RendererChoice::OpenGL) {
    renderer_.reset(SDL_CreateRenderer(
        window_.get(), renderDriverIndex("opengl"),
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC));
  } else {
    renderer_.reset(SDL_CreateRenderer(window_.get(), renderDriverIndex("software"),
                                       SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!renderer_) {
    window_.reset();
    return false;
  }
  SDL_RendererInfo info;
  rendererName_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "";
  redrawMode_ = redrawModeFromEnv(std::getenv("TILVORA_REDRAW"));
  forgetFrames();
  mode_ = mode;
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  return true;
}

void SdlPlatform::closeScreen() {
  // A button held down while its window closes is let go over no window of ours, and SDL never
  // hears of it: until SDL sees such a button up itself, the mouse is asked directly.
  if (window_) unsureButtons_ = SDL_GetMouseState(nullptr, nullptr);
  reportRedrawChecks();
  reportMemory();
  // Textures belong to their renderer: they go first.
  forgetFrames();
  sprites_.clear();
  renderer_.reset();
  window_.reset();
  rendererName_.clear();
}

void SdlPlatform::showWindow() {
  if (!window_) return;
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  // Without a window manager nobody else hands out the focus.
  SDL_SetWindowInputFocus(window_.get());
}

void SdlPlatform::iconifyWindow() {
  if (window_) SDL_MinimizeWindow(window_.get());
}

bool SdlPlatform::screenActive() {
  if (!window_) return false;
  if (mode_ == ScreenMode::Fullscreen) return true;
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlPlatform::drainEvents() {
  if (!videoUp_) return;
  // A full-screen game never asks for window events: keep only the latest few.
  constexpr std::size_t MaxQueued = 64;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      quit_ = true;
      continue;
    }
    if (e.type == SDL_KEYDOWN) {
      queueKeyPress(e.key);
      noteTap(e);
      continue;
    }
    if (e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      noteTap(e);
      continue;
    }
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
      openController(e.cdevice.which);  // a device index here
      continue;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
      controllers_.erase(e.cdevice.which);  // an instance id here
      continue;
    }
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
      shownKnown_ = false;  // the screen's pixels are gone: the next frame is drawn whole
      continue;
    }
    if (e.type != SDL_WINDOWEVENT || !window_ ||
        e.window.windowID != SDL_GetWindowID(window_.get())) {
      continue;
    }
    std::optional<WindowEvent> mapped;
    switch (e.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        exposed_ = true;
        mapped = WindowEvent::Repaint;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        shownKnown_ = false;  // a new window surface, with nothing of ours on it yet
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        mapped = WindowEvent::Minimised;
        break;
      case SDL_WINDOWEVENT_RESTORED:
        mapped = WindowEvent::Restored;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        mapped = WindowEvent::Activated;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        mapped = WindowEvent::Deactivated;
        break;
      case SDL_WINDOWEVENT_CLOSE:
        mapped = WindowEvent::Close;
        break;
      default:
        break;
    }
    if (!mapped) continue;
    if (events_.size() >= MaxQueued) events_.pop_front();
    events_.push_back(*mapped);
  }
}

std::optional<WindowEvent> SdlPlatform::pollWindowEvent() {
  drainEvents();
  if (events_.empty()) return std::nullopt;
  WindowEvent e = events_.front();
  events_.pop_front();
  return e;
}

bool SdlPlatform::quitRequested() {
  drainEvents();
  // Closing the terminal or ending the session hangs up: that ends the game as SIGTERM does.
  sigset_t hangup;
  sigemptyset(&hangup);
  sigaddset(&hangup, SIGHUP);
  const timespec now{};
  if (sigtimedwait(&hangup, nullptr, &now) == SIGHUP) quit_ = true;
  return quit_;
}

// --- input ---

void SdlPlatform::queueKeyPress(const SDL_KeyboardEvent& key) {
  struct Mapped {
    SDL_Scancode code;
    NavKey key;
  };
  static constexpr Mapped Keys[] = {
      {SDL_SCANCODE_UP, NavKey::Up},
      {SDL_SCANCODE_DOWN, NavKey::Down},
      {SDL_SCANCODE_LEFT, NavKey::Left},
      {SDL_SCANCODE_RIGHT, NavKey::Right},
      {SDL_SCANCODE_TAB, NavKey::Tab},
      {SDL_SCANCODE_RETURN, NavKey::Enter},
      {SDL_SCANCODE_KP_ENTER, NavKey::KeypadEnter},
      {SDL_SCANCODE_SPACE, NavKey::Space},
      {SDL_SCANCODE_F11, NavKey::F11},
  };
  for (const Mapped& m : Keys) {
    if (m.code != key.keysym.scancode) continue;
    // Presses nobody takes (a screen that was closed for long) leave only the latest.
    if (keyPresses_.size() >= MaxQueuedKeyPresses) keyPresses_.pop_front();
    keyPresses_.push_back({m.key, (key.keysym.mod & KMOD_SHIFT) != 0,
                           (key.keysym.mod & KMOD_ALT) != 0, key.repeat != 0});
    return;
  }
}

namespace {

// The scancodes of the game's keys, in the order of Key.
constexpr SDL_Scancode GameKeyCodes[KeyCount] = {SDL_SCANCODE_F2,      SDL_SCANCODE_M,
                                                 SDL_SCANCODE_N,       SDL_SCANCODE_ESCAPE,
                                                 SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS};

}  // namespace

void SdlPlatform::noteTap(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    if (e.button.button != SDL_BUTTON_LEFT) return;
    if (e.type == SDL_MOUSEBUTTONDOWN)
      leftPressed_ = true;
    else if (leftPressed_)
      leftTapped_ = true;
    return;
  }
  if (e.key.repeat != 0) return;
  for (int k = 0; k < KeyCount; ++k) {
    if (GameKeyCodes[k] != e.key.keysym.scancode) continue;
    const auto i = static_cast<std::size_t>(k);
    if (e.type == SDL_KEYDOWN)
      keysPressed_[i] = true;
    else if (keysPressed_[i])
      keysTapped_[i] = true;
    return;
  }
}

void SdlPlatform::openController(int deviceIndex) {
  // Devices SDL has no mapping for are no game controllers to us: they are not opened at all.
  if (!padsUp_ || !SDL_IsGameController(deviceIndex)) return;
  sdl::ControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  // Opening a controller twice only counts it twice at SDL; the second handle goes at once.
  controllers_.emplace(id, std::move(controller));
}

std::vector<KeyPress> SdlPlatform::takeKeyPresses() {
  drainEvents();
  std::vector<KeyPress> presses(keyPresses_.begin(), keyPresses_.end());
  keyPresses_.clear();
  return presses;
}

InputSnapshot SdlPlatform::readInput() {
  InputSnapshot in;
  if (!videoUp_) return in;
  drainEvents();  // also opens and closes controllers plugged in or pulled out since the last look
  int dx = 0, dy = 0;
  SDL_GetRelativeMouseState(&dx, &dy);  // read even when released, so nothing piles up
  if (pointerCaptured_) {
    in.motionX = dx;
    in.motionY = dy;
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
  for (int k = 0; k < KeyCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    in.keys[k] = keys[GameKeyCodes[k]] != 0;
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

void SdlPlatform::capturePointer(bool captured) {
  if (!videoUp_) return;
  pointerCaptured_ = captured;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(captured ? SDL_DISABLE : SDL_ENABLE);
  int dx = 0, dy = 0;
  SDL_GetRelativeMouseState(&dx, &dy);  // motion from before the switch does not count
}

}  // namespace tilvora
