// test_game.cpp -- the whole game on the fake platform, its files in the fake's memory.
#include "fake/test_game.h"

#include <fstream>
#include <sstream>

#include "assets/manifest.h"
#include "core/fatal.h"
#include "core/loop.h"
#include "core/startup.h"

namespace tilvora {

namespace fs = std::filesystem;

// Sets up a complete game on an in-memory platform and steps it one frame at a time. The
// constructor fills `fake` with the directories, pack, languages, saved files and monitor, so
// options must be final before construction; `start()` then runs start-up and enters the loop. The
// input helpers write into `fake`, and except for `pointTo()` they also run the frames that read
// the input. `ended` is shared by `start()` and `frame()`: once it is set, `frame()` returns false
// without touching the game.
const std::map<std::string, Size>& pictureSizes() {
  static const std::map<std::string, Size> sizes = [] {
    std::map<std::string, Size> all;
    for (const manifest::Entry& e : manifest::entries())
      if (e.kind == manifest::EntryKind::Picture) all[e.name] = e.native;
    return all;
  }();
  return sizes;
}

std::string storedPack(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
  std::string bytes = "2zlp";
  // Appends the low `n` bytes of `v`, lowest first: 300 with `n` = 2 becomes 0x2C, 0x01.
  auto put = [&bytes](std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  for (const auto& [name, data] : entries) {
    // The same length goes in twice because the data is stored uncompressed, so both size fields
    // are equal.
    put(data.size(), 8);
    put(data.size(), 8);
    put(name.size(), 2);
    bytes += name;
    bytes.append(data.begin(), data.end());
  }
  return bytes;
}

const std::map<std::string, std::string>& shippedLanguageFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> read;
    // Reads the real disk, not the fake, and throws if the build's languages directory does not
    // exist. Iteration order is unspecified, but the map sorts by file name.
    for (const auto& entry : fs::directory_iterator(fs::path(TILVORA_BUILD_DIR) / "languages")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      read[entry.path().filename().string()] = bytes.str();
    }
    return read;
  }();
  return files;
}

namespace {

constexpr auto SoundEntries = [] {
  std::array<const char*, std::size(manifest::Sounds)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = manifest::Sounds[i].name;
  return names;
}();

std::vector<std::uint8_t> fakeOgg() { return {'O', 'g', 'g', 'S', 0, 2, 0, 0}; }

}  // namespace

TestGame::TestGame(TestGameOptions opts) : options(std::move(opts)) {
  fake.putDirectory(gameDir);
  fake.putDirectory(home);
  fake.environmentValues["HOME"] = home.string();

  if (options.withDataPack) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    auto add = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
      // Leaving out wins over replacing: a name in both options gets no entry.
      for (const auto& missing : options.missingEntries)
        if (missing == name) return;
      // Only names passed to `add` are looked up, so a replacement under any other name has no
      // effect.
      auto replaced = options.replacedEntries.find(name);
      entries.emplace_back(
          name, replaced != options.replacedEntries.end() ? replaced->second : std::move(bytes));
    };
    add("TitanOne-Regular.ttf", {'w', 'O', 'F', '2', 0, 1});
    for (const char* fallback : manifest::FallbackFontEntries)
      add(fallback, {'w', 'O', 'F', '2', 0, 2});
    for (const char* sound : SoundEntries) add(sound, fakeOgg());
    for (const auto& [name, size] : pictureSizes()) add(name, fakePng(size.w, size.h));
    fake.putFile(gameDir / "Tilvora.data", storedPack(entries));
  }
  // The language pack in its directory form.
  if (options.withLanguages) {
    for (const auto& [name, bytes] : shippedLanguageFiles())
      fake.putFile(gameDir / "Tilvora.languages" / name, bytes);
  }

  // An empty string means no file, so these options cannot produce an existing but empty one.
  if (!options.settingsFile.empty())
    fake.putFile(userDir() / "Tilvora.prefs", options.settingsFile);
  if (!options.progressFile.empty())
    fake.putFile(userDir() / "Tilvora.scores", options.progressFile);

  fake.monitorList = {{0, 0, options.monitorWidth, options.monitorHeight}};
  game.paths.gameDir = gameDir.string() + "/";
  game.paths.args = options.args;
}

fs::path TestGame::userDir() const { return home / ".brackwyn game studio" / "Tilvora"; }

bool TestGame::start() {
  try {
    // As the game's main does: running out of memory is a fatal report too.
    guardMemory(game, [this] {
      startUp(game);
      enterLoop(game);
    });
    return true;
  } catch (const FatalExit&) {
    // Setting `ended` as well keeps later `frame()` calls from running a game whose start-up
    // failed.
    ended = fatal = true;
    return false;
  }
}

bool TestGame::frame() {
  if (ended) return false;
  try {
    guardMemory(game, [this] {
      // A normal end sets only `ended`; `fatal` stays false unless `FatalExit` was thrown.
      if (!runFrame(game)) ended = true;
    });
  } catch (const FatalExit&) {
    ended = fatal = true;
  }
  return !ended;
}

void TestGame::frames(int n) {
  for (int i = 0; i < n && frame(); ++i) {
  }
}

bool TestGame::runUntil(ScreenState state, int limit) {
  for (int i = 0; i < limit; ++i) {
    // Tested before each frame, so a state already reached costs no frame.
    if (game.screen.state == state) return true;
    if (!frame()) return false;
  }
  return game.screen.state == state;
}

void TestGame::pointTo(i64 x, i64 y) {
  // The distance is taken from the pointer's position now: from 460 to 500 gives 40. It is
  // assigned, not added, so a second call before a frame replaces the first.
  fake.input.motionX = x - game.pointer.x;
  fake.input.motionY = y - game.pointer.y;
}

void TestGame::clickAt(i64 x, i64 y) {
  pointTo(x, y);
  // The motion and the press are both in place for the same frame.
  setLeft(true);
  frame();
  setLeft(false);
  frame();
}

void TestGame::tapKey(KeyName key) {
  fake.input.keys[static_cast<int>(key)] = true;
  frame();
  fake.input.keys[static_cast<int>(key)] = false;
  frame();
}

void TestGame::quickKey(KeyName key) {
  fake.input.keysTapped[static_cast<int>(key)] = true;
  frame();
}

void TestGame::quickClickAt(i64 x, i64 y) {
  pointTo(x, y);
  fake.input.leftTapped = true;
  frame();
}

void TestGame::pressKey(KeyName key, bool shift, bool alt) {
  fake.keyPresses.push_back({key, shift, alt, false});
  frame();
}

void TestGame::tapPad(PadButton button) {
  fake.input.pad.buttons[static_cast<int>(button)] = true;
  frame();
  fake.input.pad.buttons[static_cast<int>(button)] = false;
  frame();
}

std::string TestGame::logText() const {
  const std::string dir = game.paths.saveTo.empty() ? userDir().string() : game.paths.saveTo;
  std::string all;
  for (const std::string& name : fake.namesIn(dir)) {
    // `rfind` from position 0 can match only at the start of the name.
    if (name.rfind("Log ", 0) == 0 && name.ends_with(".log"))
      all += fake.fileText(dir + "/" + name).value_or("");
  }
  return all;
}

}  // namespace tilvora
