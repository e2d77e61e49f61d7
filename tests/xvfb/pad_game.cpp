// pad_game.cpp -- the real game on SDL in a real window, played with a controller that is no
// device: SDL's virtual joystick of the game-controller type. It is plugged in before the game
// starts, pressed frame by frame to play level 1, pulled out in the middle of the level and
// plugged in again while the game runs. test_controller.sh runs it under Xvfb.
// Usage: pad_game <game directory>   (HOME names the player's folder; the log is written)
// Exit status 0 when every check held; the game's own files are checked by the script.
#include <SDL.h>

#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/loop.h"
#include "core/startup.h"
#include "platform/sdl_platform.h"
#include "ui/focus.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"

namespace tilvora {
namespace {

// A virtual game controller from its plugging in to its pulling out.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Tilvora test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
  }
  ~VirtualPad() { pullOut(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  // Its buttons are numbered as SDL numbers a game controller's.
  void set(SDL_GameControllerButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void pullOut() {
    // The game's end shuts SDL down and takes the joystick with it.
    if (joystick_ && SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
      SDL_JoystickClose(joystick_);
      SDL_JoystickDetachVirtual(index_);
    }
    joystick_ = nullptr;
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// Every check of the run; each failed one is reported at once.
class Checks {
 public:
  void operator()(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

class Player {
 public:
  explicit Player(Game& game) : game_(game) {}

  std::optional<VirtualPad> pad;

  // One frame; false once the game has ended.
  bool frame() {
    if (ended_) return false;
    ended_ = !runFrame(game_);
    return !ended_;
  }
  void frames(int n) {
    for (int i = 0; i < n && frame(); ++i) {
    }
  }
  bool until(ScreenState state, int limit) {
    for (int i = 0; i < limit && game_.screen.state != state; ++i)
      if (!frame()) return false;
    return game_.screen.state == state;
  }
  // A button held for three frames and let go for three, as a thumb would.
  void press(SDL_GameControllerButton button) {
    pad->set(button, true);
    frames(3);
    pad->set(button, false);
    frames(3);
  }
  void move(Direction d) {
    constexpr SDL_GameControllerButton dpad[] = {
        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    press(dpad[static_cast<int>(d)]);
  }
  int focus() const { return game_.focus.index[static_cast<std::size_t>(game_.screen.state)]; }

  // The D-pad to a board element, along the moves the board allows.
  bool focusBoardElement(int target) {
    FocusTargets targets;
    boardFocusTargets(game_, currentRow(game_), targets);
    std::map<int, std::pair<int, Direction>> cameFrom{{focus(), {-1, Direction::Up}}};
    std::deque<int> open{focus()};
    while (!open.empty()) {
      const int at = open.front();
      open.pop_front();
      for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        const int next = boardFocusMove(game_, targets, at, d);
        if (cameFrom.emplace(next, std::pair{at, d}).second) open.push_back(next);
      }
    }
    if (!cameFrom.contains(target)) {
      std::fprintf(stderr, "element %d cannot be reached from %d\n", target, focus());
      return false;
    }
    std::vector<Direction> way;
    for (int at = target; cameFrom[at].first != -1; at = cameFrom[at].first)
      way.insert(way.begin(), cameFrom[at].second);
    for (Direction d : way) move(d);
    if (focus() != target) std::fprintf(stderr, "the focus is on %d, not on %d\n", focus(), target);
    return focus() == target;
  }

  // Turns both tiles of a pair with the pad and waits until they have left the board.
  bool clearPair(std::size_t a, std::size_t b) {
    const Board& board = game_.board;
    for (std::size_t tile : {a, b}) {
      const int element = 1 + static_cast<int>(tile) % board.rows * board.columns +
                          static_cast<int>(tile) / board.rows;
      if (!focusBoardElement(element)) return false;
      press(SDL_CONTROLLER_BUTTON_A);
    }
    for (int i = 0; i < 60 && board.tiles[b].state != TileState::Gone; ++i) frame();
    if (board.tiles[b].state != TileState::Gone)
      std::fprintf(stderr, "tiles %zu and %zu are still there (states %d and %d)\n", a, b,
                   static_cast<int>(board.tiles[a].state), static_cast<int>(board.tiles[b].state));
    return board.tiles[b].state == TileState::Gone;
  }

  bool ended() const { return ended_; }

 private:
  Game& game_;
  bool ended_ = false;
};

int play(const std::string& gameDir) {
  // Plugged in before the game starts: the joystick layer comes up for it first.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    std::fprintf(stderr, "FAIL: no joystick layer: %s\n", SDL_GetError());
    return 1;
  }
  Checks check;
  SdlPlatform platform;
  Game game(platform.roles());
  game.paths.gameDir = gameDir.ends_with('/') ? gameDir : gameDir + "/";
  game.paths.args = {"/LOG"};
  Player player(game);
  player.pad.emplace();
  check(player.pad->plugged(), "the virtual controller is plugged in");
  startUp(game);
  enterLoop(game);

  check(player.until(ScreenState::MainMenu, 400), "the main menu after the splash");
  player.move(Direction::Up);  // shows the focus, on START
  check(game.focus.shown && game.screen.state == ScreenState::MainMenu,
        "a first move only shows the focus");
  player.press(SDL_CONTROLLER_BUTTON_A);  // START
  check(game.screen.state == ScreenState::LevelSelect, "A on START opens the level select");
  player.press(SDL_CONTROLLER_BUTTON_A);  // level 1
  check(player.until(ScreenState::Playing, 300), "level 1 is dealt");
  player.frame();

  std::map<int, std::vector<std::size_t>> pairs;
  for (std::size_t i = 0; i < game.board.tiles.size(); ++i)
    pairs[game.board.tiles[i].face].push_back(i);
  int cleared = 0;
  for (const auto& [face, tiles] : pairs) {
    if (cleared == 2) {
      // Pulled out mid-level: the game goes on, and nothing moves until one is plugged in again.
      const int before = player.focus();
      player.pad->pullOut();
      player.frames(90);
      check(!player.ended() && game.screen.state == ScreenState::Playing,
            "the game runs on after the controller was pulled out");
      check(player.focus() == before, "nothing moves without the controller");
      player.pad.emplace();
      check(player.pad->plugged(), "a controller plugged in while the game runs");
      player.frames(5);
    }
    check(player.clearPair(tiles[0], tiles[1]), "a pair cleared with the controller");
    ++cleared;
  }
  check(game.screen.state == ScreenState::LevelFinished, "level 1 won with the controller");
  player.move(Direction::Down);
  player.press(SDL_CONTROLLER_BUTTON_A);  // MENU
  check(game.screen.state == ScreenState::MainMenu, "MENU leads to the main menu");
  player.frame();
  for (int i = 0; i < 4; ++i) player.move(Direction::Down);
  player.press(SDL_CONTROLLER_BUTTON_A);  // QUIT
  check(game.screen.state == ScreenState::QuitDialog, "QUIT opens the quit dialog");
  player.press(SDL_CONTROLLER_BUTTON_A);  // YES
  check(player.ended(), "YES ends the game");
  return check.failed() ? 1 : 0;
}

}  // namespace
}  // namespace tilvora

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game directory>\n", argv[0]);
    return 2;
  }
  try {
    const int status = tilvora::play(argv[1]);
    if (status == 0) std::puts("controller: OK");
    return status;
  } catch (const tilvora::FatalExit&) {
    std::fprintf(stderr, "FAIL: the game ended with a fatal report\n");
    return 1;
  }
}
