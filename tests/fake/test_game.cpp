#include "fake/test_game.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "assets/manifest.h"
#include "core/fatal.h"
#include "core/loop.h"
#include "core/startup.h"

namespace tilvora {

namespace fs = std::filesystem;

const std::map<std::string, Size>& pictureSizes() {
  static const std::map<std::string, Size> sizes = [] {
    std::map<std::string, Size> all;
    for (const manifest::Entry& e : manifest::entries())
      if (e.kind == manifest::EntryKind::Picture) all[e.name] = e.native;
    return all;
  }();
  return sizes;
}

void writeStoredPack(const fs::path& path,
                     const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
  std::string bytes = "2zlp";
  auto put = [&bytes](std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  for (const auto& [name, data] : entries) {
    put(data.size(), 8);
    put(data.size(), 8);
    put(name.size(), 2);
    bytes += name;
    bytes.append(data.begin(), data.end());
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

// The sounds in their load order, as the manifest names them.
constexpr auto SoundEntries = [] {
  std::array<const char*, std::size(manifest::Sounds)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = manifest::Sounds[i].name;
  return names;
}();

std::vector<std::uint8_t> fakeOgg() { return {'O', 'g', 'g', 'S', 0, 2, 0, 0}; }

}  // namespace

TestGame::TestGame(TestGameOptions opts) : options(std::move(opts)) {
  static int counter = 0;
  root = fs::temp_directory_path() /
         ("tilvora-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  fs::remove_all(root);
  gameDir = root / "game";
  home = root / "home";
  fs::create_directories(gameDir);
  fs::create_directories(home);

  if (options.withDataPack) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    auto add = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
      for (const auto& missing : options.missingEntries)
        if (missing == name) return;
      auto replaced = options.replacedEntries.find(name);
      entries.emplace_back(name, replaced != options.replacedEntries.end() ? replaced->second
                                                                           : std::move(bytes));
    };
    add("TitanOne-Regular.ttf", {'w', 'O', 'F', '2', 0, 1});
    for (const char* sound : SoundEntries) add(sound, fakeOgg());
    for (const auto& [name, size] : pictureSizes()) add(name, fakePng(size.w, size.h));
    writeStoredPack(gameDir / "Tilvora.data", entries);
  }
  if (options.withLanguages)
    fs::create_directory_symlink(fs::path(TILVORA_SOURCE_DIR) / "data" / "languages",
                                 gameDir / "Tilvora.languages");

  const char* h = std::getenv("HOME");
  hadHome_ = h != nullptr;
  if (h) savedHome_ = h;
  ::setenv("HOME", home.c_str(), 1);

  if (!options.settingsFile.empty() || !options.progressFile.empty()) {
    fs::create_directories(userDir());
    if (!options.settingsFile.empty())
      std::ofstream(userDir() / "Tilvora.prefs", std::ios::binary) << options.settingsFile;
    if (!options.progressFile.empty())
      std::ofstream(userDir() / "Tilvora.scores", std::ios::binary) << options.progressFile;
  }

  fake.monitorList = {{0, 0, options.monitorWidth, options.monitorHeight}};
  game.paths.gameDir = gameDir.string() + "/";
  game.paths.args = options.args;
}

TestGame::~TestGame() {
  if (hadHome_)
    ::setenv("HOME", savedHome_.c_str(), 1);
  else
    ::unsetenv("HOME");
  std::error_code ec;
  fs::remove_all(root, ec);
}

fs::path TestGame::userDir() const { return home / ".brackwyn game studio" / "Tilvora"; }

bool TestGame::start() {
  try {
    startUp(game);
    enterLoop(game);
    return true;
  } catch (const FatalExit&) {
    ended = fatal = true;
    return false;
  }
}

bool TestGame::frame() {
  if (ended) return false;
  try {
    if (!runFrame(game)) ended = true;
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
    if (game.screen.state == state) return true;
    if (!frame()) return false;
  }
  return game.screen.state == state;
}

void TestGame::pointTo(i64 x, i64 y) {
  fake.input.motionX = x - game.pointer.x;
  fake.input.motionY = y - game.pointer.y;
}

void TestGame::clickAt(i64 x, i64 y) {
  pointTo(x, y);
  setLeft(true);
  frame();
  setLeft(false);
  frame();
}

void TestGame::tapKey(Key key) {
  fake.input.keys[static_cast<int>(key)] = true;
  frame();
  fake.input.keys[static_cast<int>(key)] = false;
  frame();
}

std::string TestGame::logText() const {
  const fs::path dir = game.paths.saveTo.empty() ? userDir() : fs::path(game.paths.saveTo);
  std::string all;
  if (!fs::exists(dir)) return all;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Log ", 0) == 0 && entry.path().extension() == ".log") {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      all += ss.str();
    }
  }
  return all;
}

}  // namespace tilvora
