// panel.h -- the panel behind every menu and dialog: where it stands on the screen, and its
// picture, a fresh copy with its title band zoomed to the main menu panel's scale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pictures.h"
#include "platform/types.h"

namespace tilvora {

struct Game;

// A panel's place on the screen.
struct Panel {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t w = 0;  // displayed size, after the zoom
  std::int64_t h = 0;
};

// Frees `slot`, makes it a copy of `source` and draws the title into it; returns the loaded size.
Size makeTitledPanel(Game& game, SpriteId slot, SpriteId source, std::string_view titleKey);
// Draws a green-on-beige text line with its top at y, centred on a loaded panel picture.
void drawCentredLine(Pictures& pictures, SpriteId slot, i64 panelWidth, i64 y, int font,
                     Colour colour, const std::string& text);
// Zooms a panel of loaded size `loaded` to the main panel's scale and returns the displayed size.
Size zoomPanel(Game& game, SpriteId slot, Size loaded);

}  // namespace tilvora
