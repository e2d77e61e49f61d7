// settings_screen.h -- the settings screen: its rows of choices, the working copy it edits and
// the apply step of OK (music, sound effects, language, screen mode and window size).
#pragma once

#include "ui/game.h"

namespace tilvora {

struct ScreenRow;

void buildSettingsScreen(Game& game);
// Main menu SETTINGS: the working copy from the current settings, all controls idle.
void openSettings(Game& game);
// The settings screen's own set faces: each row shows the face of its pending value.
void setSettingsFaces(Game& game, int index);
// On entering the screen: every row and button idle.
void resetSettingsHover(Game& game, const ScreenRow& row);
void settingsHover(Game& game);
void settingsAction(Game& game, int button);
// CANCEL and Escape: the working copy is dropped.
void cancelSettings(Game& game);

}  // namespace tilvora
