// panel.h -- the panel pictures behind every menu and dialog: a fresh copy with its title band,
// and the zoom that gives every panel the main menu panel's scale.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "ui/game.h"

namespace tilvora {

// Frees `slot`, makes it a copy of `source` and draws the title into it; returns the loaded size.
Size makeTitledPanel(Game& game, SpriteId slot, SpriteId source, std::string_view titleKey);
// Draws a green-on-beige text line with its top at y, centred on a loaded panel picture.
void drawCentredLine(Game& game, SpriteId slot, i64 panelWidth, i64 y, int font,
                     const std::string& text);
// Zooms a panel of loaded size `loaded` to the main panel's scale and returns the displayed size.
Size zoomPanel(Game& game, SpriteId slot, Size loaded);

}  // namespace tilvora
