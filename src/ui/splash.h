// splash.h -- the studio splash and its slide down over the main menu.
#pragma once

#include "ui/game_context.h"

namespace tilvora {

void drawSplash(Game& game);
void drawSlide(Game& game);
// Splash: 101 frames, then the slide starts in the same frame. Slide: the picture moves down by
// layout.splashStep a frame; after 25 steps of the counter the main menu shows.
void splashStep(Game& game);
// Leaving the slide frees the splash picture.
void leaveSlide(Game& game);

}  // namespace tilvora
