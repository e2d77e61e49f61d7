// manifest.h -- the game's fixed numbers for assets: every sprite slot 0..88 by what it holds, the
// nine sound slots, the eight font slots, and the counter behind the automatically numbered
// sprites.
#pragma once

#include "platform/platform.h"

namespace tilvora {

// Sprite slots with fixed numbers. Pictures loaded from the pack sit beside the panel and button
// copies that the screens build from them; each button has an idle face and, one above it, a
// hover face.
namespace slot {

inline constexpr SpriteId Screenshot = 0;  // the grabbed screen, replaced by every screenshot
inline constexpr SpriteId Shadow = 1;      // shadow.png, screen-sized, dims the play screen
inline constexpr SpriteId Splash = 2;      // the studio splash of the aspect class
inline constexpr SpriteId Logo = 3;
inline constexpr SpriteId MenuBackground = 4;
inline constexpr SpriteId Pointer = 5;
inline constexpr SpriteId LevelSelectBackground = 6;
inline constexpr SpriteId PlayBackground = 7;   // the in-game picture of the aspect class
inline constexpr SpriteId ButtonIdleBase = 8;   // button.png, base of every idle face
inline constexpr SpriteId ButtonHoverBase = 9;  // button_active.png, base of every hover face

// Panels: a copy of its loaded picture with the title (and text) drawn in.
inline constexpr SpriteId MainMenuPanel = 10;
inline constexpr SpriteId MainMenuPicture = 11;  // mainmenu.png
inline constexpr SpriteId SettingsPanel = 12;
inline constexpr SpriteId SettingsPicture = 13;  // settings.png, also the three result dialogs
inline constexpr SpriteId CreditsPanel = 14;
inline constexpr SpriteId CreditsPicture = 15;  // credits.png, also the help panel
inline constexpr SpriteId HelpPanel = 16;
inline constexpr SpriteId QuitPanel = 17;    // the quit dialog and the in-game quit dialog
inline constexpr SpriteId QuitPicture = 18;  // quit.png
inline constexpr SpriteId InGameMenuPanel = 19;
inline constexpr SpriteId InGameMenuPicture = 20;  // ingame_menu.png
inline constexpr SpriteId LevelFinishedPanel = 21;
inline constexpr SpriteId LevelFailedPanel = 22;
inline constexpr SpriteId CompletedPanel = 23;

// Button faces, idle (even) and hover (odd).
inline constexpr SpriteId MainMenuFaces = 24;  // five buttons, 24..33
inline constexpr SpriteId StartIdle = 24;
inline constexpr SpriteId StartHover = 25;
inline constexpr SpriteId SettingsIdle = 26;
inline constexpr SpriteId SettingsHover = 27;
inline constexpr SpriteId HelpIdle = 28;
inline constexpr SpriteId HelpHover = 29;
inline constexpr SpriteId CreditsIdle = 30;
inline constexpr SpriteId CreditsHover = 31;
inline constexpr SpriteId QuitIdle = 32;
inline constexpr SpriteId QuitHover = 33;

inline constexpr SpriteId InGameMenuFaces = 34;  // three buttons, 34..39
inline constexpr SpriteId ResumeIdle = 34;
inline constexpr SpriteId ResumeHover = 35;
inline constexpr SpriteId RestartIdle = 36;
inline constexpr SpriteId RestartHover = 37;
inline constexpr SpriteId LeaveLevelIdle = 38;
inline constexpr SpriteId LeaveLevelHover = 39;

// Settings rows with fixed slots, each value idle then hover, 40..53.
inline constexpr SpriteId SettingsRows = 40;
inline constexpr SpriteId MusicOnIdle = 40;
inline constexpr SpriteId MusicOnHover = 41;
inline constexpr SpriteId MusicOffIdle = 42;
inline constexpr SpriteId MusicOffHover = 43;
inline constexpr SpriteId SoundsOnIdle = 44;
inline constexpr SpriteId SoundsOnHover = 45;
inline constexpr SpriteId SoundsOffIdle = 46;
inline constexpr SpriteId SoundsOffHover = 47;
inline constexpr SpriteId WindowedIdle = 48;
inline constexpr SpriteId WindowedHover = 49;
inline constexpr SpriteId FullScreenIdle = 50;
inline constexpr SpriteId FullScreenHover = 51;
inline constexpr SpriteId BorderlessIdle = 52;
inline constexpr SpriteId BorderlessHover = 53;
inline constexpr SpriteId SettingsOkIdle = 54;
inline constexpr SpriteId SettingsOkHover = 55;
inline constexpr SpriteId SettingsCancelIdle = 56;
inline constexpr SpriteId SettingsCancelHover = 57;

inline constexpr SpriteId HelpBackIdle = 58;
inline constexpr SpriteId HelpBackHover = 59;
inline constexpr SpriteId CreditsBackIdle = 60;
inline constexpr SpriteId CreditsBackHover = 61;
inline constexpr SpriteId QuitYesIdle = 62;  // shared by both quit dialogs
inline constexpr SpriteId QuitYesHover = 63;
inline constexpr SpriteId QuitNoIdle = 64;
inline constexpr SpriteId QuitNoHover = 65;
inline constexpr SpriteId NextLevelIdle = 66;
inline constexpr SpriteId NextLevelHover = 67;
inline constexpr SpriteId FinishedMenuIdle = 68;
inline constexpr SpriteId FinishedMenuHover = 69;
inline constexpr SpriteId RetryIdle = 70;
inline constexpr SpriteId RetryHover = 71;
inline constexpr SpriteId FailedMenuIdle = 72;
inline constexpr SpriteId FailedMenuHover = 73;
inline constexpr SpriteId CompletedMenuIdle = 74;
inline constexpr SpriteId CompletedMenuHover = 75;

inline constexpr SpriteId RowStrip = 76;  // the beige 920 x 60 strip every settings row starts from

// The level-select screen and the play screen.
inline constexpr SpriteId MapBackIdle = 77;   // levelselect_back.png
inline constexpr SpriteId MapBackHover = 78;  // levelselect_back_active.png
inline constexpr SpriteId LevelArrow = 79;
inline constexpr SpriteId PauseIdle = 80;
inline constexpr SpriteId PauseHover = 81;
inline constexpr SpriteId Clock = 82;
inline constexpr SpriteId LevelLocked = 83;  // the level buttons: their slot is the level's state
inline constexpr SpriteId LevelOpen = 84;
inline constexpr SpriteId LevelDone = 85;  // level_finished.png
inline constexpr SpriteId TimeBarBack = 86;
inline constexpr SpriteId TimeBarFront = 87;
inline constexpr SpriteId TileBack = 88;

inline constexpr SpriteId LastFixed = 88;
inline constexpr SpriteId FirstAuto = 1000;  // tile faces and settings rows without fixed slots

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

}  // namespace tilvora
