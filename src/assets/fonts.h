// fonts.h -- the game font from the data pack and the eight numbered font slots.
#pragma once

#include "platform/platform.h"

namespace tilvora {

struct Game;

// Colours, packed red | green << 8 | blue << 16 (| alpha << 24).
inline constexpr Colour PanelBeige = rgb(234, 221, 199);
inline constexpr Colour CaptionWhite = rgba(255, 255, 255, 255);
inline constexpr Colour TitleWhite = rgb(255, 255, 255);
inline constexpr Colour TitleTeal = rgb(0, 167, 157);
inline constexpr Colour LightGreen = rgba(161, 223, 110, 255);
inline constexpr Colour TextGreen = rgba(100, 176, 38, 255);
inline constexpr Colour RowGreen = rgba(100, 176, 38, 255);
inline constexpr Colour HighlightOrange = rgba(246, 130, 52, 255);
inline constexpr Colour RowOrange = rgba(246, 130, 52, 255);

// Reads TitanOne-Regular.ttf from the data pack into memory and hands it to the platform.
void installGameFont(Game& game);
// The eight font slots, created in the order 1, 0, 3, 2, 4, 5, 6, 7.
void createFontSlots(Game& game);

}  // namespace tilvora
