// fatal.cpp -- the fatal reports: logged, shown in a box, and the end without saving.
#include "core/fatal.h"

#include <new>

#include "base/product.h"

namespace tilvora {

namespace {

std::string boxTitle(TextTable& texts) {
  return std::string(ProductName) + "::" + texts.text("tErrorERROR");
}

[[noreturn]] void reportAndEnd(Game& game, const std::string& message) {
  // Nothing is saved after a fatal report, not even when the display goes away meanwhile.
  game.video.onDisplayLost({});
  game.host.showMessageBox(boxTitle(game.languages.texts), message);
  endProgram(game);
  throw FatalExit();
}

}  // namespace

void assetFailed(Game& game, std::string_view name) {
  game.log.asset(name, false);
  // The message box must not hide behind a full-screen display: close the screen first.
  if (game.video.screenOpen()) game.video.closeScreen();
  reportAndEnd(game, game.text("tErrorASSET"));
}

void subsystemFailed(Game& game, std::string_view suffix) {
  reportAndEnd(game, game.text("tErrorSUBSYSTEM") + std::string(suffix));
}

void screenFailed(Game& game) {
  if (game.video.screenOpen()) game.video.closeScreen();
  reportAndEnd(game, game.text("tErrorSCREEN"));
}

void memoryFailed(Game& game) {
  game.log.line("Memory:", "FAILED");
  if (game.video.screenOpen()) game.video.closeScreen();
  reportAndEnd(game, game.text("tErrorSUBSYSTEM") + "  : Memory");
}

// Turns running out of memory inside part into the fatal report; other exceptions, FatalExit among
// them, pass through.
void guardMemory(Game& game, const std::function<void()>& part) {
  try {
    part();
  } catch (const std::bad_alloc&) {
    memoryFailed(game);
  }
}

void endProgram(Game& game) {
  game.session.shutdown();
  game.log.close();
}

}  // namespace tilvora
