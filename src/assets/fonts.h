// fonts.h -- the game font from the data pack and the eight numbered font slots.
#pragma once

namespace tilvora {

struct Game;

// Reads TitanOne-Regular.ttf from the data pack into memory and hands it to the platform.
void installGameFont(Game& game);
// The eight font slots, created in the order 1, 0, 3, 2, 4, 5, 6, 7.
void createFontSlots(Game& game);

}  // namespace tilvora
