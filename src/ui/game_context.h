// game_context.h -- the running game as one set of records, each with one owner: the settings
// and the settings screen's working copy, the layout, the languages, the loaded sprites, the screen
// flow, the pointer and the keyboard and controller focus, the audio, the progress, the
// level-select map, the board and play, and the menus. Screens take the whole set; rules and leaves
// take the records they need.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "assets/fonts.h"
#include "assets/manifest.h"
#include "base/log.h"
#include "base/paths.h"
#include "display/area_video.h"
#include "display/layout.h"
#include "game/audio.h"
#include "game/board.h"
#include "game/level_select.h"
#include "game/levels.h"
#include "i18n/language_pack.h"
#include "platform/platform.h"
#include "store/settings.h"
#include "ui/focus_state.h"
#include "ui/menus.h"
#include "ui/pointer.h"
#include "ui/screen_state.h"

namespace tilvora {

// Sprites numbered at load time: the twenty tile faces and the settings rows.
struct LoadedSprites {
  std::array<SpriteId, manifest::TileFaceCount> tileFaces{};
  AutoSlots autoSlots;
  [[nodiscard]] SpriteId take() { return autoSlots.take(); }
};

// The frame loop's own timing.
struct FrameClock {
  std::uint64_t lastPresentMs = 0;
  std::int64_t framesDrawn = 0;
  std::int64_t quitAfterFrames = 0;  // 0: run until the player quits
};

struct Game {
  explicit Game(const Platform& p)
      : files(p.files),
        host(p.host),
        video(p.video),
        pictures(p.pictures),
        sounds(p.sounds),
        input(p.input),
        session(p.session),
        textRules(p.text),
        desktop(p.desktop) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The platform, role by role.
  Files& files;
  Host& host;
  // The screens draw on the play area; see AreaVideo.
  AreaVideo video;
  Pictures& pictures;
  Sounds& sounds;
  Input& input;
  Session& session;
  Text& textRules;  // Unicode's rules of case and line breaking
  Desktop& desktop;
  Log log;
  Paths paths;

  Settings settings;
  // The working copy the settings screen edits until OK: every setting, its rows show their
  // switches only on or off.
  Settings pending;
  // What the desktop last said of contrast and motion.
  DesktopLook desktopLook;
  Layout layout;
  Languages languages;
  LoadedSprites sprites;

  ScreenFlow screen;
  Pointer pointer;
  Focus focus;
  Audio audio{sounds, settings};
  FrameClock clock;

  Progress progress;
  LevelSelect levelSelect;
  Board board;
  PlayState play;
  Dealer dealer;
  Menus menus;

  // Closes the screen and opens it again in the working copy's mode and size, with every picture
  // and screen made anew; set by start-up.
  std::function<void()> reopenScreen;

  const std::string& text(std::string_view key) { return languages.texts.text(key); }
  // The colours the screens draw their texts in, as the contrast setting asks.
  [[nodiscard]] const TextColours& textColours() const {
    return tilvora::textColours(settings.highContrast.on());
  }
};

}  // namespace tilvora
