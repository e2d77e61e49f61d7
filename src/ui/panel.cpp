/*
 * Makes the panel pictures: a copy with its title is drawn at loaded size, then zoomed by the same
 * factor as the main menu panel.
 */
#include "ui/panel.h"

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "ui/game_context.h"

namespace tilvora {

// Working on a fresh copy keeps the source free of titles, so several panels can share one
// picture. The title is centred on height 60: one 50 high starts at 35.
Size makeTitledPanel(Game& game, SpriteId slot, SpriteId source, std::string_view titleKey) {
  Pictures& p = game.pictures;
  p.freeSprite(slot);
  p.copySprite(slot, source);
  const Size loaded = p.spriteSize(slot);
  const std::string& title = game.text(titleKey);
  const Size t = p.measureText(TitleFont, title);
  // A title wider than the panel starts left of it and is cut by the picture's edges.
  const TextColours& colours = game.textColours();
  p.drawText(slot, TitleFont, loaded.w / 2 - t.w / 2, 60 - t.h / 2, title, colours.title,
             colours.titleBand, TextMode::Opaque);
  return loaded;
}

void drawCentredLine(Pictures& pictures, SpriteId slot, i64 panelWidth, i64 y, int font,
                     Colour colour, const std::string& text) {
  const Size t = pictures.measureText(font, text);
  pictures.drawText(slot, font, panelWidth / 2 - t.w / 2, y, text, colour, PanelBeige,
                    TextMode::Opaque);
}

// With a main picture 1162 high and an area 1080 high, a panel of 900 by 1030 becomes 1030 * 540 /
// 1162 = 478 high and 417 wide.
Size zoomPanel(Game& game, SpriteId slot, Size loaded) {
  const i64 h11 = game.pictures.spriteSize(slot::MainMenuPicture).h;
  const i64 halfHeight = game.layout.area.h / 2;
  const i64 hp = h11 > 0 ? loaded.h * halfHeight / h11 : 0;
  const i64 wp = loaded.h > 0 ? hp * loaded.w / loaded.h : 0;
  game.pictures.zoomSprite(slot, wp, hp);
  return {wp, hp};
}

}  // namespace tilvora
