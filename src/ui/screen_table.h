// screen_table.h -- one row per screen state: how it is drawn, its timed step, its hover and
// click, its Escape, the hover reset on entering it, the music that belongs to it, and how it is
// played with the keys and a controller. The frame loop, the keys and the audio read this table
// instead of asking which state is current.
#pragma once

#include <optional>
#include <span>

#include "game/hit.h"
#include "platform/platform.h"
#include "ui/game_context.h"

namespace tilvora {

struct FocusRule;

// The track that belongs to a state, as a sound slot is chosen from it.
enum class StateTrack { Menu, Level, Result, Completed };

// How a menu screen's highlight follows the pointer.
enum class HoverRule { None, Buttons, SingleButton, SettingsRows };

struct ScreenRow {
  ScreenState state;
  void (*draw)(Game&);  // draws only: the game stays as it was
  // Right after the draw, in every frame that draws: what moves on with each drawing; none:
  // nothing.
  void (*afterDraw)(Game&) = nullptr;
  void (*step)(Game&) = nullptr;  // timed logic
  // Hover and click at a point: the pointer, or the focused element's middle when the keys or a
  // controller are in use (`click` is then their activation). None: a press is used up.
  void (*input)(Game&, Point at, bool click) = nullptr;
  void (*escape)(Game&) = nullptr;  // none: Escape does nothing
  // On entering the state; none: nothing to reset.
  void (*hoverReset)(Game&, const ScreenRow&) = nullptr;
  // On leaving the state for another: frees what the state alone holds; none: nothing.
  void (*leave)(Game&) = nullptr;
  // Menus and dialogs: the state whose panel and buttons are shown (Menus::of; the state's own,
  // but the slide shows the main menu's), how they are built into sprites and placed, how the
  // highlight follows the pointer, what a click on button n does (the click effect has already
  // played), and the panel's picture.
  std::optional<ScreenState> menu = std::nullopt;
  void (*build)(Game&) = nullptr;
  HoverRule hover = HoverRule::None;
  void (*action)(Game&, int button) = nullptr;
  SpriteId panelSlot = 0;
  DrawMode buttonMode = DrawMode::Opaque;
  StateTrack music = StateTrack::Menu;  // what M switches on and off
  bool pointerShown = true;
  bool soundKeys = true;  // M and N act (the settings screen has rows of its own for them)
  // Keys and controllers: how the focus moves over the screen's elements (none: the focus keys
  // and the controller do nothing here); what the controller's Start does; what Alt+Enter and
  // F11 do (none: nothing).
  const FocusRule* focus = nullptr;
  void (*pauseKey)(Game&) = nullptr;
  void (*screenModeKey)(Game&) = nullptr;
  // What the screens one key or click from this one draw first (their backgrounds, and the main
  // menu's own pictures from the level select): made ahead or kept while it shows, so that the
  // frame that changes screens only draws.
  std::span<const SpriteId> ahead = {};
};

[[nodiscard]] const ScreenRow& screenRow(ScreenState state);
[[nodiscard]] inline const ScreenRow& currentRow(const Game& game) {
  return screenRow(game.screen.state);
}

// The panel and buttons a menu or dialog row shows.
[[nodiscard]] inline MenuScreen& menuOf(Game& game, const ScreenRow& row) {
  return game.menus.of(*row.menu);
}
[[nodiscard]] inline const MenuScreen& menuOf(const Game& game, const ScreenRow& row) {
  return game.menus.of(*row.menu);
}

// Every change of state: the leave step of the state left, the hover reset of `state`, then the
// state itself.
void enterScreen(Game& game, ScreenState state);
void enterMainMenu(Game& game);

// The sound slot of a state's track (the level's own track before any level: slot 0).
[[nodiscard]] int trackSlot(const PlayState& play, StateTrack track);

}  // namespace tilvora
