// Menu panels, buttons, play-screen controls, level-map buttons, the pointer, the focus frame and
// the logo.
#pragma once

#include "canvas.h"

namespace tilvora::picgen {

// A dialog panel: teal frame and title band, interior exactly the beige the game writes on.
void drawPanel(Canvas& canvas);
// A menu button on a beige rectangle; `active` is the hover look.
void drawMenuButton(Canvas& canvas, bool active);
void drawPauseButton(Canvas& canvas, bool active);
void drawMapBackButton(Canvas& canvas, bool active);
void drawClock(Canvas& canvas);

enum class LevelLook { Locked, Open, Finished };
void drawLevelButton(Canvas& canvas, LevelLook look);
void drawLevelArrow(Canvas& canvas);

void drawTimeTrack(Canvas& canvas);
void drawTimeFill(Canvas& canvas);
void drawPointer(Canvas& canvas);
// The ring around the tile or level spot with the keyboard and controller focus: orange in a dark
// outline, so that it stands out on the teal tile back and on the white faces alike.
void drawFocusFrame(Canvas& canvas);
void drawShadow(Canvas& canvas);
void drawLogo(Canvas& canvas, const GameFont& font);

}  // namespace tilvora::picgen
