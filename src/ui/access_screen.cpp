/*
 * Runs the accessibility page: one row for each setting with an accessRow, stepping through that
 * setting's listed choices, and a Back button. A step changes game.pending, the working copy, and
 * applyAccessSettings later copies the rows' values into game.settings. Each value a row can show
 * has a cached pair of images, drawn when first shown and marked stale by a rebuild, so
 * buildAccessScreen must run before the rows can show anything. News of the desktop's contrast and
 * motion arrives through followDesktop, which updates the settings in use and the working copy
 * while they follow it.
 */
#include "ui/access_screen.h"

#include <algorithm>
#include <string>

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "ui/panel.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/settings_screen.h"

namespace tilvora {

namespace {

MenuScreen& accessMenu(Game& game) { return game.menus.of(ScreenState::AccessibilityScreen); }

// Also the highest index in the button list, which is sized Back + 1; the rows take 1 to
// AccessRowCount.
constexpr int Back = buttonNumber(AccessControl::Back);

// The range check matters: settingOfAccessRow answers an unknown row with the table's first
// setting, Language, which has no choices to step through.
const SettingDef* rowSetting(int button) {
  if (button < 1 || button > AccessRowCount) return nullptr;
  return &settingOfAccessRow(button);
}

// Contrast and motion follow the desktop while FollowDesktop is on; their rows then say so.
bool followsDesktop(SettingId id) {
  return id == SettingId::HighContrast || id == SettingId::ReducedMotion;
}

// Contrast and motion have four faces: off, on, then off and on again as followed from the
// desktop.
std::size_t choiceCount(const SettingDef& def) {
  return def.choices.size() + (followsDesktop(def.id) ? def.choices.size() : 0);
}

// Where the working copy stands among the row's faces: its value's place in the list, after the
// list while the row follows the desktop.
std::size_t facePosition(const Game& game, const SettingDef& def) {
  // A value outside the list shows the first face. High contrast on is face 1, or 2 + 1 = 3 while
  // the row follows the desktop.
  const std::int64_t value = def.number(game.pending);
  const auto at = std::find(def.choices.begin(), def.choices.end(), value);
  const std::size_t pos =
      at == def.choices.end() ? 0 : static_cast<std::size_t>(at - def.choices.begin());
  const bool following = followsDesktop(def.id) && game.pending.followDesktop.on();
  return following ? def.choices.size() + pos : pos;
}

std::string percent(Game& game, std::int64_t value) {
  // The first capital N in the translated text is the placeholder, so "N %" with 150 gives "150
  // %". A text without one gets the number in front.
  std::string text = game.text("tAccessPERCENT");
  const std::size_t n = text.find('N');
  if (n == std::string::npos) return std::to_string(value) + text;
  return text.replace(n, 1, std::to_string(value));
}

std::string caption(Game& game, const SettingDef& def, std::size_t face) {
  // Undoes facePosition: face 3 of the contrast row is past its two choices, so it follows the
  // desktop, and 3 % 2 = 1 picks the value on.
  const bool following = face >= def.choices.size();
  const std::int64_t value = def.choices[face % def.choices.size()];
  switch (def.id) {
    case SettingId::TimeLimit:
      return value == NoTimeLimit ? game.text("tAccessNOLIMIT") : percent(game, value);
    case SettingId::PointerSize:
      return percent(game, value);
    case SettingId::EffectsVolume:
      return value == EffectsFollowMusic ? game.text("tAccessASMUSIC") : percent(game, value);
    default:
      break;
  }
  if (following) return game.text(value != 0 ? "tAccessAUTOON" : "tAccessAUTOOFF");
  return game.text(value != 0 ? "tSettingsON" : "tSettingsOFF");
}

// A face's two images, drawn the first time the row shows it.
const RowImages& faceOf(Game& game, const SettingDef& def, std::size_t face) {
  // The face must be below choiceCount, the size buildAccessScreen gave this list; there is no
  // bounds check.
  RowImages& images = game.menus.accessFacesOf(def.id)[face];
  if (!images.drawn) {
    const std::string value = caption(game, def, face);
    const TextColours& colours = game.textColours();
    drawSettingsRow(game, images.idle, def.captionKey, value, colours.row);
    drawSettingsRow(game, images.hover, def.captionKey, value, colours.rowHover);
    images.drawn = true;
  }
  return images;
}

// Every row's button shows the faces of its working value.
void showValues(Game& game) {
  ButtonScreen& screen = accessMenu(game).buttons;
  // followDesktop and the hover reset can come here before a build, when there are no row buttons
  // or faces to index.
  if (screen.count() < Back) return;  // not built yet
  for (int row = 1; row <= AccessRowCount; ++row) {
    const SettingDef& def = settingOfAccessRow(row);
    const RowImages& images = faceOf(game, def, facePosition(game, def));
    screen[row].idleFace = images.idle;
    screen[row].hoverFace = images.hover;
  }
  setFaces(screen, screen.hovered);
}

// A part the desktop says nothing about is an empty optional and leaves its setting alone.
void takeDesktopLook(Settings& settings, const DesktopLook& look) {
  if (look.highContrast) settings.highContrast = Switch{*look.highContrast};
  if (look.reducedMotion) settings.reducedMotion = Switch{*look.reducedMotion};
}

// One step along a row's values, round the ends. A value chosen by hand for contrast or motion
// stops both following the desktop; following it again takes the desktop's values.
void stepRow(Game& game, int row, std::int64_t by) {
  const SettingDef* def = rowSetting(row);
  if (!def) return;
  Settings& pending = game.pending;
  const auto count = static_cast<std::int64_t>(def->choices.size());
  const std::int64_t value = def->number(pending);
  const auto at = std::find(def->choices.begin(), def->choices.end(), value);
  const std::int64_t pos = at == def->choices.end() ? -1 : at - def->choices.begin();
  // Adding count keeps the remainder from going negative: one step left from the first of four
  // time limits gives (0 - 1 + 4) % 4 = 3, the last. From an unlisted value, a step right starts
  // at the first choice and a step left at the last.
  const std::int64_t next = pos < 0 ? (by > 0 ? 0 : count - 1) : (pos + by + count) % count;
  def->setNumber(pending, def->choices[static_cast<std::size_t>(next)]);
  // Both rows share this one switch, so changing contrast by hand also freezes motion at its
  // present value.
  if (followsDesktop(def->id)) pending.followDesktop = SwitchedOff;
  if (def->id == SettingId::FollowDesktop && pending.followDesktop.on())
    takeDesktopLook(pending, game.desktopLook);
  showValues(game);
}

}  // namespace

void buildAccessScreen(Game& game) {
  Menus& m = game.menus;
  MenuScreen& menu = accessMenu(game);
  // Laid out as the settings screen is, row for row.
  const RowPage page = layRowPage(game, slot::AccessPanel, "tAccessTITLE", menu);

  ButtonScreen& screen = menu.buttons;
  screen.buttons.assign(static_cast<std::size_t>(Back) + 1, Button{});
  for (int row = 1; row <= AccessRowCount; ++row) {
    const SettingDef& def = settingOfAccessRow(row);
    // The slots are numbered once; a build draws the faces anew as they are shown.
    std::vector<RowImages>& faces = m.accessFacesOf(def.id);
    // Sprite slots are taken only when the list has the wrong size, so a later build reuses them
    // instead of taking more.
    if (faces.size() != choiceCount(def)) {
      faces.assign(choiceCount(def), RowImages{});
      for (RowImages& f : faces) {
        f.idle = game.sprites.take();
        f.hover = game.sprites.take();
      }
    }
    // Texts and colours may differ since the last build, so old drawings must not be shown again.
    for (RowImages& f : faces) f.drawn = false;
    page.placeRow(screen[row], row);
  }
  makeButtonFace(game, slot::AccessBackIdle, slot::ButtonIdleBase, "tAccessBACK");
  makeButtonFace(game, slot::AccessBackHover, slot::ButtonHoverBase, "tAccessBACK");
  placeButton(screen, Back, page.panel.x + page.panel.w / 2 - m.buttonWidth / 2, page.buttonsTop(),
              game.menus, slot::AccessBackIdle, slot::AccessBackHover);
  // Cleared before showValues, which passes the hovered button on to setFaces.
  screen.hovered = NoButton;
  showValues(game);
}

void openAccessPage(Game& game) { enterScreen(game, ScreenState::AccessibilityScreen); }

void resetAccessHover(Game& game, const ScreenRow&) {
  accessMenu(game).buttons.hovered = NoButton;
  showValues(game);
}

void accessAction(Game& game, int button) {
  // A press only steps forward; wrapping round the end keeps every choice within reach.
  if (rowSetting(button))
    stepRow(game, button, 1);
  else if (button == Back)
    leaveAccessPage(game);
}

void leaveAccessPage(Game& game) {
  // Nothing is applied or undone here: game.pending keeps its changes on the way back to the
  // settings screen.
  accessMenu(game).buttons.hovered = NoButton;
  enterScreen(game, ScreenState::SettingsScreen);
}

bool accessSideStep(Game& game, int index, Direction direction) {
  // The index counts from 0 and rows from 1. False means the key was not used here, as for Back or
  // for up and down.
  const int row = index + 1;
  if (!rowSetting(row)) return false;
  if (direction != Direction::Left && direction != Direction::Right) return false;
  game.audio.playEffect(ClickEffect);
  stepRow(game, row, direction == Direction::Right ? 1 : -1);
  return true;
}

void applyAccessSettings(Game& game) {
  Settings& s = game.settings;
  // Remembered before the loop overwrites it, so the volume is applied again only if the effects
  // volume really changed.
  const std::int64_t effects = s.effectsVolume;
  for (int row = 1; row <= AccessRowCount; ++row) {
    const SettingDef& def = settingOfAccessRow(row);
    def.setNumber(s, def.number(game.pending));
  }
  if (s.effectsVolume != effects) game.audio.applyVolume();
}

void followDesktop(Game& game, const DesktopLook& look) {
  // Kept even when the settings do not follow the desktop, because stepRow reads it when the
  // player turns following on.
  game.desktopLook = look;
  auto said = [](const std::optional<bool>& part, const char* on, const char* off) {
    return part ? (*part ? on : off) : "unsaid";
  };
  game.log.line("Desktop settings:", std::string("contrast ") +
                                         said(look.highContrast, "high", "normal") + ", motion " +
                                         said(look.reducedMotion, "reduced", "full"));
  if (!game.settings.followDesktop.on()) return;
  const bool contrast = game.settings.highContrast.on();
  takeDesktopLook(game.settings, look);
  // The working copy has its own switch: a contrast just chosen by hand there, not yet applied, is
  // not overwritten.
  if (game.pending.followDesktop.on()) takeDesktopLook(game.pending, look);
  // Only a real change of contrast pays for a rebuild; a change of motion alone does not.
  if (game.settings.highContrast.on() != contrast) rebuildForLanguage(game);
  // The screens of the settings show what they now hold.
  if (game.screen.state == ScreenState::AccessibilityScreen) showValues(game);
  if (game.screen.state == ScreenState::SettingsScreen)
    setSettingsFaces(game, game.menus.of(ScreenState::SettingsScreen).buttons.hovered);
}

}  // namespace tilvora
