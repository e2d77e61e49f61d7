/*
 * Draws the text buttons' faces, places the buttons on their screens and moves the highlight
 * between them. makeButtonFace fills a sprite slot, placeButton records the idle and hover slots
 * with the hit rectangle, and the hover functions then only switch which slot a button shows. The
 * screen's `hovered` number remembers the highlight between calls.
 */
#include "ui/button.h"

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "ui/game_context.h"

namespace tilvora {

void makeButtonFace(Game& game, int slot, int base, std::string_view captionKey) {
  Pictures& p = game.pictures;
  p.freeSprite(slot);
  p.copySprite(slot, base);
  const std::string caption = game.text(captionKey);
  const Size size = p.measureText(CaptionFont, caption);
  // The caption goes on before the zoom because (163, 60) is measured on the unzoomed picture: a
  // caption 100 wide starts at x = 113.
  p.drawText(slot, CaptionFont, 163 - size.w / 2, 60 - size.h / 2, caption,
             game.textColours().caption, 0, TextMode::Blend);
  p.zoomSprite(slot, game.menus.buttonWidth, game.menus.buttonHeight);
}

void placeButton(ButtonScreen& screen, int number, std::int64_t x, std::int64_t y,
                 const Menus& menus, int idleFace, int hoverFace) {
  // Buttons may be placed in any order: placing number 3 first makes four entries, 0 to 3.
  if (screen.count() < number) screen.buttons.resize(static_cast<std::size_t>(number) + 1);
  Button& b = screen[number];
  b.x = b.left = x;
  b.y = b.top = y;
  b.right = x + menus.buttonWidth;
  b.bottom = y + menus.buttonHeight;
  b.idleFace = idleFace;
  b.hoverFace = hoverFace;
  b.sprite = idleFace;
}

void setFaces(ButtonScreen& screen, int index) {
  for (int i = 1; i <= screen.count(); ++i) screen[i].sprite = screen[i].idleFace;
  if (index >= 1 && index <= screen.count()) screen[index].sprite = screen[index].hoverFace;
}

void updateHover(ButtonScreen& screen, std::int64_t px, std::int64_t py) {
  for (int i = 1; i <= screen.count(); ++i) {
    if (hit(screen[i], px, py)) {
      if (screen.hovered != i) {
        screen.hovered = i;
        setFaces(screen, i);
      }
      // Where rectangles overlap, the lowest number wins.
      return;
    }
  }
  if (screen.hovered != 0) {
    screen.hovered = 0;
    setFaces(screen, 0);
  }
}

void updateHoverSingle(ButtonScreen& screen, std::int64_t px, std::int64_t py) {
  if (screen.count() >= FirstButton && hit(screen[FirstButton], px, py)) {
    if (screen.hovered != FirstButton) {
      screen.hovered = FirstButton;
      setFaces(screen, FirstButton);
    }
  } else if (screen.hovered != NoButton) {
    screen.hovered = NoButton;
    setFaces(screen, NoButton);
  }
}

}  // namespace tilvora
