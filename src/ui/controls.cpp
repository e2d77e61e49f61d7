/*
 * Turns key presses and the controller's state into the same NavRequest values, so that the focus
 * code need not know which device asked. A key press is judged on its own. The controller is read
 * as a state each frame, so padRequests compares it with the PadLatch to find what was pressed,
 * released or held, and must run once a frame for its counts to be frames.
 */
#include "ui/controls.h"

#include <cstdlib>
#include <utility>

namespace tilvora {

namespace {

NavRequest move(Direction d, bool fromPad) { return {NavCommand::Move, d, fromPad}; }

// Whether a direction held for `frames` frames (1 in the first) moves the focus in this frame.
bool repeatsNow(int frames) {
  if (frames == 1) return true;
  // With a delay of 24 and an interval of 6, a held direction moves in frames 1, 24, 30, 36 and so
  // on.
  return frames >= PadRepeatDelay && (frames - PadRepeatDelay) % PadRepeatInterval == 0;
}

}  // namespace

std::optional<NavRequest> requestOfKey(const KeyPress& press) {
  switch (press.key) {
    case KeyName::Up:
      return move(Direction::Up, false);
    case KeyName::Down:
      return move(Direction::Down, false);
    case KeyName::Left:
      return move(Direction::Left, false);
    case KeyName::Right:
      return move(Direction::Right, false);
    case KeyName::Tab:
      if (press.alt) return std::nullopt;  // Alt+Tab belongs to the desktop's window switcher
      // Repeats are let through, so a held Tab keeps stepping.
      return NavRequest{press.shift ? NavCommand::Previous : NavCommand::Next};
    case KeyName::Enter:
    case KeyName::KeypadEnter:
      if (press.repeat) return std::nullopt;
      return NavRequest{press.alt ? NavCommand::ScreenMode : NavCommand::Activate};
    case KeyName::Space:
      if (press.repeat) return std::nullopt;
      return NavRequest{NavCommand::Activate};
    case KeyName::F11:
      if (press.repeat) return std::nullopt;
      return NavRequest{NavCommand::ScreenMode};
    default:  // the other keys move no focus
      break;
  }
  return std::nullopt;
}

std::optional<Direction> padDirection(const PadSnapshot& pad) {
  constexpr std::pair<PadButton, Direction> DPad[] = {{PadButton::Up, Direction::Up},
                                                      {PadButton::Down, Direction::Down},
                                                      {PadButton::Left, Direction::Left},
                                                      {PadButton::Right, Direction::Right}};
  for (const auto& [button, direction] : DPad)
    if (pad.down(button)) return direction;
  const int x = std::abs(pad.stickX);
  const int y = std::abs(pad.stickY);
  if (x < StickDeadZone && y < StickDeadZone) return std::nullopt;
  if (x > y) return pad.stickX > 0 ? Direction::Right : Direction::Left;
  // A stick pushed equally far on both axes counts as vertical.
  return pad.stickY > 0 ? Direction::Down : Direction::Up;
}

void padRequests(PadLatch& latch, const PadSnapshot& pad, std::vector<NavRequest>& out) {
  const std::optional<Direction> direction = padDirection(pad);
  // A new direction, or none, restarts the count, so going from Up to Right moves at once.
  if (direction != latch.held) {
    latch.held = direction;
    latch.heldFrames = 0;
  }
  // The count rises before the test, so the first frame is 1.
  if (latch.held && repeatsNow(++latch.heldFrames)) out.push_back(move(*latch.held, true));

  // A and Start act when pressed; B and Back when let go, as Escape does.
  struct Mapped {
    PadButton button;
    NavCommand command;
    bool onRelease;
  };
  constexpr Mapped Buttons[] = {{PadButton::A, NavCommand::Activate, false},
                                {PadButton::B, NavCommand::Back, true},
                                {PadButton::Start, NavCommand::Pause, false},
                                {PadButton::Back, NavCommand::Back, true}};
  bool back = false;  // B and Back let go together are one Back
  for (const auto& [button, command, onRelease] : Buttons) {
    const auto b = static_cast<std::size_t>(button);
    const bool down = pad.down(button);
    const bool acts = onRelease ? !down && latch.wasDown[b] : down && !latch.wasDown[b];
    // The latch is updated before a request can be dropped; otherwise a second Back would act
    // again in the next frame.
    latch.wasDown[b] = down;
    if (!acts || (command == NavCommand::Back && std::exchange(back, true))) continue;
    // The direction is only a filler here; it is read for Move alone.
    out.push_back({command, Direction::Up, true});
  }
}

}  // namespace tilvora
