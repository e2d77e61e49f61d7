// focus.h -- play without a mouse: the elements of a screen that can take the focus, moving the
// focus with arrows and Tab, and serving a screen's input at the focus (keys, controller) or at the
// pointer (mouse). A click and an activation of the focused element run the same input code.
#pragma once

#include <vector>

#include "game/hit.h"
#include "ui/focus_state.h"
#include "ui/game_context.h"

namespace tilvora {

struct ScreenRow;

// One element of a screen as the focus sees it.
struct FocusTarget {
  std::int64_t left = 0;  // its hit rectangle, every bound exclusive
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  bool available = true;  // it can take the focus now (a locked level, a removed tile cannot)
  bool framed = false;    // the focus frame marks it; otherwise its hover face does
};
using FocusTargets = std::vector<FocusTarget>;

// Where input lands when the element has the focus: the middle of its hit rectangle.
[[nodiscard]] Point centreOf(const FocusTarget& target);

// The first available element in reading order, or 0.
[[nodiscard]] int firstAvailable(const Game& game, const FocusTargets& targets);
// The arrows' rule: of the available elements whose middle lies ahead, those within a cone of
// twice as far ahead as across count first; of them the nearest, measured as the distance ahead
// plus three times the distance across (the earlier one on a tie). `from` when none lies ahead.
[[nodiscard]] int nearestInDirection(const Game& game, const FocusTargets& targets, int from,
                                     Direction direction);
// Tab and Shift+Tab: the next or previous available element, round the end.
[[nodiscard]] int nextInOrder(const FocusTargets& targets, int from, int step);

// How the focus works on one screen: one per state that can be played without a mouse.
struct FocusRule {
  // Every element of the screen in reading order (Tab order).
  void (*targets)(const Game&, const ScreenRow&, FocusTargets&);
  // The element that has the focus when the screen opens.
  int (*start)(const Game&, const FocusTargets&) = firstAvailable;
  // Where an arrow leads.
  int (*move)(const Game&, const FocusTargets&, int from, Direction) = nearestInDirection;
  // Left and Right on an element that changes its value instead of moving the focus; true when
  // the element took the key (it may have acted, as a click would).
  bool (*sideStep)(Game&, int index, Direction) = nullptr;
  // Entering the screen keeps the focus where it was (the board across a pause).
  bool keepOnEntry = false;
};

// A menu's or dialog's buttons, numbered as the buttons are (element i is button i + 1).
void menuFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets);

// On entering a screen: its focus goes back to the first element unless the rule keeps it.
void resetFocusOnEntry(Focus& focus, const ScreenRow& row);

// The frame's screen input: requests from the focus keys and the controller move the focus, and
// the screen's own input runs once, at the focused element while the focus is shown and at the
// pointer otherwise. `click` is the left button's press edge; it gives the screen back to the
// pointer. Escape-like requests, the pause and the screen mode switch run after the input.
void serveScreenInput(Game& game, bool click);

// The focus frame over a focused tile or level spot, while the focus is shown.
void drawFocusFrame(Game& game);

}  // namespace tilvora
