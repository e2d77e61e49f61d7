#include "platform/dbus_desktop.h"

#include <systemd/sd-bus.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tilvora {

namespace {

constexpr const char* PortalName = "org.freedesktop.portal.Desktop";
constexpr const char* PortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* SettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* Appearance = "org.freedesktop.appearance";
constexpr const char* ContrastKey = "contrast";
constexpr const char* MotionKey = "reduced-motion";

struct BusDeleter {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct SlotDeleter {
  void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using BusHandle = std::unique_ptr<sd_bus, BusDeleter>;
using SlotHandle = std::unique_ptr<sd_bus_slot, SlotDeleter>;

// At most this many messages are served in one poll, so that a flood cannot hold a frame.
constexpr int MessagesPerPoll = 64;

}  // namespace

struct DbusDesktop::State {
  BusHandle bus;
  SlotHandle signalMatch;
  // One question per key; `newer` while ReadOne is asked, then Read for an older portal.
  struct Question {
    State* state = nullptr;
    const char* key = nullptr;
    bool newer = true;
    SlotHandle slot;
  };
  std::array<Question, 2> questions{};
  DesktopLook look;
  bool lookChanged = false;
  std::vector<std::string> notes;
  bool unavailableSaid = false;
  bool malformedSaid = false;

  void unavailable(const std::string& why) {
    if (unavailableSaid) return;
    unavailableSaid = true;
    notes.push_back("not available (" + why + "), the game's own settings are used");
  }
  void malformed(const std::string& what) {
    if (malformedSaid) return;
    malformedSaid = true;
    notes.push_back("malformed answer (" + what + "), the game's own settings are used");
  }

  void setKey(std::string_view key, std::uint32_t value) {
    std::optional<bool>& part = key == ContrastKey ? look.highContrast : look.reducedMotion;
    // contrast: 1 is high; reduced-motion: 1 is reduce; anything else is the desktop's normal.
    const bool on = value == 1;
    if (part != on) {
      part = on;
      lookChanged = true;
    }
  }

  // The answer's value: a uint32 in a variant (ReadOne), or in a variant in a variant (Read).
  bool readValue(sd_bus_message* m, int variants, std::uint32_t& value) {
    for (int i = 0; i < variants; ++i) {
      const char* contents = nullptr;
      if (sd_bus_message_peek_type(m, nullptr, &contents) < 0 || !contents) return false;
      if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents) <= 0) return false;
      // An older portal's Read may hold the value in one variant only.
      if (i + 1 < variants && std::strcmp(contents, "v") != 0) break;
    }
    return sd_bus_message_read_basic(m, SD_BUS_TYPE_UINT32, &value) > 0;
  }

  void ask(Question& q) {
    sd_bus_slot* slot = nullptr;
    sd_bus_message* call = nullptr;
    const int made = sd_bus_message_new_method_call(
        bus.get(), &call, PortalName, PortalPath, SettingsInterface, q.newer ? "ReadOne" : "Read");
    if (made < 0 || sd_bus_message_append(call, "ss", Appearance, q.key) < 0) {
      sd_bus_message_unref(call);
      unavailable("the question could not be made");
      return;
    }
    const int r = sd_bus_call_async(bus.get(), &slot, call, answered, &q, AnswerTimeoutUs);
    sd_bus_message_unref(call);
    if (r < 0) {
      unavailable(std::string("the question could not be sent: ") + std::strerror(-r));
      return;
    }
    q.slot.reset(slot);
  }

  static int answered(sd_bus_message* m, void* data, sd_bus_error*) {
    auto& q = *static_cast<Question*>(data);
    State& s = *q.state;
    if (const sd_bus_error* e = sd_bus_message_get_error(m)) {
      const std::string name = e->name ? e->name : "";
      if (q.newer && name == SD_BUS_ERROR_UNKNOWN_METHOD) {
        q.newer = false;  // a portal from before ReadOne
        s.ask(q);
        return 0;
      }
      if (name == SD_BUS_ERROR_NO_REPLY)
        s.unavailable("the portal did not answer");
      else if (name == SD_BUS_ERROR_SERVICE_UNKNOWN || name == SD_BUS_ERROR_NAME_HAS_NO_OWNER)
        s.unavailable("no desktop portal");
      else if (name == "org.freedesktop.portal.Error.NotFound")
        s.unavailable(std::string("the desktop portal has no ") + q.key + " setting");
      else
        s.unavailable(std::string(q.key) + ": " + name);
      return 0;
    }
    std::uint32_t value = 0;
    if (!s.readValue(m, q.newer ? 1 : 2, value)) {
      s.malformed(std::string(q.key) + " is not a number");
      return 0;
    }
    s.setKey(q.key, value);
    return 0;
  }

  static int changed(sd_bus_message* m, void* data, sd_bus_error*) {
    State& s = *static_cast<State*>(data);
    const char* ns = nullptr;
    const char* key = nullptr;
    if (sd_bus_message_read(m, "ss", &ns, &key) < 0 || !ns || !key) {
      s.malformed("a change without its names");
      return 0;
    }
    if (std::strcmp(ns, Appearance) != 0) return 0;
    if (std::strcmp(key, ContrastKey) != 0 && std::strcmp(key, MotionKey) != 0) return 0;
    std::uint32_t value = 0;
    if (!s.readValue(m, 1, value)) {
      s.malformed(std::string(key) + " changed to no number");
      return 0;
    }
    s.setKey(key, value);
    return 0;
  }
};

DbusDesktop::DbusDesktop() : state_(std::make_unique<State>()) {}
DbusDesktop::~DbusDesktop() = default;

void DbusDesktop::watchLook() {
  State& s = *state_;
  if (s.bus) return;
  // Without a session bus in the environment sd-bus would try the user's default socket; the
  // game asks only the bus it was given.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) {
    s.unavailable("no session bus");
    return;
  }
  sd_bus* bus = nullptr;
  // The connection and its greeting go on while the frames are drawn: sd-bus sends what is
  // queued as the socket lets it.
  if (const int r = sd_bus_open_user(&bus); r < 0) {
    s.unavailable(std::string("no session bus: ") + std::strerror(-r));
    return;
  }
  s.bus.reset(bus);
  sd_bus_slot* match = nullptr;
  if (sd_bus_match_signal_async(bus, &match, PortalName, PortalPath, SettingsInterface,
                                "SettingChanged", State::changed, nullptr, &s) >= 0)
    s.signalMatch.reset(match);
  s.questions[0].key = ContrastKey;
  s.questions[1].key = MotionKey;
  for (State::Question& q : s.questions) {
    q.state = &s;
    s.ask(q);
  }
}

DesktopNews DbusDesktop::pollDesktop() {
  State& s = *state_;
  if (s.bus) {
    for (int i = 0; i < MessagesPerPoll; ++i) {
      const int r = sd_bus_process(s.bus.get(), nullptr);
      if (r == 0) break;
      if (r < 0) {
        s.unavailable(std::string("the session bus went away: ") + std::strerror(-r));
        s.questions = {};
        s.signalMatch.reset();
        s.bus.reset();
        break;
      }
    }
  }
  DesktopNews news;
  if (s.lookChanged) news.look = s.look;
  s.lookChanged = false;
  news.notes = std::exchange(s.notes, {});
  return news;
}

}  // namespace tilvora
