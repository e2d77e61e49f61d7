// menus.h -- the menu and dialog screens' records: their button arrays, the common button size,
// the menu column and the panel positions that the screen builds compute.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/button.h"

namespace tilvora {

struct Panel {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t w = 0;  // displayed size, after the zoom
  std::int64_t h = 0;
};

// The row images of one settings choice (automatic sprite slots; `disabled` only for window
// sizes). A language's slots are numbered when the screen is built, but its images are drawn
// only when the row first shows that language.
struct RowImages {
  int idle = 0;
  int hover = 0;
  int disabled = 0;
  bool drawn = true;
};

struct Menus {
  std::int64_t buttonWidth = 0;
  std::int64_t buttonHeight = 0;
  float mainPanelWidth = 0.0f;
  std::int64_t logoX = 0;
  std::int64_t logoY = 0;
  std::int64_t menuCentreX = 0;
  std::int64_t menuCentreY = 0;

  Panel mainPanel, settingsPanel, helpPanel, creditsPanel, quitPanel, inGameQuitPanel,
      inGameMenuPanel, finishedPanel, failedPanel, completedPanel;

  ButtonScreen mainMenu, help, credits, settings, quit, inGameMenu, inGameQuit, levelFinished,
      levelFailed, completed;

  // Settings rows: one element per entry of the language list, and per window size.
  std::vector<RowImages> languageRows;
  std::vector<RowImages> resolutionRows = std::vector<RowImages>(9);
  int pendingLanguagePos = 0;  // the language row 1 shows
};

}  // namespace tilvora
