// menus.h -- the menu and dialog screens' records: one panel and button array per screen state,
// the settings rows' faces, the common button size, and the menu column that the screen builds
// compute.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/setting_types.h"
#include "store/settings.h"
#include "ui/button.h"
#include "ui/panel.h"
#include "ui/screen_state.h"

namespace tilvora {

// The row images of one settings choice (automatic sprite slots; `disabled` only for window
// sizes). A language's slots are numbered when the screen is built, but its images are drawn
// only when the row first shows that language.
struct RowImages {
  int idle = 0;
  int hover = 0;
  int disabled = 0;
  bool drawn = true;
};

// A menu or dialog state's panel position and buttons.
struct MenuScreen {
  Panel panel;
  ButtonScreen buttons;
};

struct Menus {
  std::int64_t buttonWidth = 0;
  std::int64_t buttonHeight = 0;
  float mainPanelWidth = 0.0f;
  std::int64_t logoX = 0;
  std::int64_t logoY = 0;
  std::int64_t menuCentreX = 0;
  std::int64_t menuCentreY = 0;

  // One record per screen state; a state without a menu screen leaves its record empty.
  std::array<MenuScreen, ScreenStateCount> screens{};
  [[nodiscard]] MenuScreen& of(ScreenState state) {
    return screens[static_cast<std::size_t>(state)];
  }
  [[nodiscard]] const MenuScreen& of(ScreenState state) const {
    return screens[static_cast<std::size_t>(state)];
  }

  // Settings rows: the faces of each row of the settings screen, one element per choice (a
  // language of the list, a window size, on and off ...).
  std::array<std::vector<RowImages>, SettingsScreenRowCount> settingsRows{};
  [[nodiscard]] std::vector<RowImages>& facesOf(SettingId id) {
    return settingsRows[static_cast<std::size_t>(settingDef(id).screenRow - 1)];
  }
  [[nodiscard]] const std::vector<RowImages>& facesOf(SettingId id) const {
    return settingsRows[static_cast<std::size_t>(settingDef(id).screenRow - 1)];
  }
  int pendingLanguagePos = 0;  // the language the language row shows

  // The accessibility page's rows: the faces of each row, one element per choice (a following
  // row adds its two choices as the desktop sets them), drawn when first shown.
  std::array<std::vector<RowImages>, AccessRowCount> accessRows{};
  [[nodiscard]] std::vector<RowImages>& accessFacesOf(SettingId id) {
    return accessRows[static_cast<std::size_t>(settingDef(id).accessRow - 1)];
  }
};

}  // namespace tilvora
