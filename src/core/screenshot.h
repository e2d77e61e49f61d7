// screenshot.h -- the F2 screenshot: the frame grabbed, written as a 32-bit BMP under a name of
// its own.
#pragma once

#include <string>

#include "platform/platform.h"
#include "ui/game_context.h"

namespace tilvora {

// Grabs the frame just drawn and saves it into the save folder; logs "Saving screenshot:".
void takeScreenshot(Game& game);
// The 32-bit bottom-up BMP of a frame, each pixel blended over white by its alpha.
std::string screenshotBmp(const Pixels& pixels);
std::string screenshotFileName(const std::string& saveTo, const DateTime& when);

}  // namespace tilvora
