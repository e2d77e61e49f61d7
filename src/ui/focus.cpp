#include "ui/focus.h"

#include <algorithm>
#include <limits>

#include "assets/manifest.h"
#include "ui/controls.h"
#include "ui/screen_table.h"

namespace tilvora {

namespace {

bool valid(int index, const FocusTargets& targets) {
  return index >= 0 && index < static_cast<int>(targets.size());
}

// The screen's focused element; a screen whose focus was forgotten starts on its first element.
int& focusedIndex(Game& game, const ScreenRow& row, const FocusTargets& targets) {
  int& index = game.focus.index[static_cast<std::size_t>(row.state)];
  if (!valid(index, targets)) index = row.focus->start(game, targets);
  return index;
}

// This frame's key presses and controller requests join those still waiting, in order.
void collectRequests(Game& game) {
  Focus& focus = game.focus;
  for (const KeyPress& press : game.input.takeKeyPresses())
    if (auto request = requestOfKey(press)) focus.waiting.push_back(*request);
  std::vector<NavRequest> pad;
  padRequests(focus.pad, game.pointer.input.pad, pad);
  focus.backAsked = std::any_of(pad.begin(), pad.end(),
                                [](const NavRequest& r) { return r.command == NavCommand::Back; });
  focus.waiting.insert(focus.waiting.end(), pad.begin(), pad.end());
  // One action a frame serves a flood slowly: beyond a few, the oldest requests are dropped.
  while (focus.waiting.size() > MaxQueuedKeyPresses) focus.waiting.pop_front();
}

// What the screen does for a request that is no focus move; none: the request is dropped here.
using Command = void (*)(Game&);
Command commandFor(const ScreenRow& row, NavCommand command) {
  switch (command) {
    case NavCommand::Back:
      return row.escape;
    case NavCommand::Pause:
      return row.pauseKey;
    case NavCommand::ScreenMode:
      return row.screenModeKey;
    default:
      return nullptr;
  }
}

struct Served {
  bool activate = false;  // the screen's input runs as a click on the focused element
  Command command = nullptr;
};

// Serves the waiting requests in order until one acts; one action a frame, as with the mouse.
// While the focus is hidden a first move only shows it.
Served serveRequests(Game& game, const ScreenRow& row, const FocusTargets& targets) {
  Focus& focus = game.focus;
  Served served;
  while (!focus.waiting.empty()) {
    const NavRequest request = focus.waiting.front();
    focus.waiting.pop_front();
    const bool focusRequest =
        request.command == NavCommand::Move || request.command == NavCommand::Next ||
        request.command == NavCommand::Previous || request.command == NavCommand::Activate;
    if (!focusRequest) {
      served.command = commandFor(row, request.command);
      if (!served.command) continue;
      // The controller's B, Back and Start act and show the focus; the screen-mode keys only act.
      if (request.fromPad) focus.shown = true;
      return served;
    }
    if (!focus.shown) {
      focus.shown = true;
      // A first move only shows where the focus stands; Enter, Space and A act on it at once, as
      // a click there would.
      if (request.command != NavCommand::Activate) continue;
    }
    int& index = focusedIndex(game, row, targets);
    switch (request.command) {
      case NavCommand::Move:
        if (row.focus->sideStep && row.focus->sideStep(game, index, request.direction))
          return served;
        index = row.focus->move(game, targets, index, request.direction);
        break;
      case NavCommand::Next:
        index = nextInOrder(targets, index, 1);
        break;
      case NavCommand::Previous:
        index = nextInOrder(targets, index, -1);
        break;
      default:
        served.activate = true;
        return served;
    }
  }
  return served;
}

}  // namespace

Point centreOf(const FocusTarget& target) {
  return {(target.left + target.right) / 2, (target.top + target.bottom) / 2};
}

int firstAvailable(const Game&, const FocusTargets& targets) {
  for (int i = 0; i < static_cast<int>(targets.size()); ++i)
    if (targets[static_cast<std::size_t>(i)].available) return i;
  return 0;
}

int nearestInDirection(const Game&, const FocusTargets& targets, int from, Direction direction) {
  if (!valid(from, targets)) return from;
  const Point origin = centreOf(targets[static_cast<std::size_t>(from)]);
  int best = from;
  bool bestInCone = false;
  std::int64_t bestScore = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    const FocusTarget& t = targets[static_cast<std::size_t>(i)];
    if (i == from || !t.available) continue;
    const Point c = centreOf(t);
    const std::int64_t dx = c.x - origin.x;
    const std::int64_t dy = c.y - origin.y;
    std::int64_t ahead = 0, across = 0;
    switch (direction) {
      case Direction::Right:
        ahead = dx, across = dy;
        break;
      case Direction::Left:
        ahead = -dx, across = dy;
        break;
      case Direction::Down:
        ahead = dy, across = dx;
        break;
      case Direction::Up:
        ahead = -dy, across = dx;
        break;
    }
    if (ahead <= 0) continue;
    across = across < 0 ? -across : across;
    const bool inCone = across <= 2 * ahead;
    const std::int64_t score = ahead + 3 * across;
    if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = i;
      bestInCone = inCone;
      bestScore = score;
    }
  }
  return best;
}

int nextInOrder(const FocusTargets& targets, int from, int step) {
  const int n = static_cast<int>(targets.size());
  if (n == 0) return from;
  const int start = valid(from, targets) ? from : (step > 0 ? n - 1 : 0);
  for (int k = 1; k <= n; ++k) {
    const int i = ((start + step * k) % n + n) % n;
    if (targets[static_cast<std::size_t>(i)].available) return i;
  }
  return from;
}

void menuFocusTargets(const Game& game, const ScreenRow& row, FocusTargets& targets) {
  const ButtonScreen& screen = menuOf(game, row).buttons;
  for (int i = 1; i <= screen.count(); ++i) {
    const Button& b = screen[i];
    targets.push_back({b.left, b.top, b.right, b.bottom});
  }
}

void resetFocusOnEntry(Focus& focus, const ScreenRow& row) {
  if (row.focus && !row.focus->keepOnEntry) forgetFocus(focus, row.state);
}

void serveScreenInput(Game& game, bool click) {
  // The row is read once: an action that opens another screen never also acts there.
  const ScreenRow& row = currentRow(game);
  Focus& focus = game.focus;
  collectRequests(game);
  if (click) {
    focus.shown = false;  // the mouse is in use again
    focus.waiting.clear();
  }
  FocusTargets targets;
  if (row.focus && (focus.shown || !focus.waiting.empty())) row.focus->targets(game, row, targets);
  // Keys and the controller do nothing where clicks do nothing (the splash, the deal).
  if (targets.empty()) focus.waiting.clear();
  const Served served = serveRequests(game, row, targets);
  if (row.input) {
    if (focus.shown && !targets.empty()) {
      const int index = focusedIndex(game, row, targets);
      row.input(game, centreOf(targets[static_cast<std::size_t>(index)]), served.activate);
    } else {
      // The pointer lives on the screen; the screens take it on their area, from here alone.
      const ScreenArea& area = game.layout.area;
      row.input(game, {game.pointer.x - area.x, game.pointer.y - area.y}, click);
    }
  }
  if (served.command) served.command(game);
}

void drawFocusFrame(Game& game) {
  const ScreenRow& row = currentRow(game);
  if (!game.focus.shown || !row.focus) return;
  FocusTargets targets;
  row.focus->targets(game, row, targets);
  if (targets.empty()) return;
  // Drawing changes nothing: a forgotten focus is shown where it will start.
  int index = game.focus.index[static_cast<std::size_t>(row.state)];
  if (!valid(index, targets)) index = row.focus->start(game, targets);
  const FocusTarget& t = targets[static_cast<std::size_t>(index)];
  if (!t.framed) return;
  game.pictures.zoomSprite(slot::FocusFrame, t.right - t.left, t.bottom - t.top);
  game.video.drawSprite(slot::FocusFrame, t.left, t.top, DrawMode::Alpha);
}

}  // namespace tilvora
