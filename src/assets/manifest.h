// manifest.h -- every entry of the data pack in one place: its name, its slot, its buffer, how it
// is decoded and zoomed and the size it is drawn at; and the names of the sprite, sound and font
// slots. The catalogue, the loaders, the generators, the pack build and the test pack all read it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "assets/asset_buffer.h"
#include "platform/types.h"

namespace tilvora {

// Sprite slots with fixed numbers. Pictures loaded from the pack sit beside the panel and button
// copies that the screens build from them; each button has an idle face and, one above it, a
// hover face, named for the button's caption key.
//
// The slots come in lists, each an enumeration that starts where the list before it ends, so no
// slot number is typed by hand. The first lists hold slots 0 to 88, whose numbers the screens,
// the draw lists and the level states have always had; every later addition (a button's faces, a
// panel, a screen's pictures) goes at the end of the last list, so that no earlier slot moves.
namespace slot {

// The pictures every screen draws from, and the grabbed screen.
enum Base : SpriteId {
  Screenshot,  // the grabbed screen, replaced by every screenshot
  Shadow,      // shadow.png, screen-sized, dims the play screen
  Splash,      // the studio splash of the aspect class
  Logo,
  MenuBackground,
  Pointer,
  LevelSelectBackground,
  PlayBackground,   // the in-game picture of the aspect class
  ButtonIdleBase,   // button.png, base of every idle face
  ButtonHoverBase,  // button_active.png, base of every hover face
  BaseEnd
};

// Panels: a copy of its loaded picture with the title (and text) drawn in.
enum PanelSlot : SpriteId {
  MainMenuPanel = BaseEnd,
  MainMenuPicture,  // mainmenu.png
  SettingsPanel,
  SettingsPicture,  // settings.png, also the three result dialogs
  CreditsPanel,
  CreditsPicture,  // credits.png, also the help panel
  HelpPanel,
  QuitPanel,    // the quit dialog and the in-game quit dialog
  QuitPicture,  // quit.png
  InGameMenuPanel,
  InGameMenuPicture,  // ingame_menu.png
  LevelFinishedPanel,
  LevelFailedPanel,
  CompletedPanel,
  PanelEnd
};

// Button faces and settings rows, screen by screen, each idle then hover.
enum FaceSlot : SpriteId {
  MenuStartIdle = PanelEnd,
  MenuStartHover,
  MenuSettingsIdle,
  MenuSettingsHover,
  MenuHelpIdle,
  MenuHelpHover,
  MenuCreditsIdle,
  MenuCreditsHover,
  MenuQuitIdle,
  MenuQuitHover,

  InGameResumeIdle,
  InGameResumeHover,
  InGameRestartIdle,
  InGameRestartHover,
  InGameQuitIdle,
  InGameQuitHover,

  // The settings rows with slots of their own, in the order they are drawn.
  MusicOnIdle,
  MusicOnHover,
  MusicOffIdle,
  MusicOffHover,
  SoundsOnIdle,
  SoundsOnHover,
  SoundsOffIdle,
  SoundsOffHover,
  WindowedIdle,
  WindowedHover,
  FullScreenIdle,
  FullScreenHover,
  BorderlessIdle,
  BorderlessHover,
  SettingsOkIdle,
  SettingsOkHover,
  SettingsCancelIdle,
  SettingsCancelHover,

  HelpBackIdle,
  HelpBackHover,
  CreditsBackIdle,
  CreditsBackHover,
  QuitYesIdle,  // shared by both quit dialogs
  QuitYesHover,
  QuitNoIdle,
  QuitNoHover,
  LevelFinishedNextIdle,
  LevelFinishedNextHover,
  LevelFinishedMenuIdle,
  LevelFinishedMenuHover,
  LevelFailedRetryIdle,
  LevelFailedRetryHover,
  LevelFailedMenuIdle,
  LevelFailedMenuHover,
  CompletedMenuIdle,
  CompletedMenuHover,
  FaceEnd
};
inline constexpr SpriteId SettingsRows = MusicOnIdle;  // the first of the rows' own slots

// The level-select screen and the play screen.
enum PlaySlot : SpriteId {
  RowStrip = FaceEnd,    // the beige 920 x 60 strip every settings row starts from
  LevelSelectBackIdle,   // levelselect_back.png
  LevelSelectBackHover,  // levelselect_back_active.png
  LevelSelectArrow,
  PauseIdle,
  PauseHover,
  Clock,
  // The level buttons: a level's state is held as the slot of its button's picture.
  LevelButtonLocked,
  LevelButtonOpen,
  LevelButtonFinished,
  TimeBarBack,
  TimeBarFront,
  TileBack,
  PlayEnd
};

// Slots added since: a new one goes last, before AddedEnd.
enum AddedSlot : SpriteId {
  // The frame around the tile or level spot that has the keyboard and controller focus, zoomed
  // to it when drawn.
  FocusFrame = PlayEnd,
  // The accessibility page's panel and BACK, and the settings screen's row that opens the page;
  // all made when the screens are built.
  AccessPanel,
  AccessBackIdle,
  AccessBackHover,
  AccessEntryIdle,
  AccessEntryHover,
  AddedEnd
};

// The numbers that the screens, the draw lists and the stored level states rely on.
static_assert(Screenshot == 0 && ButtonHoverBase == 9);
static_assert(MainMenuPanel == 10 && CompletedPanel == 23);
static_assert(MenuStartIdle == 24 && InGameResumeIdle == 34 && MusicOnIdle == 40 &&
              SettingsOkIdle == 54 && HelpBackIdle == 58 && CompletedMenuHover == 75);
static_assert(RowStrip == 76 && LevelSelectArrow == 79 && TileBack == 88);
static_assert(LevelButtonLocked == 83 && LevelButtonOpen == 84 && LevelButtonFinished == 85);

inline constexpr SpriteId LastFixed = AddedEnd - 1;
inline constexpr SpriteId FirstAuto = 1000;  // tile faces and settings rows without fixed slots
static_assert(LastFixed < FirstAuto, "the fixed slots stay below the automatic ones");

}  // namespace slot

// Sound slots, by what plays in them.
enum SoundSlot : int {
  MenuMusic = 0,
  LevelMusic1 = 1,  // levels 1, 4, 7, 10
  LevelMusic2 = 2,  // levels 2, 5, 8, 11
  LevelMusic3 = 3,  // levels 3, 6, 9, 12
  ResultMusic = 4,
  CompletedMusic = 5,
  ClickEffect = 6,
  MatchEffect = 7,
  MismatchEffect = 8,
};
inline constexpr int SoundSlotCount = 9;

// Font slots of the game font, by what they write (sizes in points).
enum FontSlot : int {
  CaptionFont = 0,      // 30: button captions
  TitleFont = 1,        // 40: panel titles
  CreditsFont = 2,      // 26: the credits lines
  SettingsRowFont = 3,  // 33: the settings rows
  HelpFont = 4,         // 26: the help text
  FinishedFont = 5,     // 50: the level finished dialog
  FailedFont = 6,       // 50: the level failed dialog
  CompletedFont = 7,    // 50: the all levels completed dialog
};
inline constexpr int FontSlotCount = 8;

// Hands out the automatically numbered sprite slots, from 1000 up, never the same one twice.
class AutoSlots {
 public:
  AutoSlots() = default;
  explicit AutoSlots(SpriteId next) : next_(next) {}
  [[nodiscard]] SpriteId take() { return next_++; }
  [[nodiscard]] SpriteId next() const { return next_; }  // the slot the next take returns

 private:
  SpriteId next_ = slot::FirstAuto;
};

// slot::RowStrip is not a picture of the pack: the catalogue creates it and fills it with the
// panel beige.
inline constexpr Size RowStripSize{920, 60};

namespace manifest {

// Which fixed-size buffer an entry is read into; an entry larger than its buffer cannot be read.
enum class BufferKind { Background, Picture, Sound };

constexpr std::size_t bufferSize(BufferKind kind) {
  switch (kind) {
    case BufferKind::Background:
      return BackgroundBufferSize;
    case BufferKind::Picture:
      return PictureBufferSize;
    case BufferKind::Sound:
      break;
  }
  return SoundBufferSize;
}

// The size a loaded picture is drawn at, from the layout of the opened screen.
enum class Zoom {
  None,         // its own pixels
  Screen,       // layout.screenWidth x layout.screenHeight
  Logo,         // a quarter of the screen wide in whole hundredths, its own proportions
  GuiUnit,      // layout.guiUnit x layout.guiUnit
  LevelButton,  // layout.levelButtonWidth x layout.levelButtonHeight
  TimeBar,      // layout.timeBarWidth x layout.guiUnit
  Tile,         // layout.tileSize x layout.tileSize
};

// A single picture decoded straight into its slot; its copies are made right after it is logged.
struct Picture {
  const char* name;
  SpriteId slot;
  bool withAlpha;  // without: opaque, exact black becomes transparent
  Zoom zoom;
  std::span<const SpriteId> copies;
  Size native;  // the size the picture generator draws it at
};

inline constexpr SpriteId CreditsCopies[] = {slot::CreditsPanel, slot::HelpPanel};
inline constexpr SpriteId QuitCopies[] = {slot::QuitPanel};
inline constexpr SpriteId MainMenuCopies[] = {slot::MainMenuPanel};
inline constexpr SpriteId InGameMenuCopies[] = {slot::InGameMenuPanel};
inline constexpr SpriteId SettingsCopies[] = {slot::SettingsPanel, slot::LevelFinishedPanel,
                                              slot::LevelFailedPanel, slot::CompletedPanel};

// The single pictures in their load order.
inline constexpr Picture SinglePictures[] = {
    {"shadow.png", slot::Shadow, true, Zoom::Screen, {}, {64, 64}},
    {"pointer.png", slot::Pointer, true, Zoom::None, {}, {48, 48}},
    {"logo.png", slot::Logo, true, Zoom::Logo, {}, {960, 400}},
    {"credits.png", slot::CreditsPicture, true, Zoom::None, CreditsCopies, {880, 1030}},
    {"quit.png", slot::QuitPicture, true, Zoom::None, QuitCopies, {700, 585}},
    {"mainmenu.png", slot::MainMenuPicture, true, Zoom::None, MainMenuCopies, {700, 1162}},
    {"ingame_menu.png", slot::InGameMenuPicture, true, Zoom::None, InGameMenuCopies, {700, 737}},
    {"settings.png", slot::SettingsPicture, true, Zoom::None, SettingsCopies, {1000, 868}},
    {"button.png", slot::ButtonIdleBase, false, Zoom::None, {}, {326, 120}},
    {"button_active.png", slot::ButtonHoverBase, false, Zoom::None, {}, {326, 120}},
    {"gui_pause.png", slot::PauseIdle, false, Zoom::GuiUnit, {}, {128, 128}},
    {"gui_pause_active.png", slot::PauseHover, false, Zoom::GuiUnit, {}, {128, 128}},
    {"gui_clock.png", slot::Clock, true, Zoom::GuiUnit, {}, {128, 128}},
    {"levelselect_back.png", slot::LevelSelectBackIdle, false, Zoom::GuiUnit, {}, {128, 128}},
    {"levelselect_back_active.png",
     slot::LevelSelectBackHover,
     false,
     Zoom::GuiUnit,
     {},
     {128, 128}},
    {"level_locked.png", slot::LevelButtonLocked, true, Zoom::LevelButton, {}, {160, 136}},
    {"level_open.png", slot::LevelButtonOpen, true, Zoom::LevelButton, {}, {160, 136}},
    {"levelselect_arrow.png", slot::LevelSelectArrow, true, Zoom::LevelButton, {}, {160, 136}},
    {"timeback.png", slot::TimeBarBack, false, Zoom::TimeBar, {}, {681, 64}},
    {"timefront.png", slot::TimeBarFront, true, Zoom::TimeBar, {}, {681, 64}},
    {"level_finished.png", slot::LevelButtonFinished, true, Zoom::LevelButton, {}, {160, 136}},
    {"back.png", slot::TileBack, true, Zoom::Tile, {}, {256, 256}},
};

// Pictures that the keyboard and controller play added to the pack. They load after the tile
// faces and write no log line, so the log reads as it always did; one that is missing or does
// not decode leaves its slot empty and the game plays on (a focused tile then shows no frame).
inline constexpr Picture QuietPictures[] = {
    {"focus_frame.png", slot::FocusFrame, true, Zoom::None, {}, {256, 256}},
};

// A background: decoded as an image, scaled to the screen width and drawn into a sprite created
// for it. Splash and play background are as tall as the scaled picture, top-aligned; the other two
// are screen-sized with the picture resting on the bottom edge.
enum class BackgroundSource {
  Entry,         // the entry named in the row
  AspectSplash,  // the splash picture of the screen's aspect class
  AspectPlay,    // the play background of the screen's aspect class
};

struct Background {
  const char* group;  // the log label; failures put "memory - " or "image - " in front
  SpriteId slot;
  bool bottomAligned;
  BackgroundSource source;
  const char* name;  // for BackgroundSource::Entry
  Size native;       // for BackgroundSource::Entry; the aspect pictures have theirs below
  // Beyond the play area, to the sides, above and below: what looks right past the picture's
  // edges. The map mirrors into more of itself; the splash, whose studio name a mirror would turn
  // on its head, and the play cloth and its header band, whose stitched frame a mirror would
  // double, carry their edge colours out; above the menu its sky does, and
  // below it the flowery strip of its meadow mirrors on, where a whole mirror would stand trees
  // and the sun on their heads.
  EdgeFill across = EdgeFill::Mirror;
  EdgeFill above = EdgeFill::Mirror;
  EdgeFill below = EdgeFill::Mirror;
  // The map's mirrored paths and empty plates beyond the play area are shaded, so that they read
  // as scenery and not as more levels; the other backgrounds carry their own edges unshaded.
  int shade = 0;
};

// The backgrounds in their load order.
inline constexpr Background Backgrounds[] = {
    {"bgs",
     slot::Splash,
     false,
     BackgroundSource::AspectSplash,
     nullptr,
     {},
     EdgeFill::Repeat,
     EdgeFill::Repeat,
     EdgeFill::Repeat},
    {"menuback",
     slot::MenuBackground,
     true,
     BackgroundSource::Entry,
     "menuback.png",
     {1920, 1536},
     EdgeFill::Mirror,
     EdgeFill::Repeat,
     EdgeFill::MirrorStrip},
    {"levelselect",
     slot::LevelSelectBackground,
     true,
     BackgroundSource::Entry,
     "levelselect.png",
     {1920, 1536},
     EdgeFill::Mirror,
     EdgeFill::Mirror,
     EdgeFill::Mirror,
     96},
    {"ingame",
     slot::PlayBackground,
     false,
     BackgroundSource::AspectPlay,
     nullptr,
     {},
     EdgeFill::Repeat,
     EdgeFill::Repeat,
     EdgeFill::Repeat},
};

// The splash and play background of each aspect class that has pictures of its own, all drawn
// 1920 wide with the height giving the ratio. 17:9 has a splash but no play background.
struct AspectPictures {
  const char* splash;
  const char* play;  // nullptr: none
  Size native;
};

inline constexpr AspectPictures AspectBackgrounds[] = {
    {"bgs_3x2.png", "ingame_3x2.png", {1920, 1280}},
    {"bgs_4x3.png", "ingame_4x3.png", {1920, 1440}},
    {"bgs_5x4.png", "ingame_5x4.png", {1920, 1536}},
    {"bgs_16x9.png", "ingame_16x9.png", {1920, 1080}},
    {"bgs_16x10.png", "ingame_16x10.png", {1920, 1200}},
    {"bgs_17x9.png", nullptr, {1920, 1017}},
};

// Tile faces: "blue01.png" to "blue20.png", each with alpha into a slot of its own (AutoSlots),
// zoomed like the tile back; every one logged under the label "tiles".
inline constexpr int TileFaceCount = 20;
inline constexpr Size TileFaceNative{256, 256};
inline constexpr const char* TileFacesLabel = "tiles";

// `face` counts from 1, as the names do.
inline std::string tileFaceName(int face) {
  char name[16];
  std::snprintf(name, sizeof name, "blue%02d.png", face);
  return name;
}

// The nine sounds in their load order.
enum class SoundRole { Music, Effect };  // music loops; effects play once

// The longest a sound of each role may last: a track a quarter of an hour, an effect half a
// minute. A longer one is refused from its header, before it is decoded.
constexpr std::int64_t longestMs(SoundRole role) {
  return role == SoundRole::Music ? std::int64_t{15} * 60 * 1000 : std::int64_t{30} * 1000;
}

struct Sound {
  const char* name;
  SoundSlot slot;
  SoundRole role;
};

inline constexpr Sound Sounds[] = {
    {"music0.ogg", MenuMusic, SoundRole::Music},
    {"music1.ogg", LevelMusic1, SoundRole::Music},
    {"music2.ogg", LevelMusic2, SoundRole::Music},
    {"music3.ogg", LevelMusic3, SoundRole::Music},
    {"music_kids_play_loop_01.ogg", CompletedMusic, SoundRole::Music},
    {"chime_tinkle_wood_bell_positive_04.ogg", MatchEffect, SoundRole::Effect},
    {"beep_funny_scanning_targeting_02.ogg", MismatchEffect, SoundRole::Effect},
    {"music_kids_play_loop_02.ogg", ResultMusic, SoundRole::Music},
    {"ui_menu_popup_02.ogg", ClickEffect, SoundRole::Effect},
};
static_assert(std::size(Sounds) == SoundSlotCount);
inline constexpr const char* SoundsLabel = "music and sfx";  // when the pack cannot be opened

// The game font, read into a sound-sized buffer, and its slots in their creation order.
inline constexpr const char* FontEntry = "TitanOne-Regular.ttf";
inline constexpr const char* FontLabel = "font";  // every failure of the font

// The fonts that draw what the game font has no glyph for, asked in this order, each as it is
// shipped: the game font's own Latin Extended part, then one rounded family for the Latin
// letters that part lacks (Turkish İ, Romanian ș and ț), Cyrillic, Greek and Japanese. Read into
// the same buffer as the game font; not logged on their own (the game font's line stands for the
// face). A character that no font has is drawn in the last one.
inline constexpr const char* FallbackFontEntries[] = {
    "titan-one-latin-ext-400-normal.woff2",        "m-plus-rounded-1c-latin-ext-900-normal.woff2",
    "m-plus-rounded-1c-cyrillic-900-normal.woff2", "m-plus-rounded-1c-greek-900-normal.woff2",
    "m-plus-rounded-1c-japanese-900-normal.woff2",
};

struct FontSize {
  FontSlot slot;
  int points;
};

inline constexpr FontSize FontSizes[] = {
    {TitleFont, 40}, {CaptionFont, 30},  {SettingsRowFont, 33}, {CreditsFont, 26},
    {HelpFont, 26},  {FinishedFont, 50}, {FailedFont, 50},      {CompletedFont, 50},
};
static_assert(std::size(FontSizes) == FontSlotCount);

// Every entry of the data pack, for those that make, pack or stand in for it.
enum class EntryKind { Picture, Sound, Font };

struct Entry {
  std::string name;
  EntryKind kind;
  BufferKind buffer;
  Size native;     // pictures only
  bool withAlpha;  // pictures only: drawn with an alpha channel (RGBA) or without (RGB)
};

// Backgrounds and the aspect pictures, the single pictures, the tile faces, the quiet pictures, the
// sounds, the font and its fallbacks.
inline std::vector<Entry> entries() {
  std::vector<Entry> all;
  for (const AspectPictures& a : AspectBackgrounds) {
    all.push_back({a.splash, EntryKind::Picture, BufferKind::Background, a.native, false});
    if (a.play)
      all.push_back({a.play, EntryKind::Picture, BufferKind::Background, a.native, false});
  }
  for (const Background& b : Backgrounds)
    if (b.source == BackgroundSource::Entry)
      all.push_back({b.name, EntryKind::Picture, BufferKind::Background, b.native, false});
  for (const Picture& p : SinglePictures)
    all.push_back({p.name, EntryKind::Picture, BufferKind::Picture, p.native, p.withAlpha});
  for (int face = 1; face <= TileFaceCount; ++face)
    all.push_back(
        {tileFaceName(face), EntryKind::Picture, BufferKind::Picture, TileFaceNative, true});
  for (const Picture& p : QuietPictures)
    all.push_back({p.name, EntryKind::Picture, BufferKind::Picture, p.native, p.withAlpha});
  for (const Sound& s : Sounds)
    all.push_back({s.name, EntryKind::Sound, BufferKind::Sound, {}, false});
  all.push_back({FontEntry, EntryKind::Font, BufferKind::Sound, {}, false});
  for (const char* fallback : FallbackFontEntries)
    all.push_back({fallback, EntryKind::Font, BufferKind::Sound, {}, false});
  return all;
}

}  // namespace manifest

}  // namespace tilvora
