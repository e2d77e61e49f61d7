#include "ui/settings_screen.h"

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "base/product.h"
#include "i18n/language_startup.h"
#include "ui/panel.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/text_case.h"

namespace tilvora {

namespace {

constexpr i64 RowStripWidth = 920;

enum Control : int {
  LanguageRow = 1,
  MusicRow,
  SoundsRow,
  ScreenModeRow,
  ResolutionRow,
  Ok,
  Cancel
};

// Row images are drawn at the strip's own size and zoomed to the panel's scale afterwards.
void drawRow(Game& game, int slot, std::string_view labelKey, const std::string& value,
             Colour colour) {
  Platform& p = game.platform;
  p.freeSprite(slot);
  p.copySprite(slot, slot::RowStrip);
  p.drawText(slot, SettingsRowFont, 0, 0, game.text(labelKey), colour, 0, TextMode::Blend);
  const Size v = p.measureText(SettingsRowFont, value);
  p.drawText(slot, SettingsRowFont, RowStripWidth - v.w, 0, value, colour, 0, TextMode::Blend);
  const Panel& panel = game.menus.settingsPanel;
  const i64 wr = panel.w * 920 / 1000;
  p.zoomSprite(slot, wr, wr * 60 / 920);
}

int newRow(Game& game, std::string_view labelKey, const std::string& value, Colour colour) {
  const int id = game.sprites.take();
  drawRow(game, id, labelKey, value, colour);
  return id;
}

void freeRows(Game& game, std::vector<RowImages>& rows) {
  for (RowImages& r : rows) {
    for (int id : {r.idle, r.hover, r.disabled})
      if (id != 0) game.platform.freeSprite(id);
    r = {};
  }
}

// A language's two row images, drawn into their slots the first time the row shows it: a pack
// of many languages costs two images per language shown, not per language listed.
void drawLanguageRow(Game& game, std::size_t pos) {
  RowImages& row = game.menus.languageRows[pos];
  if (row.drawn) return;
  const std::string value = upperCaseName(game.languages.list[pos].name);
  drawRow(game, row.idle, "tSettingsLANGUAGE", value, RowGreen);
  drawRow(game, row.hover, "tSettingsLANGUAGE", value, RowOrange);
  row.drawn = true;
}

void makeRowImages(Game& game) {
  Menus& m = game.menus;
  // Fixed slots from SettingsRows on: music, sound effects, screen mode; each value idle then
  // hover.
  struct FixedRow {
    const char* label;
    const char* value;
  };
  const FixedRow fixed[] = {{"tSettingsMUSIC", "tSettingsON"},
                            {"tSettingsMUSIC", "tSettingsOFF"},
                            {"tSettingsSOUNDFX", "tSettingsON"},
                            {"tSettingsSOUNDFX", "tSettingsOFF"},
                            {"tSettingsSCREENMODE", "tSettingsWINDOWED"},
                            {"tSettingsSCREENMODE", "tSettingsFULLSCREEN"},
                            {"tSettingsSCREENMODE", "tSettingsBORDERLESS"}};
  SpriteId rowSlot = slot::SettingsRows;
  for (const FixedRow& row : fixed) {
    const std::string value = game.text(row.value);
    drawRow(game, rowSlot++, row.label, value, RowGreen);
    drawRow(game, rowSlot++, row.label, value, RowOrange);
  }

  freeRows(game, m.resolutionRows);
  m.resolutionRows.assign(ResolutionList.size(), RowImages{});
  for (std::size_t i = 0; i < ResolutionList.size(); ++i)
    m.resolutionRows[i].idle =
        newRow(game, "tSettingsRESOLUTION", ResolutionList[i].text, RowGreen);
  for (std::size_t i = 0; i < ResolutionList.size(); ++i)
    m.resolutionRows[i].hover =
        newRow(game, "tSettingsRESOLUTION", ResolutionList[i].text, RowOrange);
  for (std::size_t i = 0; i < ResolutionList.size(); ++i)
    m.resolutionRows[i].disabled =
        newRow(game, "tSettingsRESOLUTION", ResolutionList[i].text, LightGreen);

  // Every language's slots in the order the images were always made (idle ones, then hover
  // ones), so that slot numbers stay as they were; the images follow when the row shows them.
  freeRows(game, m.languageRows);
  m.languageRows.clear();
  const auto& list = game.languages.list;
  for (std::size_t i = 0; i < list.size(); ++i)
    m.languageRows.push_back({game.sprites.take(), 0, 0, false});
  for (RowImages& row : m.languageRows) row.hover = game.sprites.take();
  // The first language's images stand in the screen's record until the screen is opened.
  if (!list.empty()) drawLanguageRow(game, 0);
}

// Rows stay put in a hand-edited settings file's odd values: only the entries that exist count.
const RowImages* resolutionRow(const Game& game, std::int64_t index) {
  const auto& rows = game.menus.resolutionRows;
  if (index < 0 || index >= static_cast<std::int64_t>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

const RowImages* languageRow(Game& game) {
  const auto& rows = game.menus.languageRows;
  const int pos = game.menus.pendingLanguagePos;
  if (pos < 0 || pos >= static_cast<int>(rows.size())) return nullptr;
  drawLanguageRow(game, static_cast<std::size_t>(pos));
  return &rows[static_cast<std::size_t>(pos)];
}

const char* onOff(std::int64_t value) { return value == 1 ? "ON" : "OFF"; }

void applySettings(Game& game) {
  Settings& s = game.settings;
  const PendingSettings& pending = game.pending;

  // Any value but 0 counts as on, as it does for the M key and at start-up.
  if (s.music != 0 && pending.music == 0) {
    if (game.audio.trackPlaying(MenuMusic)) game.audio.stopTrack(MenuMusic);
    if (game.audio.trackPlaying(game.play.musicSlot)) game.audio.stopTrack(game.play.musicSlot);
    s.music = 0;
    game.log.line("Music:", "OFF");
  } else if (s.music == 0 && pending.music == 1) {
    game.audio.startTrack(MenuMusic);
    s.music = 1;
    game.log.line("Music:", "ON");
  }

  s.sounds = pending.sounds;
  game.log.line("Sounds:", onOff(s.sounds));

  const bool reopen =
      pending.gameScreen != s.gameScreen ||
      (s.gameScreen == 1 && pending.gameScreen == 1 && pending.resolution != s.resolution);
  game.screen.skipNextIconify = reopen;

  // A re-open builds every screen anyway; otherwise the new texts need the screens built again.
  if (switchLanguage(game.platform, game.languages, game.log, game.settings.language,
                     game.paths.packDir() + LanguagePackName, pending.language) &&
      !reopen)
    rebuildForLanguage(game);

  if (!reopen) {
    game.menus.settings.hovered = 0;
    enterMainMenu(game);
    return;
  }
  // The re-open takes the mode and size from the working copy and builds every screen again;
  // the loop then enters the slide with the pointer at the centre.
  game.menus.settings.hovered = 0;
  game.reopenScreen();
}

}  // namespace

void buildSettingsScreen(Game& game) {
  Menus& m = game.menus;
  const Size loaded =
      makeTitledPanel(game, slot::SettingsPanel, slot::SettingsPicture, "tSettingsTITLE");
  const Size shown = zoomPanel(game, slot::SettingsPanel, loaded);
  const i64 wp = shown.w;
  const i64 hp = shown.h;
  m.settingsPanel = {m.menuCentreX - wp / 2, m.menuCentreY - hp / 2, wp, hp};
  const i64 px = m.settingsPanel.x;
  const i64 py = m.settingsPanel.y;
  const i64 wr = wp * 920 / 1000;
  const i64 hr = wr * 60 / 920;

  makeRowImages(game);
  makeButtonFace(game, slot::SettingsOkIdle, slot::ButtonIdleBase, "tSettingsOK");
  makeButtonFace(game, slot::SettingsOkHover, slot::ButtonHoverBase, "tSettingsOK");
  makeButtonFace(game, slot::SettingsCancelIdle, slot::ButtonIdleBase, "tSettingsCANCEL");
  makeButtonFace(game, slot::SettingsCancelHover, slot::ButtonHoverBase, "tSettingsCANCEL");

  ButtonScreen& screen = m.settings;
  screen.buttons.assign(8, Button{});
  constexpr i64 RowTops[] = {200, 280, 360, 440, 520};
  for (int i = 0; i < 5; ++i) {
    Button& b = screen[i + 1];
    b.x = px + wp * 40 / 1000;
    b.y = b.top = py + hp * RowTops[i] / 868;
    b.left = px + wp * 30 / 1000;
    b.right = px + wp * 970 / 1000;
    b.bottom = b.top + hr;
  }
  screen[LanguageRow].sprite = m.languageRows.empty() ? 0 : m.languageRows.front().idle;
  screen[MusicRow].sprite = slot::MusicOnIdle;
  screen[SoundsRow].sprite = slot::SoundsOnIdle;
  screen[ScreenModeRow].sprite = slot::WindowedIdle;
  screen[ResolutionRow].sprite = m.resolutionRows.front().hover;

  const i64 margin = m.buttonWidth * 40 / 797;
  const i64 buttonsY = py + hp * 680 / 868;
  placeButton(screen, Ok, px + margin, buttonsY, game, slot::SettingsOkIdle, slot::SettingsOkHover);
  placeButton(screen, Cancel, px + wp - m.buttonWidth - margin, buttonsY, game,
              slot::SettingsCancelIdle, slot::SettingsCancelHover);
  screen.hovered = 0;
}

namespace {

// The working copy from the current settings, and row 1 on the current language.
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
  const Settings& s = game.settings;
  // A hand-edited file may hold other numbers than 0 and 1; the rows can only show on and off.
  game.pending = {s.language, s.music != 0 ? 1 : 0, s.sounds != 0 ? 1 : 0, s.gameScreen,
                  s.resolution};
}

bool rowCanChange(const Game& game, int row) {
  switch (row) {
    case LanguageRow:
      return game.languages.list.size() > 1;
    case MusicRow:
    case SoundsRow:
    case ScreenModeRow:
      return true;
    case ResolutionRow:
      return game.pending.gameScreen == 1;
    default:
      return false;
  }
}

// One value back on a row, the reverse of what a click does.
void stepRowBack(Game& game, int row) {
  PendingSettings& pending = game.pending;
  Menus& m = game.menus;
  switch (row) {
    case LanguageRow: {
      const auto& list = game.languages.list;
      m.pendingLanguagePos =
          m.pendingLanguagePos <= 0 ? static_cast<int>(list.size()) - 1 : m.pendingLanguagePos - 1;
      pending.language = list[static_cast<std::size_t>(m.pendingLanguagePos)].id;
      break;
    }
    case MusicRow:
      pending.music = 1 - pending.music;
      break;
    case SoundsRow:
      pending.sounds = 1 - pending.sounds;
      break;
    case ScreenModeRow:
      pending.gameScreen =
          pending.gameScreen <= 0 || pending.gameScreen > 2 ? 2 : pending.gameScreen - 1;
      break;
    case ResolutionRow:
      pending.resolution =
          pending.resolution <= 0 || pending.resolution > 8 ? 8 : pending.resolution - 1;
      break;
    default:
      return;
  }
  setSettingsFaces(game, row);
}

void switchScreenMode(Game& game) {
  game.pending.gameScreen = game.settings.gameScreen == 0 ? 1 : 0;
  applySettings(game);
}

}  // namespace

void openSettings(Game& game) {
  fillPendingSettings(game);
  enterScreen(game, ScreenState::SettingsScreen);
}

void setSettingsFaces(Game& game, int index) {
  ButtonScreen& screen = game.menus.settings;
  if (screen.count() < Cancel) return;  // not built yet
  const PendingSettings& pending = game.pending;
  const RowImages* language = languageRow(game);
  const RowImages* resolution = resolutionRow(game, pending.resolution);
  const bool musicOn = pending.music == 1;
  const bool soundsOn = pending.sounds == 1;

  if (language) screen[LanguageRow].sprite = language->idle;
  screen[MusicRow].sprite = musicOn ? slot::MusicOnIdle : slot::MusicOffIdle;
  screen[SoundsRow].sprite = soundsOn ? slot::SoundsOnIdle : slot::SoundsOffIdle;
  switch (pending.gameScreen) {
    case 0:
      screen[ScreenModeRow].sprite = slot::FullScreenIdle;
      break;
    case 1:
      screen[ScreenModeRow].sprite = slot::WindowedIdle;
      break;
    case 2:
      screen[ScreenModeRow].sprite = slot::BorderlessIdle;
      break;
    default:
      break;
  }
  if (resolution) screen[ResolutionRow].sprite = resolution->idle;
  screen[Ok].sprite = slot::SettingsOkIdle;
  screen[Cancel].sprite = slot::SettingsCancelIdle;

  switch (index) {
    case LanguageRow:
      if (language) screen[LanguageRow].sprite = language->hover;
      break;
    case MusicRow:
      screen[MusicRow].sprite = musicOn ? slot::MusicOnHover : slot::MusicOffHover;
      break;
    case SoundsRow:
      screen[SoundsRow].sprite = soundsOn ? slot::SoundsOnHover : slot::SoundsOffHover;
      break;
    case ScreenModeRow:
      if (pending.gameScreen == 0)
        screen[ScreenModeRow].sprite = slot::FullScreenHover;
      else if (pending.gameScreen == 1)
        screen[ScreenModeRow].sprite = slot::WindowedHover;
      else if (pending.gameScreen == 2)
        screen[ScreenModeRow].sprite = slot::BorderlessHover;
      break;
    case ResolutionRow:
      if (resolution) screen[ResolutionRow].sprite = resolution->hover;
      break;
    case Ok:
      screen[Ok].sprite = slot::SettingsOkHover;
      break;
    case Cancel:
      screen[Cancel].sprite = slot::SettingsCancelHover;
      break;
    default:
      break;
  }
  if (pending.gameScreen != 1 && resolution) screen[ResolutionRow].sprite = resolution->disabled;
}

void resetSettingsHover(Game& game, const ScreenRow&) {
  game.menus.settings.hovered = 0;
  setSettingsFaces(game, 0);
}

void settingsHover(Game& game, Point at) {
  ButtonScreen& screen = game.menus.settings;
  int i = 1;
  while (i <= screen.count() && !hit(screen[i], at.x, at.y)) ++i;
  const bool enabled = i <= screen.count() && (i != ResolutionRow || game.pending.gameScreen == 1);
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
  PendingSettings& pending = game.pending;
  Menus& m = game.menus;
  switch (button) {
    case LanguageRow: {
      const auto& list = game.languages.list;
      if (list.empty()) break;
      m.pendingLanguagePos =
          m.pendingLanguagePos + 1 >= static_cast<int>(list.size()) ? 0 : m.pendingLanguagePos + 1;
      pending.language = list[static_cast<std::size_t>(m.pendingLanguagePos)].id;
      setSettingsFaces(game, LanguageRow);
      break;
    }
    case MusicRow:
      pending.music = 1 - pending.music;
      setSettingsFaces(game, MusicRow);
      break;
    case SoundsRow:
      pending.sounds = 1 - pending.sounds;
      setSettingsFaces(game, SoundsRow);
      break;
    case ScreenModeRow:
      pending.gameScreen = pending.gameScreen >= 2 ? 0 : pending.gameScreen + 1;
      setSettingsFaces(game, ScreenModeRow);
      break;
    case ResolutionRow:
      if (pending.gameScreen != 1) break;
      pending.resolution = pending.resolution >= 8 ? 0 : pending.resolution + 1;
      setSettingsFaces(game, ResolutionRow);
      break;
    case Ok:
      applySettings(game);
      break;
    case Cancel:
      cancelSettings(game);
      break;
    default:
      break;
  }
}

void cancelSettings(Game& game) {
  game.menus.settings.hovered = 0;
  enterMainMenu(game);
}

void settingsFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets) {
  menuFocusTargets(game, row, targets);
  if (targets.size() >= static_cast<std::size_t>(ResolutionRow))
    targets[static_cast<std::size_t>(ResolutionRow - 1)].available = game.pending.gameScreen == 1;
}

bool settingsSideStep(Game& game, int index, Direction direction) {
  const int row = index + 1;
  if (row < LanguageRow || row > ResolutionRow) return false;
  if (direction != Direction::Left && direction != Direction::Right) return false;
  if (!rowCanChange(game, row)) return true;
  const Button& b = game.menus.settings[row];
  if (direction == Direction::Right) {
    menuInput(game, {(b.left + b.right) / 2, (b.top + b.bottom) / 2}, true);
  } else {
    game.audio.playEffect(ClickEffect);
    stepRowBack(game, row);
  }
  return true;
}

void switchScreenModeFromMenu(Game& game) {
  fillPendingSettings(game);
  switchScreenMode(game);
}

void switchScreenModeInSettings(Game& game) { switchScreenMode(game); }

}  // namespace tilvora
