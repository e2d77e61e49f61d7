// fonts.h -- the game font and its fallbacks from the data pack, and the eight numbered font
// slots.
#pragma once

#include <optional>
#include <string>

#include "base/log.h"
#include "platform/files.h"
#include "platform/pictures.h"

namespace tilvora {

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

// The colours every text of the screens is drawn in: as the pictures were designed, or dark
// enough (light enough on the title band) for a contrast of at least 7 : 1 against the beige
// panels and rows, the green and orange buttons and the darkened title band.
struct TextColours {
  Colour text;         // help, credits and dialog lines
  Colour highlight;    // the help text's highlighted phrases
  Colour row;          // a settings row
  Colour rowHover;     // the highlighted settings row
  Colour rowDisabled;  // the window-size row while it cannot change
  Colour caption;      // a button's caption
  Colour title;        // a panel's title ...
  Colour titleBand;    // ... on its band
};
inline constexpr TextColours DesignedText{TextGreen,  HighlightOrange, RowGreen,   RowOrange,
                                          LightGreen, CaptionWhite,    TitleWhite, TitleTeal};
inline constexpr TextColours HighContrastText{
    rgba(0, 64, 0, 255),   rgba(110, 30, 0, 255), rgba(0, 64, 0, 255), rgba(110, 30, 0, 255),
    rgba(64, 64, 64, 255), rgba(0, 0, 0, 255),    rgb(255, 255, 255),  rgb(0, 90, 84)};
[[nodiscard]] constexpr const TextColours& textColours(bool highContrast) {
  return highContrast ? HighContrastText : DesignedText;
}

// Reads the font entry and its fallbacks from the data pack into memory, hands them to the
// platform and logs the font.
// Returns "font", the name the asset report logs, when any step fails; nothing when it loaded.
[[nodiscard]] std::optional<std::string> installGameFont(Files& files, Pictures& pictures, Log& log,
                                                         const std::string& packPath);
// The eight font slots at their sizes, created in the order 1, 0, 3, 2, 4, 5, 6, 7.
void createFontSlots(Pictures& pictures);

}  // namespace tilvora
