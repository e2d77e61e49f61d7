// The tile back and the twenty tile faces; every face has its own silhouette as well as its own
// colour, so a pair can be told apart without seeing colour.
#pragma once

#include "canvas.h"

namespace tilvora::picgen {

inline constexpr int faceCount = 20;

// `face` counts from 1, as the picture names do.
void drawTileFace(Canvas& canvas, int face);
void drawTileBack(Canvas& canvas);

// The same two pictures painted into any cairo context (the icon's too), in the tile's own
// 256 x 256 units.
void paintTileFace(cairo_t* cr, int face);
void paintTileBack(cairo_t* cr);

}  // namespace tilvora::picgen
