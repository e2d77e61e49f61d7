#include "ui/settings_screen.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "base/product.h"
#include "i18n/language_startup.h"
#include "ui/access_screen.h"
#include "ui/panel.h"
#include "ui/screen_table.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

MenuScreen& settingsMenu(Game& game) { return game.menus.of(ScreenState::SettingsScreen); }

// The row strip's own width; every row is laid out on the settings panel in thousandths of its
// width and in parts of its picture's height.
constexpr i64 RowStripWidth = 920;
constexpr i64 PanelWidthParts = 1000;
constexpr i64 PanelHeightParts = 868;
constexpr i64 FirstRowTop = 200;
constexpr i64 RowPitch = 80;
constexpr i64 RowLeft = 30;
constexpr i64 RowTextLeft = 40;
constexpr i64 RowRight = 970;
constexpr i64 ButtonsTop = 680;

constexpr int Access = buttonNumber(SettingsControl::Access);
constexpr int Ok = buttonNumber(SettingsControl::Ok);
constexpr int Cancel = buttonNumber(SettingsControl::Cancel);

const SettingDef* rowSetting(int button) {
  if (button < 1 || button > SettingsScreenRowCount) return nullptr;
  return &settingOfRow(button);
}

bool windowed(ScreenMode mode) { return mode == ScreenMode::Windowed; }

// The screen modes in the order the row walks them, with their captions.
struct ScreenModeChoice {
  ScreenMode mode;
  const char* captionKey;
};
constexpr ScreenModeChoice ScreenModeChoices[] = {
    {ScreenMode::Fullscreen, "tSettingsFULLSCREEN"},
    {ScreenMode::Windowed, "tSettingsWINDOWED"},
    {ScreenMode::Borderless, "tSettingsBORDERLESS"},
};
constexpr std::int64_t ScreenModeCount = std::ssize(ScreenModeChoices);

// A switch's choices: off, then on.
constexpr std::int64_t switchPosition(bool on) { return on ? 1 : 0; }

// The faces of the rows that have slots of their own from slot::SettingsRows on, choice by
// choice in the order the row walks them; every other row's faces are numbered as they are made.
struct FixedFaces {
  SettingId setting;
  std::array<std::pair<SpriteId, SpriteId>, 3> choices;  // idle, hover
};
constexpr FixedFaces FixedRowFaces[] = {
    {SettingId::Music,
     {{{slot::MusicOffIdle, slot::MusicOffHover}, {slot::MusicOnIdle, slot::MusicOnHover}}}},
    {SettingId::Sounds,
     {{{slot::SoundsOffIdle, slot::SoundsOffHover}, {slot::SoundsOnIdle, slot::SoundsOnHover}}}},
    {SettingId::GameScreen,
     {{{slot::FullScreenIdle, slot::FullScreenHover},
       {slot::WindowedIdle, slot::WindowedHover},
       {slot::BorderlessIdle, slot::BorderlessHover}}}},
};

const FixedFaces* fixedFacesOf(SettingId id) {
  for (const FixedFaces& f : FixedRowFaces)
    if (f.setting == id) return &f;
  return nullptr;
}

// --- what each kind of row offers: how many choices, where the working copy stands among them
// (outside them, -1, for a hand-edited value), choosing one, and its caption ---

std::int64_t choiceCount(const Game& game, const SettingDef& def) {
  switch (def.kind) {
    case SettingKind::Text:
      return std::ssize(game.languages.list);
    case SettingKind::Switch:
      return 2;
    case SettingKind::ScreenMode:
      return ScreenModeCount;
    case SettingKind::WindowSize:
      return WindowSizeCount;
    case SettingKind::Number:
    case SettingKind::Choice:
      break;
  }
  return 0;
}

std::int64_t choicePosition(const Game& game, const SettingDef& def) {
  const std::int64_t value = def.number ? def.number(game.pending) : 0;
  switch (def.kind) {
    case SettingKind::Text:
      return game.menus.pendingLanguagePos;
    case SettingKind::Switch:
      return switchPosition(Switch::fromStored(value).on());
    case SettingKind::ScreenMode:
      for (std::int64_t i = 0; i < ScreenModeCount; ++i)
        if (ScreenModeChoices[i].mode == static_cast<ScreenMode>(value)) return i;
      return -1;
    case SettingKind::WindowSize:
    case SettingKind::Number:
    case SettingKind::Choice:
      break;
  }
  return value;
}

void choose(Game& game, const SettingDef& def, std::int64_t pos) {
  switch (def.kind) {
    case SettingKind::Text:
      game.menus.pendingLanguagePos = static_cast<int>(pos);
      game.pending.*def.text = game.languages.list[static_cast<std::size_t>(pos)].id;
      return;
    case SettingKind::ScreenMode:
      def.setNumber(game.pending, static_cast<std::int64_t>(
                                      ScreenModeChoices[static_cast<std::size_t>(pos)].mode));
      return;
    case SettingKind::Switch:
    case SettingKind::WindowSize:
    case SettingKind::Number:
    case SettingKind::Choice:
      break;
  }
  def.setNumber(game.pending, pos);
}

std::string choiceCaption(Game& game, const SettingDef& def, std::size_t pos) {
  switch (def.kind) {
    case SettingKind::Text:
      // In the capitals of the language it names.
      return game.textRules.upperCase(game.languages.list[pos].name, game.languages.list[pos].id);
    case SettingKind::Switch:
      return game.text(pos == 1 ? "tSettingsON" : "tSettingsOFF");
    case SettingKind::ScreenMode:
      return game.text(ScreenModeChoices[pos].captionKey);
    case SettingKind::WindowSize:
      return ResolutionList[pos].text;
    case SettingKind::Number:
    case SettingKind::Choice:
      break;
  }
  return std::to_string(pos);
}

// The window-size row takes the pointer and changes only in windowed mode.
bool rowTakesPointer(const Game& game, const SettingDef& def) {
  return def.kind != SettingKind::WindowSize || windowed(game.pending.gameScreen);
}

bool rowCanChange(const Game& game, const SettingDef& def) {
  return rowTakesPointer(game, def) && choiceCount(game, def) > 1;
}

}  // namespace

// Row images are drawn at the strip's own size and zoomed to the panel's scale afterwards.
void drawSettingsRow(Game& game, int slot, std::string_view labelKey, const std::string& value,
                     Colour colour) {
  Pictures& p = game.pictures;
  p.freeSprite(slot);
  p.copySprite(slot, slot::RowStrip);
  p.drawText(slot, SettingsRowFont, 0, 0, game.text(labelKey), colour, 0, TextMode::Blend);
  const Size v = p.measureText(SettingsRowFont, value);
  p.drawText(slot, SettingsRowFont, RowStripWidth - v.w, 0, value, colour, 0, TextMode::Blend);
  const Panel& panel = settingsMenu(game).panel;
  const i64 wr = panel.w * RowStripWidth / PanelWidthParts;
  p.zoomSprite(slot, wr, wr * RowStripSize.h / RowStripWidth);
}

namespace {

void drawRow(Game& game, int slot, std::string_view labelKey, const std::string& value,
             Colour colour) {
  drawSettingsRow(game, slot, labelKey, value, colour);
}

void freeRows(Pictures& pictures, std::vector<RowImages>& rows) {
  for (RowImages& r : rows) {
    for (int id : {r.idle, r.hover, r.disabled})
      if (id != 0) pictures.freeSprite(id);
    r = {};
  }
}

// A choice's images, drawn into their slots the first time the row shows it: a pack of many
// languages costs two images per language shown, not per language listed.
void drawChoice(Game& game, const SettingDef& def, std::size_t pos) {
  RowImages& row = game.menus.facesOf(def.id)[pos];
  if (row.drawn) return;
  const std::string value = choiceCaption(game, def, pos);
  const TextColours& colours = game.textColours();
  drawRow(game, row.idle, def.captionKey, value, colours.row);
  drawRow(game, row.hover, def.captionKey, value, colours.rowHover);
  if (row.disabled != 0) drawRow(game, row.disabled, def.captionKey, value, colours.rowDisabled);
  row.drawn = true;
}

// Each row's faces, one set per choice. The rows with slots of their own come first, in the
// order of their slots; then each row whose choices are a fixed list takes its slots as it is
// made, all its idle faces, then the hover ones (then the greyed ones of the window sizes); the
// language row, whose list follows the pack, takes its slots last and draws a language's faces
// only when it is shown.
void makeRowImages(Game& game) {
  struct Fixed {
    const SettingDef* def;
    std::size_t pos;
    SpriteId idle, hover;
  };
  std::vector<Fixed> fixed;
  for (const FixedFaces& f : FixedRowFaces) {
    const SettingDef& def = settingDef(f.setting);
    for (std::size_t pos = 0; pos < static_cast<std::size_t>(choiceCount(game, def)); ++pos)
      fixed.push_back({&def, pos, f.choices[pos].first, f.choices[pos].second});
  }
  std::sort(fixed.begin(), fixed.end(),
            [](const Fixed& a, const Fixed& b) { return a.idle < b.idle; });
  for (const Fixed& f : fixed) {
    std::vector<RowImages>& faces = game.menus.facesOf(f.def->id);
    faces.resize(std::max(faces.size(), f.pos + 1));
    faces[f.pos] = {f.idle, f.hover, 0, false};
    drawChoice(game, *f.def, f.pos);
  }

  auto takeAll = [&game](std::vector<RowImages>& faces, int RowImages::*which) {
    for (RowImages& r : faces) r.*which = game.sprites.take();
  };
  for (bool languages : {false, true}) {
    for (int row = 1; row <= SettingsScreenRowCount; ++row) {
      const SettingDef& def = settingOfRow(row);
      if (fixedFacesOf(def.id) || (def.kind == SettingKind::Text) != languages) continue;
      std::vector<RowImages>& faces = game.menus.facesOf(def.id);
      freeRows(game.pictures, faces);
      faces.assign(static_cast<std::size_t>(choiceCount(game, def)), RowImages{0, 0, 0, false});
      takeAll(faces, &RowImages::idle);
      takeAll(faces, &RowImages::hover);
      if (def.kind == SettingKind::WindowSize) takeAll(faces, &RowImages::disabled);
      // The first language's images stand in the screen's record until the screen is opened.
      for (std::size_t pos = 0; pos < faces.size(); ++pos)
        if (!languages || pos == 0) drawChoice(game, def, pos);
    }
  }
}

// The faces of a row's current choice; nothing for a hand-edited value outside the choices.
const RowImages* currentFaces(Game& game, const SettingDef& def) {
  const auto& faces = game.menus.facesOf(def.id);
  const std::int64_t pos = choicePosition(game, def);
  if (pos < 0 || pos >= std::ssize(faces)) return nullptr;
  drawChoice(game, def, static_cast<std::size_t>(pos));
  return &faces[static_cast<std::size_t>(pos)];
}

const char* onOff(Switch value) { return value.on() ? "ON" : "OFF"; }

void applySettings(Game& game) {
  Settings& s = game.settings;
  const Settings& pending = game.pending;

  // Any value but 0 counts as on, as it does for the M key and at start-up.
  if (s.music.on() && !pending.music.on()) {
    if (game.audio.trackPlaying(MenuMusic)) game.audio.stopTrack(MenuMusic);
    if (game.audio.trackPlaying(game.play.musicSlot)) game.audio.stopTrack(game.play.musicSlot);
    s.music = SwitchedOff;
    game.log.line("Music:", "OFF");
  } else if (!s.music.on() && pending.music.on()) {
    game.audio.startTrack(MenuMusic);
    s.music = SwitchedOn;
    game.log.line("Music:", "ON");
  }

  s.sounds = Switch{pending.sounds.on()};
  game.log.line("Sounds:", onOff(s.sounds));

  // A row that nothing here applies in its own way takes the working copy's value as it is.
  constexpr SettingId AppliedHere[] = {SettingId::Language, SettingId::Music, SettingId::Sounds,
                                       SettingId::GameScreen, SettingId::Resolution};
  for (int row = 1; row <= SettingsScreenRowCount; ++row) {
    const SettingDef& def = settingOfRow(row);
    if (std::find(std::begin(AppliedHere), std::end(AppliedHere), def.id) != std::end(AppliedHere))
      continue;
    if (def.kind == SettingKind::Text)
      s.*def.text = pending.*def.text;
    else
      def.setNumber(s, def.number(pending));
  }
  // The accessibility page's: read where they are used, the contrast by every screen's texts.
  const bool contrastChanged = s.highContrast != pending.highContrast;
  applyAccessSettings(game);

  const bool reopen = pending.gameScreen != s.gameScreen ||
                      (windowed(s.gameScreen) && windowed(pending.gameScreen) &&
                       pending.resolution != s.resolution);
  game.screen.skipNextIconify = reopen;

  // A re-open builds every screen anyway; otherwise the new texts need the screens built again.
  const bool newTexts = switchLanguage(game.files, game.languages, game.log, game.settings.language,
                                       game.paths.packDir() + LanguagePackName, pending.language);
  if ((newTexts || contrastChanged) && !reopen) rebuildForLanguage(game);

  if (!reopen) {
    settingsMenu(game).buttons.hovered = 0;
    enterMainMenu(game);
    return;
  }
  // The re-open takes the mode and size from the working copy and builds every screen again;
  // the loop then enters the slide with the pointer at the centre.
  settingsMenu(game).buttons.hovered = 0;
  game.reopenScreen();
}

}  // namespace

RowPage layRowPage(Game& game, SpriteId panelSlot, std::string_view titleKey, MenuScreen& menu) {
  const Menus& m = game.menus;
  const Size loaded = makeTitledPanel(game, panelSlot, slot::SettingsPicture, titleKey);
  const Size shown = zoomPanel(game, panelSlot, loaded);
  const i64 wp = shown.w;
  const i64 hp = shown.h;
  menu.panel = {m.menuCentreX - wp / 2, m.menuCentreY - hp / 2, wp, hp};
  const i64 wr = wp * RowStripWidth / PanelWidthParts;
  return {menu.panel, wr * RowStripSize.h / RowStripWidth};
}

void RowPage::placeRow(Button& b, int row) const {
  b.x = panel.x + panel.w * RowTextLeft / PanelWidthParts;
  b.y = b.top = panel.y + panel.h * (FirstRowTop + RowPitch * (row - 1)) / PanelHeightParts;
  b.left = panel.x + panel.w * RowLeft / PanelWidthParts;
  b.right = panel.x + panel.w * RowRight / PanelWidthParts;
  b.bottom = b.top + rowHeight;
}

i64 RowPage::buttonsTop() const { return panel.y + panel.h * ButtonsTop / PanelHeightParts; }

void buildSettingsScreen(Game& game) {
  Menus& m = game.menus;
  MenuScreen& menu = settingsMenu(game);
  const RowPage page = layRowPage(game, slot::SettingsPanel, "tSettingsTITLE", menu);
  const i64 px = page.panel.x;
  const i64 wp = page.panel.w;

  makeRowImages(game);
  makeButtonFace(game, slot::SettingsOkIdle, slot::ButtonIdleBase, "tSettingsOK");
  makeButtonFace(game, slot::SettingsOkHover, slot::ButtonHoverBase, "tSettingsOK");
  makeButtonFace(game, slot::SettingsCancelIdle, slot::ButtonIdleBase, "tSettingsCANCEL");
  makeButtonFace(game, slot::SettingsCancelHover, slot::ButtonHoverBase, "tSettingsCANCEL");
  const TextColours& colours = game.textColours();
  drawRow(game, slot::AccessEntryIdle, "tSettingsACCESS", "", colours.row);
  drawRow(game, slot::AccessEntryHover, "tSettingsACCESS", "", colours.rowHover);

  ButtonScreen& screen = menu.buttons;
  screen.buttons.assign(static_cast<std::size_t>(Cancel) + 1, Button{});
  for (int row = 1; row <= SettingsScreenRowCount; ++row) {
    Button& b = screen[row];
    page.placeRow(b, row);
    const auto& faces = m.facesOf(settingOfRow(row).id);
    b.sprite = faces.empty() ? 0 : faces.front().idle;
  }
  // The accessibility page's row, one pitch below the last setting.
  Button& access = screen[Access];
  page.placeRow(access, SettingsScreenRowCount + 1);
  access.sprite = slot::AccessEntryIdle;

  const i64 margin = m.buttonWidth * 40 / 797;
  const i64 buttonsY = page.buttonsTop();
  placeButton(screen, Ok, px + margin, buttonsY, game.menus, slot::SettingsOkIdle,
              slot::SettingsOkHover);
  placeButton(screen, Cancel, px + wp - m.buttonWidth - margin, buttonsY, game.menus,
              slot::SettingsCancelIdle, slot::SettingsCancelHover);
  screen.hovered = 0;
}

namespace {

// The working copy from the current settings, and the language row on the current language.
void fillPendingSettings(Game& game) {
  Menus& m = game.menus;
  const auto& list = game.languages.list;
  m.pendingLanguagePos = list.empty() ? 0 : static_cast<int>(list.size()) - 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == game.settings.language) {
      m.pendingLanguagePos = static_cast<int>(i);
      break;
    }
  }
  game.pending = game.settings;
  // A hand-edited file may hold other numbers than 0 and 1; the rows can only show on and off.
  for (const SettingDef& def : SettingsTable)
    if (def.screenRow > 0 && def.kind == SettingKind::Switch)
      def.setNumber(game.pending, Switch::fromStored(def.number(game.pending)).on() ? 1 : 0);
}

// One step along a row's choices, forwards (a click) or backwards, round the ends; a value
// outside the choices steps to the first forwards and to the last backwards. A row with nothing
// to choose from stays as it is, faces and all.
void stepRow(Game& game, int row, std::int64_t by) {
  const SettingDef* def = rowSetting(row);
  if (!def) return;
  const std::int64_t count = choiceCount(game, *def);
  if (count <= 0) return;
  const std::int64_t pos = choicePosition(game, *def);
  if (pos < 0 || pos >= count)
    choose(game, *def, by > 0 ? 0 : count - 1);
  else
    choose(game, *def, (pos + by + count) % count);
  setSettingsFaces(game, row);
}

void switchScreenMode(Game& game) {
  game.pending.gameScreen = game.settings.gameScreen == ScreenMode::Fullscreen
                                ? ScreenMode::Windowed
                                : ScreenMode::Fullscreen;
  applySettings(game);
}

}  // namespace

void openSettings(Game& game) {
  fillPendingSettings(game);
  enterScreen(game, ScreenState::SettingsScreen);
}

void setSettingsFaces(Game& game, int index) {
  ButtonScreen& screen = settingsMenu(game).buttons;
  if (screen.count() < Cancel) return;  // not built yet
  for (int row = 1; row <= SettingsScreenRowCount; ++row) {
    const SettingDef& def = settingOfRow(row);
    const RowImages* faces = currentFaces(game, def);
    if (!faces) continue;
    screen[row].sprite = index == row ? faces->hover : faces->idle;
    if (!rowTakesPointer(game, def) && faces->disabled != 0) screen[row].sprite = faces->disabled;
  }
  screen[Access].sprite = index == Access ? slot::AccessEntryHover : slot::AccessEntryIdle;
  screen[Ok].sprite = index == Ok ? slot::SettingsOkHover : slot::SettingsOkIdle;
  screen[Cancel].sprite = index == Cancel ? slot::SettingsCancelHover : slot::SettingsCancelIdle;
}

void resetSettingsHover(Game& game, const ScreenRow&) {
  settingsMenu(game).buttons.hovered = 0;
  setSettingsFaces(game, 0);
}

void settingsHover(Game& game, Point at) {
  ButtonScreen& screen = settingsMenu(game).buttons;
  int i = 1;
  while (i <= screen.count() && !hit(screen[i], at.x, at.y)) ++i;
  const SettingDef* row = rowSetting(i);
  const bool enabled = i <= screen.count() && (!row || rowTakesPointer(game, *row));
  if (enabled) {
    if (screen.hovered != i) {
      screen.hovered = i;
      setSettingsFaces(game, i);
    }
  } else if (screen.hovered != 0) {
    screen.hovered = 0;
    setSettingsFaces(game, 0);
  }
}

void settingsAction(Game& game, int button) {
  if (const SettingDef* row = rowSetting(button)) {
    if (rowTakesPointer(game, *row)) stepRow(game, button, 1);
  } else if (button == Access) {
    openAccessPage(game);
  } else if (button == Ok) {
    applySettings(game);
  } else if (button == Cancel) {
    cancelSettings(game);
  }
}

void cancelSettings(Game& game) {
  settingsMenu(game).buttons.hovered = 0;
  enterMainMenu(game);
}

void settingsFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets) {
  menuFocusTargets(game, row, targets);
  for (int r = 1; r <= SettingsScreenRowCount && r <= std::ssize(targets); ++r)
    if (!rowTakesPointer(game, settingOfRow(r)))
      targets[static_cast<std::size_t>(r - 1)].available = false;
}

bool settingsSideStep(Game& game, int index, Direction direction) {
  const int row = index + 1;
  const SettingDef* def = rowSetting(row);
  if (!def) return false;
  if (direction != Direction::Left && direction != Direction::Right) return false;
  if (!rowCanChange(game, *def)) return true;
  const Button& b = settingsMenu(game).buttons[row];
  if (direction == Direction::Right) {
    menuInput(game, {(b.left + b.right) / 2, (b.top + b.bottom) / 2}, true);
  } else {
    game.audio.playEffect(ClickEffect);
    stepRow(game, row, -1);
  }
  return true;
}

void switchScreenModeFromMenu(Game& game) {
  fillPendingSettings(game);
  switchScreenMode(game);
}

void switchScreenModeInSettings(Game& game) { switchScreenMode(game); }

void takeFullScreen(Game& game) {
  fillPendingSettings(game);
  game.pending.gameScreen = ScreenMode::Fullscreen;
  applySettings(game);
}

}  // namespace tilvora
