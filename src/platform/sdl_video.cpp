// sdl_video.cpp -- the SDL platform's video: SDL's video started, the monitors, the window and
// its renderer opened and closed, and the window's events.
#include "platform/sdl_video.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/sdl_events.h"
#include "platform/sdl_host.h"
#include "platform/sdl_input.h"
#include "platform/sdl_window_icon.h"
#include "platform/sdl_x11.h"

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

// X11 gives every window a surface of the X server's own. SDL's Wayland video has none: there the
// software renderer draws into a surface SDL keeps for the window and puts on the screen as the
// texture of an OpenGL renderer, which SDL makes only when the framebuffer hint lets it. It
// decides once a run, at the first window surface, so the hint must be right before that.
bool windowsHaveOwnSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::string_view(driver) != "wayland";
}

bool containsOrigin(const SDL_Rect& r) {
  return r.x <= 0 && r.y <= 0 && r.x + r.w > 0 && r.y + r.h > 0;
}

}  // namespace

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

Monitor fittedPlacement(i64 w, i64 h, const WindowRoom& room) {
  const WindowFrame& f = room.frame;
  const Monitor& u = room.usable;
  return {u.x + (u.w - (w + f.left + f.right)) / 2, u.y + (u.h - (h + f.top + f.bottom)) / 2, w, h};
}

SdlVideo::SdlVideo(SdlEvents& events, SdlPictures& pictures, RendererChooser& renderers,
                   SdlInput& input, const SdlSounds& sounds)
    : pump_(events), pictures_(pictures), renderers_(renderers), input_(input), sounds_(sounds) {
  pump_.listen([this](const SDL_Event& e) { take(e); });
}

std::string SdlVideo::rendererName() const { return renderer_ ? rendererName_ : std::string(); }

bool SdlVideo::startVideo() {
  if (pump_.up()) return true;
  // The OpenGL probe's child goes first: it runs while the sounds and pictures are decoded.
  renderers_.start();
  if (!pump_.start()) return false;
  watchDisplayConnection();
  return true;
}

// Video may already be up for the monitor query of the log header; the PNG decoder is started
// here all the same, so that the answer is the same with and without a log.
bool SdlVideo::initSprites() {
  if (!startVideo()) return false;
  return pictures_.startDecoder();
}

std::vector<Monitor> SdlVideo::monitors() {
  // The log header counts the monitors before the sprite layer is reported started: only the
  // video subsystem comes up for it, and the sprite layer's start still reports for itself.
  startVideo();
  return displayList();
}

std::vector<Monitor> SdlVideo::displayList() {
  std::vector<Monitor> list;
  if (!pump_.up()) return list;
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

WindowRoom SdlVideo::windowRoom() {
  WindowRoom room;
  if (!startVideo()) return room;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, usable;
    if (SDL_GetDisplayBounds(i, &bounds) != 0 || !containsOrigin(bounds)) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    room.usable = {usable.x, usable.y, usable.w, usable.h};
    break;
  }
  // The frame is the same for every window of ours: the window manager is asked once a run.
  if (!wmFrame_) wmFrame_ = x11::askFrameExtents();
  room.frame = wmFrame_->value_or(WindowFrame{});
  return room;
}

bool SdlVideo::openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title,
                          WindowPlacement placement) {
  if (!pump_.up() || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  if (mode != ScreenMode::Fullscreen && mode != ScreenMode::Windowed &&
      mode != ScreenMode::Borderless) {
    return false;
  }
  closeScreen();
  std::vector<Monitor> screens = displayList();
  if (screens.empty()) return false;

  const Monitor place =
      mode == ScreenMode::Windowed && placement == WindowPlacement::FirstMonitorCentre
          ? fittedPlacement(w, h, windowRoom())
          : screenPlacement(mode, w, h, screens);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (mode == ScreenMode::Fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN;
  } else if (mode == ScreenMode::Borderless) {
    flags |= SDL_WINDOW_BORDERLESS;
  }

  RendererChoice choice = renderers_.choose();
  if (choice == RendererChoice::OpenGL) {
    flags |= SDL_WINDOW_OPENGL;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  } else if (windowsHaveOwnSurface()) {
    // The window surface must be the X server's own, not one more GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "opengl");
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
  pictures_.useRenderer(renderer_.get());
  SDL_RendererInfo info;
  rendererName_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "";
  redrawMode_ = redrawModeFromEnv(std::getenv("TILVORA_REDRAW"));
  forgetFrames();
  mode_ = mode;
  filled_ = false;
  input_.windowOpened(window_.get());
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  return true;
}

void SdlVideo::closeScreen() {
  if (window_) input_.windowClosing();
  reportRedrawChecks();
  reportMemory();
  // Textures belong to their renderer: they go first.
  forgetFrames();
  pictures_.loseRenderer();
  renderer_.reset();
  window_.reset();
  rendererName_.clear();
}

void SdlVideo::showWindow() {
  if (!window_) return;
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  // Without a window manager nobody else hands out the focus.
  SDL_SetWindowInputFocus(window_.get());
}

void SdlVideo::iconifyWindow() {
  if (window_) SDL_MinimizeWindow(window_.get());
}

bool SdlVideo::screenActive() {
  if (!window_) return false;
  if (mode_ == ScreenMode::Fullscreen) return true;
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlVideo::take(const SDL_Event& e) {
  // A full-screen game never asks for window events: keep only the latest few.
  constexpr std::size_t MaxQueued = 64;
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    shownKnown_ = false;  // the screen's pixels are gone: the next frame is drawn whole
    return;
  }
  if (window_ && x11::isWindowStateChange(e, window_.get())) {
    // Told once each time the window manager makes the window fill the screen.
    const bool filled = x11::filledByWindowManager(window_.get());
    if (filled && !filled_) {
      if (events_.size() >= MaxQueued) events_.pop_front();
      events_.push_back(WindowEvent::Filled);
    }
    filled_ = filled;
    return;
  }
  if (e.type != SDL_WINDOWEVENT || !window_ ||
      e.window.windowID != SDL_GetWindowID(window_.get())) {
    return;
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
    case SDL_WINDOWEVENT_MAXIMIZED:
      // X11 tells the same through the window's state, seen above.
      if (!std::exchange(filled_, true)) mapped = WindowEvent::Filled;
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
  if (!mapped) return;
  if (events_.size() >= MaxQueued) events_.pop_front();
  events_.push_back(*mapped);
}

std::optional<WindowEvent> SdlVideo::pollWindowEvent() {
  pump_.drain();
  if (events_.empty()) return std::nullopt;
  WindowEvent e = events_.front();
  events_.pop_front();
  return e;
}

}  // namespace tilvora
