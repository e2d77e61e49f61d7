/*
 * Builds the help and credits screens and both quit dialogs, and acts on their buttons. A panel
 * starts as a titled copy of a picture, takes any further text at the picture's loaded size, is
 * zoomed for the screen, and then gets its buttons, whose tops are scaled to the zoomed height.
 * The menu column and the common button width come from buildMainMenu, which has to run first. The
 * in-game dialog borrows the panel size and button faces of the menu's quit dialog.
 */
#include "ui/info_screens.h"

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "base/product.h"
#include "i18n/formatted_text.h"
#include "ui/panel.h"
#include "ui/screen_table.h"

namespace tilvora {

namespace {

// The legal notice is the same in every language.
constexpr const char* LegalNotice = "\xC2\xA9 2026 brackwyn game studio";

// Centres a displayed size on the menu column. Halves round down: with the centre at 480, a panel
// 401 wide starts at 480 - 200 = 280.
Panel onMenuColumn(const Menus& m, Size shown) {
  return {m.menuCentreX - shown.w / 2, m.menuCentreY - shown.h / 2, shown.w, shown.h};
}

// The heights of credits.png and quit.png as drawn, which the buttons' tops are measured on.
constexpr i64 CreditsPictureHeight = 1030;
constexpr i64 QuitPictureHeight = 585;
constexpr i64 BackButtonTop = 860;

// Help and credits share the picture and the place of their single BACK button.
template <ButtonName Name>
void placeBackButton(Game& game, ButtonScreen& screen, const Panel& panel, Name back, int idle,
                     int hover) {
  // Throws away the buttons of an earlier build and leaves one blank element; the button numbers
  // start at 1.
  screen.buttons.assign(1, Button{});
  const i64 x = game.layout.area.w / 4 - game.menus.buttonWidth / 2;
  // Multiplies before dividing, as 860 / 1030 alone would be 0 in whole numbers. A panel 515 high
  // gets its button 515 * 860 / 1030 = 430 below its top.
  placeButton(screen, buttonNumber(back), x,
              panel.y + panel.h * BackButtonTop / CreditsPictureHeight, game.menus, idle, hover);
  screen.hovered = NoButton;
}

using QuitEntry = PanelEntry<QuitButton>;

constexpr QuitEntry QuitEntries[] = {
    {QuitButton::Yes, "tQuitYES", slot::QuitYesIdle, slot::QuitYesHover, 200},
    {QuitButton::No, "tQuitNO", slot::QuitNoIdle, slot::QuitNoHover, 380},
};
static_assert(numberedInOrder(QuitEntries));

// Takes x from the panel's own middle, so the same code serves the dialog on the menu column and
// the one in the middle of the screen. On a panel 292 high, YES stands 292 * 200 / 585 = 99 below
// the top and NO 292 * 380 / 585 = 189.
void placeQuitButtons(const Menus& menus, ButtonScreen& screen, const Panel& panel) {
  screen.buttons.assign(1, Button{});
  const i64 x = panel.x + panel.w / 2 - menus.buttonWidth / 2;
  for (const QuitEntry& e : QuitEntries)
    placeButton(screen, buttonNumber(e.name), x, panel.y + panel.h * e.top / QuitPictureHeight,
                menus, e.idle, e.hover);
  screen.hovered = NoButton;
}

}  // namespace

void buildHelp(Game& game) {
  const Size loaded = makeTitledPanel(game, slot::HelpPanel, slot::CreditsPicture, "tHelpTITLE");
  const TextColours& colours = game.textColours();
  // Must come before zoomPanel: the place and size of the text are in pixels of the loaded
  // picture, and the zoom then scales text and picture together.
  drawFormattedText(game.pictures, slot::HelpPanel, HelpFont, 40, 180, 840, 48,
                    game.text("tHelpTEXT") + " n{1} " + game.text("tHelpACCESS"), colours.text,
                    colours.highlight, PanelBeige, TextMode::Opaque,
                    [&game](const std::string& words) {
                      return game.textRules.lineBreaks(words, game.settings.language);
                    });
  const Panel panel = onMenuColumn(game.menus, zoomPanel(game, slot::HelpPanel, loaded));
  MenuScreen& menu = game.menus.of(ScreenState::Help);
  menu.panel = panel;
  makeButtonFace(game, slot::HelpBackIdle, slot::ButtonIdleBase, "tHelpBACK");
  makeButtonFace(game, slot::HelpBackHover, slot::ButtonHoverBase, "tHelpBACK");
  placeBackButton(game, menu.buttons, panel, HelpButton::Back, slot::HelpBackIdle,
                  slot::HelpBackHover);
}

void buildCredits(Game& game) {
  const Size loaded =
      makeTitledPanel(game, slot::CreditsPanel, slot::CreditsPicture, "tCreditsTITLE");
  const std::string title = std::string(ProductName) + " " + ProductVersion;
  // The tops are in pixels of the loaded picture. A line added at the end also has to finish above
  // BACK, which stands at 860 on the same scale.
  const std::pair<i64, std::string> lines[] = {
      {165, title},
      {215, game.text("tCreditsCODEDESIGN")},
      {255, "Orin Talvek"},
      {310, LegalNotice},
      {350, "brackwyn game studio"},
      {390, "Varnholt Interactive Ltd."},
      {430, StudioWebAddress},
      {485, game.text("tCreditsGFX")},
      {525, "Pixmoor"},
      {580, game.text("tCreditsMUSIC")},
      {620, "Tonvale"},
      {675, game.text("tCreditsSFX")},
      {715, "Sondrel Audio"},
      {770, game.text("tCreditsFONT")},
      {810, "Titan One – Rodrigo Fuenzalida"},
  };
  for (const auto& [top, text] : lines)
    drawCentredLine(game.pictures, slot::CreditsPanel, loaded.w, top, CreditsFont,
                    game.textColours().text, text);
  const Panel panel = onMenuColumn(game.menus, zoomPanel(game, slot::CreditsPanel, loaded));
  MenuScreen& menu = game.menus.of(ScreenState::Credits);
  menu.panel = panel;
  makeButtonFace(game, slot::CreditsBackIdle, slot::ButtonIdleBase, "tCreditsBACK");
  makeButtonFace(game, slot::CreditsBackHover, slot::ButtonHoverBase, "tCreditsBACK");
  placeBackButton(game, menu.buttons, panel, CreditsButton::Back, slot::CreditsBackIdle,
                  slot::CreditsBackHover);
}

void buildQuitDialog(Game& game) {
  MenuScreen& menu = game.menus.of(ScreenState::QuitDialog);
  const Size loaded = makeTitledPanel(game, slot::QuitPanel, slot::QuitPicture, "tQuitTITLE");
  menu.panel = onMenuColumn(game.menus, zoomPanel(game, slot::QuitPanel, loaded));
  // The in-game dialog places its buttons with these same slots, so a change to a face shows in
  // both dialogs.
  for (const QuitEntry& e : QuitEntries) {
    makeButtonFace(game, e.idle, slot::ButtonIdleBase, e.caption);
    makeButtonFace(game, e.hover, slot::ButtonHoverBase, e.caption);
  }
  placeQuitButtons(game.menus, menu.buttons, menu.panel);
}

// Makes no picture or face of its own. Run before buildQuitDialog, it would take over an empty
// panel on the first opening, or the size of the previous opening later.
void buildInGameQuit(Game& game) {
  const Panel& onColumn = game.menus.of(ScreenState::QuitDialog).panel;
  MenuScreen& menu = game.menus.of(ScreenState::InGameQuit);
  menu.panel = {game.layout.area.w / 2 - onColumn.w / 2, game.layout.area.h / 2 - onColumn.h / 2,
                onColumn.w, onColumn.h};
  placeQuitButtons(game.menus, menu.buttons, menu.panel);
}

// The button number is ignored, since both screens have BACK alone.
void infoBackAction(Game& game, int) { enterMainMenu(game); }

// YES only raises a flag and leaves the screen as it is. A number that is neither button does
// nothing.
void quitDialogAction(Game& game, int button) {
  if (isButton(button, QuitButton::Yes))
    game.screen.quitRequested = true;
  else if (isButton(button, QuitButton::No))
    enterMainMenu(game);
}

}  // namespace tilvora
