// test_game.h -- a whole game on the fake platform, all of it in memory: a game directory with a
// data pack of stand-in pictures (real sizes, PNG headers only), sounds and font, the real
// language files as a language directory, a HOME, and helpers to run frames and drive the
// pointer and keys.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "ui/game_context.h"

namespace tilvora {

// Screen states print as their numbers in test messages.
inline void PrintTo(ScreenState s, std::ostream* os) { *os << static_cast<int>(s); }

struct TestGameOptions {
  i64 monitorWidth = 1920;
  i64 monitorHeight = 1080;
  std::vector<std::string> args = {"/LOG"};
  std::string settingsFile;  // put into UserDir as Tilvora.prefs when not empty
  std::string progressFile;  // put into UserDir as Tilvora.scores when not empty
  bool withDataPack = true;
  bool withLanguages = true;
  // Entries left out of the pack, and entries whose bytes are replaced.
  std::vector<std::string> missingEntries;
  std::map<std::string, std::vector<std::uint8_t>> replacedEntries;
};

// The native sizes of the game's pictures, by entry name.
const std::map<std::string, Size>& pictureSizes();
// The bytes of a "2zlp" pack of stored entries.
std::string storedPack(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries);
// The shipped language files (made from po/ into the build's languages/), by file name, read
// once per test run.
const std::map<std::string, std::string>& shippedLanguageFiles();

class TestGame {
 public:
  explicit TestGame(TestGameOptions options = {});
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  // Start-up and the entry into the loop; false when a fatal report ended it.
  bool start();
  // One frame; false once the game has ended.
  bool frame();
  void frames(int n);
  // Frames until the state is reached (at most `limit` frames); false if it never is.
  bool runUntil(ScreenState state, int limit = 400);

  // Moves the game's pointer to (x, y) by relative motion, read in the next frame.
  void pointTo(i64 x, i64 y);
  void setLeft(bool down) { fake.input.leftDown = down; }
  // Press the left button for one frame over (x, y), then release it for one frame.
  void clickAt(i64 x, i64 y);
  // A key held for one frame and released in the next (it acts in the second frame).
  void tapKey(KeyName key);
  // A key, or the left button over (x, y), pressed and released between two frames; then the
  // frame that reads it.
  void quickKey(KeyName key);
  void quickClickAt(i64 x, i64 y);
  // A focus key pressed before the next frame, which takes it.
  void pressKey(KeyName key, bool shift = false, bool alt = false);
  // A controller button held for one frame and let go in the next.
  void tapPad(PadButton button);

  // Every log file in SaveTo (or UserDir before SaveTo is known), read from the fake.
  std::string logText() const;
  // The paths below live in the fake's file system only.
  std::filesystem::path userDir() const;

  TestGameOptions options;
  std::filesystem::path gameDir{"/game"};
  std::filesystem::path home{"/home/player"};
  FakePlatform fake;
  Game game{fake.roles()};
  bool ended = false;
  bool fatal = false;
};

}  // namespace tilvora
