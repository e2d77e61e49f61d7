// settings_screen.h -- the settings screen: its rows of choices, the working copy it edits and
// the apply step of OK (music, sound effects, language, screen mode and window size).
#pragma once

#include "game/hit.h"
#include "ui/focus.h"
#include "ui/game_context.h"

namespace tilvora {

struct ScreenRow;

// The settings screen's controls from the top down: a row for each setting the settings table
// gives one (in its place there), then the buttons OK and CANCEL. The names are the rows of the
// designed settings, for the code and the tests that speak of one in particular.
enum class SettingsControl : int {
  Language = settingDef(SettingId::Language).screenRow,
  Music = settingDef(SettingId::Music).screenRow,
  Sounds = settingDef(SettingId::Sounds).screenRow,
  ScreenMode = settingDef(SettingId::GameScreen).screenRow,
  Resolution = settingDef(SettingId::Resolution).screenRow,
  Access = SettingsScreenRowCount + 1,  // opens the accessibility page
  Ok,
  Cancel
};

// A row image: the label on the left and the value on the right of a fresh strip, in `colour`,
// zoomed to the settings panel's rows.
void drawSettingsRow(Game& game, int slot, std::string_view labelKey, const std::string& value,
                     Colour colour);

// A panel of setting rows, as the settings screen and the accessibility page lay theirs out:
// the panel made, zoomed and centred on the menu column, and where its rows and buttons lie.
struct RowPage {
  Panel panel;
  i64 rowHeight = 0;
  // The row-th row from the top (from 1): its text's start, its top and its highlight's ends.
  void placeRow(Button& b, int row) const;
  [[nodiscard]] i64 buttonsTop() const;
};
[[nodiscard]] RowPage layRowPage(Game& game, SpriteId panelSlot, std::string_view titleKey,
                                 MenuScreen& menu);

void buildSettingsScreen(Game& game);
// Main menu SETTINGS: the working copy from the current settings, all controls idle.
void openSettings(Game& game);
// The settings screen's own set faces: each row shows the face of its pending value.
void setSettingsFaces(Game& game, int index);
// On entering the screen: every row and button idle.
void resetSettingsHover(Game& game, const ScreenRow& row);
void settingsHover(Game& game, Point at);
void settingsAction(Game& game, int button);
// CANCEL and Escape: the working copy is dropped.
void cancelSettings(Game& game);

// Keys and controller: the seven controls in their order; the window-size row takes the focus
// only in windowed mode, as it takes the pointer's highlight.
void settingsFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets);
// Left and Right on a row: Right does what a click on the row does, Left goes back through the
// row's values (with the click effect too); a row that cannot change takes the key and stays.
// OK and CANCEL leave the keys to the focus.
bool settingsSideStep(Game& game, int index, Direction direction);

// Alt+Enter and F11: full screen becomes a window and anything else full screen, applied as OK
// applies a choice on the settings screen (with its log lines and the re-open of the screen).
// From a menu the choice starts from the current settings; on the settings screen from the
// working copy, whose other changes OK applies with it.
void switchScreenModeFromMenu(Game& game);
void switchScreenModeInSettings(Game& game);
// The window manager made the window full screen or maximised it: the game goes full screen as
// F11 takes it there from a menu (the working copy of the settings screen is dropped), from any
// screen, so that nothing is drawn in a corner of a screen-sized window.
void takeFullScreen(Game& game);

}  // namespace tilvora
