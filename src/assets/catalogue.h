// catalogue.h -- the sprite catalogue: every picture of the data pack in its numbered sprite
// slot, decoded, scaled, copied and logged in the load order.
#pragma once

namespace tilvora {

struct Game;

// Opens the data pack and loads every background, single picture and tile face, then the font
// slots and slot 76. Any failure is fatal (assetFailed).
void loadSpriteAssets(Game& game);

}  // namespace tilvora
