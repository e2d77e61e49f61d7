// test_game.h -- a whole game on the fake platform: a temporary game directory with a data pack of
// stand-in pictures (real sizes, PNG headers only), sounds and font, the real language files, a
// temporary HOME, and helpers to run frames and drive the pointer and keys.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ui/game.h"
#include "fake/fake_platform.h"

namespace tilvora {

// Screen states print as their numbers in test messages.
inline void PrintTo(ScreenState s, std::ostream* os) { *os << static_cast<int>(s); }

struct TestGameOptions {
  i64 monitorWidth = 1920;
  i64 monitorHeight = 1080;
  std::vector<std::string> args = {"/LOG"};
  std::string settingsFile;  // written to UserDir as Tilvora.prefs when not empty
  std::string progressFile;  // written to UserDir as Tilvora.scores when not empty
  bool withDataPack = true;
  bool withLanguages = true;
  // Entries left out of the pack, and entries whose bytes are replaced.
  std::vector<std::string> missingEntries;
  std::map<std::string, std::vector<std::uint8_t>> replacedEntries;
};

// The native sizes of the game's pictures, by entry name.
const std::map<std::string, Size>& pictureSizes();
// Writes a "2zlp" pack of stored entries.
void writeStoredPack(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries);

class TestGame {
 public:
  explicit TestGame(TestGameOptions options = {});
  ~TestGame();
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
  void tapKey(Key key);

  std::string logText() const;
  std::filesystem::path userDir() const;

  TestGameOptions options;
  std::filesystem::path root;
  std::filesystem::path gameDir;
  std::filesystem::path home;
  FakePlatform fake;
  Game game{fake};
  bool ended = false;
  bool fatal = false;

 private:
  std::string savedHome_;
  bool hadHome_ = false;
};

}  // namespace tilvora
