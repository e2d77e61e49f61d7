// desktop.h -- the desktop's own accessibility settings, as it publishes them to the programs it
// runs: whether the player asked for high contrast and for reduced motion.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tilvora {

// What the desktop asks for; nothing where it has not said (yet).
struct DesktopLook {
  std::optional<bool> highContrast;
  std::optional<bool> reducedMotion;
  friend bool operator==(const DesktopLook&, const DesktopLook&) = default;
};

// What arrived since the last poll: the look when any part of it changed, and lines for the log
// (the desktop cannot say, and why), each said once.
struct DesktopNews {
  std::optional<DesktopLook> look;
  std::vector<std::string> notes;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Asks the desktop for its settings and listens for changes; the answers come by poll. Never
  // waits for the desktop.
  virtual void watchLook() = 0;
  // Never waits either: what has arrived, if anything.
  virtual DesktopNews pollDesktop() = 0;
};

}  // namespace tilvora
