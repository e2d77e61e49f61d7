// sdl_x11.cpp -- the window manager's frame, its full-screen and maximised states and the
// pointer's absolute moves, asked of X11 directly where SDL keeps them to itself.
#include "platform/sdl_x11.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <memory>
#include <string_view>
#include <utility>

// Last: its macros (None, KeyPress, Status) would clash with names of ours.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace tilvora::x11 {

namespace {

bool onX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) == "x11";
}

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<X11Window> nativeOf(SDL_Window* window) {
  if (!window || !onX11()) return std::nullopt;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Window{info.info.x11.display, info.info.x11.window};
}

struct XFreeDeleter {
  void operator()(unsigned char* p) const {
    if (p) XFree(p);
  }
};
using XData = std::unique_ptr<unsigned char, XFreeDeleter>;

// A property of 32-bit items (atoms, cardinals, windows): its items, at most `most`.
std::vector<unsigned long> longsOf(Display* d, Window w, Atom property, Atom type, long most) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  const int status = XGetWindowProperty(d, w, property, 0, most, False, type, &actualType, &format,
                                        &count, &after, &raw);
  XData data(raw);
  if (status != Success || format != 32 || !data) return {};
  // The X library hands 32-bit items out as longs.
  const auto* items = reinterpret_cast<const unsigned long*>(data.get());
  return {items, items + count};
}

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

// A window manager that follows the desktop conventions names its own window on the root.
bool windowManagerRunning(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  return !longsOf(d, DefaultRootWindow(d), check, XA_WINDOW, 1).empty();
}

// Waits for the frame extents to be set on the window, at most `ms` milliseconds in all.
bool waitForProperty(Display* d, Window w, Atom property, int ms) {
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(ms);
  for (;;) {
    XEvent e;
    while (XCheckTypedWindowEvent(d, w, PropertyNotify, &e))
      if (e.xproperty.atom == property) return true;
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) return false;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(deadline - now));
  }
}

// The opcode of XInput's events on this display, asked once.
int inputExtension(Display* d) {
  static Display* askedOf = nullptr;
  static int opcode = -1;
  if (d != askedOf) {
    askedOf = d;
    int event = 0, error = 0;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error)) opcode = -1;
  }
  return opcode;
}

}  // namespace

// The game's own windows are not shown before everything on them is ready, so the frame is asked
// for a window of the same kind that is never shown: the window manager answers the request for
// frame extents of an unmapped window without framing it.
std::optional<WindowFrame> askFrameExtents() {
  if (!onX11()) return std::nullopt;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return std::nullopt;
  Display* d = display.get();
  if (!windowManagerRunning(d)) return WindowFrame{};  // nothing frames a window
  const Window root = DefaultRootWindow(d);
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const Window probe = XCreateWindow(d, root, 0, 0, 64, 36, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWEventMask, &attributes);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(d, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
  XFlush(d);
  // A window manager answers at once; one that does not know the request never does.
  constexpr int AnswerMs = 300;
  std::optional<WindowFrame> frame;
  if (waitForProperty(d, probe, extents, AnswerMs)) {
    const auto items = longsOf(d, probe, extents, XA_CARDINAL, 4);
    if (items.size() == 4) {
      frame = WindowFrame{static_cast<i64>(items[0]), static_cast<i64>(items[2]),
                          static_cast<i64>(items[1]), static_cast<i64>(items[3])};
    }
  }
  XDestroyWindow(d, probe);
  return frame;
}

bool isWindowStateChange(const SDL_Event& e, SDL_Window* window) {
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type != PropertyNotify) return false;
  const auto native = nativeOf(window);
  if (!native || x.xproperty.window != native->window) return false;
  return x.xproperty.atom == XInternAtom(native->display, "_NET_WM_STATE", False);
}

bool filledByWindowManager(SDL_Window* window) {
  const auto native = nativeOf(window);
  if (!native) return false;
  Display* d = native->display;
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  const Atom tall = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom wide = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  bool isTall = false, isWide = false;
  for (unsigned long atom : longsOf(d, native->window, state, XA_ATOM, 64)) {
    if (atom == fullscreen) return true;
    isTall = isTall || atom == tall;
    isWide = isWide || atom == wide;
  }
  return isTall && isWide;
}

AbsoluteMoves::~AbsoluteMoves() {
  if (watching_) SDL_DelEventWatch(onEvent, this);
}

void AbsoluteMoves::watch() {
  // SDL forgets its watches when it ends; a watch added twice would see every event twice.
  SDL_DelEventWatch(onEvent, this);
  SDL_AddEventWatch(onEvent, this);
  // The window system's events come to the watch only while SDL makes them at all.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  watching_ = true;
}

void AbsoluteMoves::follow(SDL_Window* window) {
  const auto native = nativeOf(window);
  window_ = native ? native->window : 0;
  taken_ = {};
  madeOfRaw_.reset();
  mouseRawLast_ = false;
}

AbsoluteMoves::Taken AbsoluteMoves::take() { return std::exchange(taken_, {}); }

int AbsoluteMoves::onEvent(void* self, SDL_Event* e) {
  static_cast<AbsoluteMoves*>(self)->see(*e);
  return 0;
}

void AbsoluteMoves::see(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) {
      taken_.placed = WindowPoint{e.motion.x, e.motion.y};
      taken_.notMotionX += e.motion.xrel;
      taken_.notMotionY += e.motion.yrel;
    } else {
      madeOfRaw_ = WindowPoint{e.motion.xrel, e.motion.yrel};
    }
    return;
  }
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  seeWindowSystem(*e.syswm.msg);
}

void AbsoluteMoves::seeWindowSystem(const SDL_SysWMmsg& msg) {
  const XEvent& x = msg.msg.x11.event;
  const std::optional<WindowPoint> madeOfRaw = std::exchange(madeOfRaw_, std::nullopt);
  const bool mouseRawBefore = std::exchange(mouseRawLast_, false);
  // A grabbed pointer's moves come as the core protocol's; the others as XInput 2's.
  std::optional<WindowPoint> moved;
  if (x.type == MotionNotify && x.xmotion.window == window_) {
    moved = WindowPoint{x.xmotion.x, x.xmotion.y};
  } else if (x.type == GenericEvent && x.xcookie.extension == inputExtension(x.xcookie.display) &&
             x.xcookie.data) {
    if (x.xcookie.evtype == XI_HierarchyChanged) absolute_.clear();  // devices came or went
    if (x.xcookie.evtype == XI_RawMotion) {
      const auto* raw = static_cast<const XIRawEvent*>(x.xcookie.data);
      if (absoluteDevice(x.xcookie.display, raw->sourceid)) {
        if (madeOfRaw) {
          taken_.notMotionX += madeOfRaw->x;
          taken_.notMotionY += madeOfRaw->y;
        }
      } else {
        mouseRawLast_ = true;
      }
      return;
    }
    if (x.xcookie.evtype == XI_Motion) {
      const auto* device = static_cast<const XIDeviceEvent*>(x.xcookie.data);
      if (device->event == window_)
        moved = WindowPoint{static_cast<int>(device->event_x), static_cast<int>(device->event_y)};
    }
  }
  // A mouse's own move of the pointer follows its raw motion, which moved the game's pointer.
  if (moved && !mouseRawBefore) taken_.placed = moved;
}

bool AbsoluteMoves::absoluteDevice(void* display, int device) {
  const auto known = absolute_.find(device);
  if (known != absolute_.end()) return known->second;
  bool absolute = false;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(static_cast<Display*>(display), device, &count);
  for (int i = 0; info && i < count; ++i) {
    for (int c = 0; c < info[i].num_classes; ++c) {
      const XIAnyClassInfo* any = info[i].classes[c];
      if (any->type != XIValuatorClass) continue;
      const auto* axis = reinterpret_cast<const XIValuatorClassInfo*>(any);
      if ((axis->number == 0 || axis->number == 1) && axis->mode == XIModeAbsolute) absolute = true;
    }
  }
  if (info) XIFreeDeviceInfo(info);
  absolute_[device] = absolute;
  return absolute;
}

}  // namespace tilvora::x11
