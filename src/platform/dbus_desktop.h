// dbus_desktop.h -- the desktop's accessibility settings read from the desktop portal's Settings
// interface on the session bus (org.freedesktop.appearance: contrast and reduced-motion), with
// sd-bus: its calls and signals are served by polling its socket, so no frame waits for the bus.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/desktop.h"

namespace tilvora {

class DbusDesktop final : public Desktop {
 public:
  DbusDesktop();
  ~DbusDesktop() override;
  DbusDesktop(const DbusDesktop&) = delete;
  DbusDesktop& operator=(const DbusDesktop&) = delete;

  void watchLook() override;
  DesktopNews pollDesktop() override;

  // How long an asked question may go unanswered before the portal counts as missing.
  static constexpr std::uint64_t AnswerTimeoutUs = 3'000'000;

  struct State;  // the bus and what is waited for; public for sd-bus's callbacks

 private:
  std::unique_ptr<State> state_;
};

}  // namespace tilvora
