// The colours every picture of the game is built from, so panels, buttons and backgrounds agree.
#pragma once

#include "canvas.h"

namespace tilvora::picgen::palette {

// The game draws its own texts on these two, so they must be matched exactly.
inline constexpr Colour panelBeige = rgb(234, 221, 199);
inline constexpr Colour titleTeal = rgb(0, 167, 157);

inline constexpr Colour textGreen = rgb(100, 176, 38);
inline constexpr Colour highlightOrange = rgb(246, 130, 52);

inline constexpr Colour deepTeal = rgb(0, 112, 106);
inline constexpr Colour darkTeal = rgb(12, 70, 72);
inline constexpr Colour sunYellow = rgb(255, 206, 72);
inline constexpr Colour sand = rgb(236, 204, 150);
inline constexpr Colour darkSand = rgb(196, 156, 98);
inline constexpr Colour skyTop = rgb(104, 182, 236);
inline constexpr Colour skyHorizon = rgb(208, 238, 250);
inline constexpr Colour leafGreen = rgb(118, 190, 72);
inline constexpr Colour inkOutline = rgb(34, 52, 58);
inline constexpr Colour cream = rgb(255, 251, 242);

// Flat colours that the opaque corner buttons sit on: the header band of the play screen and
// the open grass at the top right of the level map.
inline constexpr Colour playBand = rgb(0, 118, 111);
inline constexpr Colour mapGrass = rgb(126, 196, 86);

}  // namespace tilvora::picgen::palette
