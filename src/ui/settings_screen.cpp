#include "ui/settings_screen.h"

#include <iterator>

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

MenuScreen& settingsMenu(Game& game) { return game.menus.of(ScreenState::SettingsScreen); }

constexpr i64 RowStripWidth = 920;

// The controls' numbers, as the rows' hover, faces and clicks count them.
constexpr int LanguageRow = buttonNumber(SettingsControl::Language);
constexpr int MusicRow = buttonNumber(SettingsControl::Music);
constexpr int SoundsRow = buttonNumber(SettingsControl::Sounds);
constexpr int ScreenModeRow = buttonNumber(SettingsControl::ScreenMode);
constexpr int ResolutionRow = buttonNumber(SettingsControl::Resolution);
constexpr int Ok = buttonNumber(SettingsControl::Ok);
constexpr int Cancel = buttonNumber(SettingsControl::Cancel);

// Row images are drawn at the strip's own size and zoomed to the panel's scale afterwards.
void drawRow(Game& game, int slot, std::string_view labelKey, const std::string& value,
             Colour colour) {
  Platform& p = game.platform;
  p.freeSprite(slot);
  p.copySprite(slot, slot::RowStrip);
  p.drawText(slot, SettingsRowFont, 0, 0, game.text(labelKey), colour, 0, TextMode::Blend);
  const Size v = p.measureText(SettingsRowFont, value);
  p.drawText(slot, SettingsRowFont, RowStripWidth - v.w, 0, value, colour, 0, TextMode::Blend);
  const Panel& panel = settingsMenu(game).panel;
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
const RowImages* resolutionRow(const Game& game, WindowSizeIndex index) {
  const auto& rows = game.menus.resolutionRows;
  if (index.value < 0 || index.value >= std::ssize(rows)) return nullptr;
  return &rows[static_cast<std::size_t>(index.value)];
}

const RowImages* languageRow(Game& game) {
  const auto& rows = game.menus.languageRows;
  const int pos = game.menus.pendingLanguagePos;
  if (pos < 0 || pos >= static_cast<int>(rows.size())) return nullptr;
  drawLanguageRow(game, static_cast<std::size_t>(pos));
  return &rows[static_cast<std::size_t>(pos)];
}

const char* onOff(Switch value) { return value.on() ? "ON" : "OFF"; }

bool windowed(ScreenMode mode) { return mode == ScreenMode::Windowed; }

// The screen modes in the order the row walks them, with their faces.
struct ScreenModeChoice {
  ScreenMode mode;
  SpriteId idle;
  SpriteId hover;
};
constexpr ScreenModeChoice ScreenModeChoices[] = {
    {ScreenMode::Fullscreen, slot::FullScreenIdle, slot::FullScreenHover},
    {ScreenMode::Windowed, slot::WindowedIdle, slot::WindowedHover},
    {ScreenMode::Borderless, slot::BorderlessIdle, slot::BorderlessHover},
};
constexpr std::int64_t ScreenModeCount = std::ssize(ScreenModeChoices);

// A hand-edited file's unknown mode has no choice, and so no face.
const ScreenModeChoice* screenModeChoice(ScreenMode mode) {
  for (const ScreenModeChoice& c : ScreenModeChoices)
    if (c.mode == mode) return &c;
  return nullptr;
}

void applySettings(Game& game) {
  Settings& s = game.settings;
  const PendingSettings& pending = game.pending;

  // Any value but 0 counts as on, as it does for the M key and at start-up.
  if (s.music.on() && !pending.music) {
    if (game.audio.trackPlaying(MenuMusic)) game.audio.stopTrack(MenuMusic);
    if (game.audio.trackPlaying(game.play.musicSlot)) game.audio.stopTrack(game.play.musicSlot);
    s.music = SwitchedOff;
    game.log.line("Music:", "OFF");
  } else if (!s.music.on() && pending.music) {
    game.audio.startTrack(MenuMusic);
    s.music = SwitchedOn;
    game.log.line("Music:", "ON");
  }

  s.sounds = Switch{pending.sounds};
  game.log.line("Sounds:", onOff(s.sounds));

  const bool reopen = pending.gameScreen != s.gameScreen ||
                      (windowed(s.gameScreen) && windowed(pending.gameScreen) &&
                       pending.resolution != s.resolution);
  game.screen.skipNextIconify = reopen;

  // A re-open builds every screen anyway; otherwise the new texts need the screens built again.
  if (switchLanguage(game.platform, game.languages, game.log, game.settings.language,
                     game.paths.packDir() + LanguagePackName, pending.language) &&
      !reopen)
    rebuildForLanguage(game);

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

void buildSettingsScreen(Game& game) {
  Menus& m = game.menus;
  const Size loaded =
      makeTitledPanel(game, slot::SettingsPanel, slot::SettingsPicture, "tSettingsTITLE");
  const Size shown = zoomPanel(game, slot::SettingsPanel, loaded);
  const i64 wp = shown.w;
  const i64 hp = shown.h;
  MenuScreen& menu = settingsMenu(game);
  menu.panel = {m.menuCentreX - wp / 2, m.menuCentreY - hp / 2, wp, hp};
  const i64 px = menu.panel.x;
  const i64 py = menu.panel.y;
  const i64 wr = wp * 920 / 1000;
  const i64 hr = wr * 60 / 920;

  makeRowImages(game);
  makeButtonFace(game, slot::SettingsOkIdle, slot::ButtonIdleBase, "tSettingsOK");
  makeButtonFace(game, slot::SettingsOkHover, slot::ButtonHoverBase, "tSettingsOK");
  makeButtonFace(game, slot::SettingsCancelIdle, slot::ButtonIdleBase, "tSettingsCANCEL");
  makeButtonFace(game, slot::SettingsCancelHover, slot::ButtonHoverBase, "tSettingsCANCEL");

  ButtonScreen& screen = menu.buttons;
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
  game.pending = {s.language, s.music.on(), s.sounds.on(), s.gameScreen, s.resolution};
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
      return windowed(game.pending.gameScreen);
    default:
      return false;
  }
}

// The choices of rows 1 to 5 as positions in a cycle: how many there are, where the working
// copy stands (outside the cycle for a hand-edited value), and the choice at a position.
struct RowCycle {
  int row;
  std::int64_t (*count)(const Game&);
  std::int64_t (*position)(const Game&);
  void (*choose)(Game&, std::int64_t position);
};

std::int64_t switchPosition(bool on) { return on ? 1 : 0; }

constexpr RowCycle RowCycles[] = {
    {LanguageRow, [](const Game& g) { return std::ssize(g.languages.list); },
     [](const Game& g) -> std::int64_t { return g.menus.pendingLanguagePos; },
     [](Game& g, std::int64_t pos) {
       g.menus.pendingLanguagePos = static_cast<int>(pos);
       g.pending.language = g.languages.list[static_cast<std::size_t>(pos)].id;
     }},
    {MusicRow, [](const Game&) -> std::int64_t { return 2; },
     [](const Game& g) { return switchPosition(g.pending.music); },
     [](Game& g, std::int64_t pos) { g.pending.music = pos == switchPosition(true); }},
    {SoundsRow, [](const Game&) -> std::int64_t { return 2; },
     [](const Game& g) { return switchPosition(g.pending.sounds); },
     [](Game& g, std::int64_t pos) { g.pending.sounds = pos == switchPosition(true); }},
    {ScreenModeRow, [](const Game&) { return ScreenModeCount; },
     [](const Game& g) -> std::int64_t {
       const ScreenModeChoice* c = screenModeChoice(g.pending.gameScreen);
       return c ? c - ScreenModeChoices : -1;
     },
     [](Game& g, std::int64_t pos) {
       g.pending.gameScreen = ScreenModeChoices[static_cast<std::size_t>(pos)].mode;
     }},
    {ResolutionRow, [](const Game&) { return WindowSizeCount; },
     [](const Game& g) { return g.pending.resolution.value; },
     [](Game& g, std::int64_t pos) { g.pending.resolution = {pos}; }},
};

// One step along a row's cycle, forwards (a click) or backwards, round the ends; a value outside
// the cycle steps to its first choice forwards and to its last backwards. A row with nothing to
// choose from stays as it is, faces and all.
void stepRow(Game& game, int row, std::int64_t by) {
  for (const RowCycle& cycle : RowCycles) {
    if (cycle.row != row) continue;
    const std::int64_t count = cycle.count(game);
    if (count <= 0) return;
    const std::int64_t pos = cycle.position(game);
    if (pos < 0 || pos >= count)
      cycle.choose(game, by > 0 ? 0 : count - 1);
    else
      cycle.choose(game, (pos + by + count) % count);
    setSettingsFaces(game, row);
    return;
  }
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
  const PendingSettings& pending = game.pending;
  const RowImages* language = languageRow(game);
  const RowImages* resolution = resolutionRow(game, pending.resolution);
  const ScreenModeChoice* mode = screenModeChoice(pending.gameScreen);
  const bool musicOn = pending.music;
  const bool soundsOn = pending.sounds;

  if (language) screen[LanguageRow].sprite = language->idle;
  screen[MusicRow].sprite = musicOn ? slot::MusicOnIdle : slot::MusicOffIdle;
  screen[SoundsRow].sprite = soundsOn ? slot::SoundsOnIdle : slot::SoundsOffIdle;
  if (mode) screen[ScreenModeRow].sprite = mode->idle;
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
      if (mode) screen[ScreenModeRow].sprite = mode->hover;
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
  if (!windowed(pending.gameScreen) && resolution)
    screen[ResolutionRow].sprite = resolution->disabled;
}

void resetSettingsHover(Game& game, const ScreenRow&) {
  settingsMenu(game).buttons.hovered = 0;
  setSettingsFaces(game, 0);
}

void settingsHover(Game& game, Point at) {
  ButtonScreen& screen = settingsMenu(game).buttons;
  int i = 1;
  while (i <= screen.count() && !hit(screen[i], at.x, at.y)) ++i;
  const bool enabled =
      i <= screen.count() && (i != ResolutionRow || windowed(game.pending.gameScreen));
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
  switch (button) {
    case LanguageRow:
    case MusicRow:
    case SoundsRow:
    case ScreenModeRow:
      stepRow(game, button, 1);
      break;
    case ResolutionRow:
      if (windowed(game.pending.gameScreen)) stepRow(game, button, 1);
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
  settingsMenu(game).buttons.hovered = 0;
  enterMainMenu(game);
}

void settingsFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets) {
  menuFocusTargets(game, row, targets);
  if (targets.size() >= static_cast<std::size_t>(ResolutionRow))
    targets[static_cast<std::size_t>(ResolutionRow - 1)].available =
        windowed(game.pending.gameScreen);
}

bool settingsSideStep(Game& game, int index, Direction direction) {
  const int row = index + 1;
  if (row < LanguageRow || row > ResolutionRow) return false;
  if (direction != Direction::Left && direction != Direction::Right) return false;
  if (!rowCanChange(game, row)) return true;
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

}  // namespace tilvora
