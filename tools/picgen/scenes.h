// Full-screen pictures: the studio splash, the menu landscape, the level map and the play table.
#pragma once

#include "canvas.h"

namespace tilvora::picgen {

void drawStudioSplash(Canvas& canvas, const GameFont& font);
void drawMenuBackground(Canvas& canvas);
void drawLevelMap(Canvas& canvas);
void drawPlayBackground(Canvas& canvas);

}  // namespace tilvora::picgen
