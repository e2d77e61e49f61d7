// access_screen.h -- the accessibility page, opened from the settings screen: a row for each
// setting the settings table puts on it (the time limit, motion, contrast, the pointer's size, the
// effects' volume and whether contrast and motion follow the desktop), then BACK. It edits the
// settings screen's working copy, which the settings screen's OK applies.
#pragma once

#include "game/hit.h"
#include "ui/focus.h"
#include "ui/game_context.h"

namespace tilvora {

struct ScreenRow;

enum class AccessControl : int { Back = AccessRowCount + 1 };

void buildAccessScreen(Game& game);
// The settings screen's accessibility row: the page on the working copy as it stands.
void openAccessPage(Game& game);
// On entering the page: every row shows its working value, every control idle.
void resetAccessHover(Game& game, const ScreenRow& row);
void accessAction(Game& game, int button);
// BACK and Escape: back to the settings screen, the working copy kept.
void leaveAccessPage(Game& game);
// Left and Right on a row go through its values backwards and forwards (with the click effect).
bool accessSideStep(Game& game, int index, Direction direction);

// The settings screen's OK: the page's settings from the working copy, the effects' volume
// applied at once; the texts' contrast is the caller's (every screen is built again).
void applyAccessSettings(Game& game);

// The desktop asked for high contrast or reduced motion (or stopped asking): while the settings
// follow the desktop, they take its values, and a changed contrast builds every screen again.
void followDesktop(Game& game, const DesktopLook& look);

}  // namespace tilvora
