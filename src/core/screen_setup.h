// screen_setup.h -- what is made again for every opened screen (layout, level spots, pictures and
// screen builds), and the re-open after a change of mode or window size.
#pragma once

#include "assets/catalogue.h"
#include "display/layout.h"
#include "ui/game_context.h"

namespace tilvora {

// The splash picture and play background of an aspect class; a class without pictures of its own
// borrows the 16:9 ones, so every class has both.
[[nodiscard]] const char* splashPictureName(int aspectClass);
[[nodiscard]] const char* ingamePictureName(int aspectClass);
// What the picture load needs of a layout: the zoom sizes and the class's backgrounds.
[[nodiscard]] PictureLayout pictureLayoutFor(const Layout& layout);

// Opens the screen in settings.gameScreen and the current size; a failure is fatal.
void openScreenOrFail(Game& game);
// Layout (with its log line), level-select positions, pictures and screen builds, "TileSize: ".
// The progress file is read between the layout and the pictures at start-up only.
void prepareOpenedScreen(Game& game, bool readProgress);
// Closes the screen and opens it in PendingSettings' mode and size; a failure is fatal. The loop
// is entered again at the end of the frame.
void reopenGameScreen(Game& game);

}  // namespace tilvora
