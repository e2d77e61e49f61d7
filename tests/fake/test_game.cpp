// test_game.cpp -- the whole game on the fake platform, its files in the fake's memory.
#include "fake/test_game.h"

#include <fstream>
#include <sstream>

#include "core/loop.h"
#include "core/startup.h"

namespace tilvora {

namespace fs = std::filesystem;

const std::map<std::string, Size>& pictureSizes() {
  static const std::map<std::string, Size> sizes = {
      {"bgs_3x2.png", {1920, 1280}},        {"bgs_4x3.png", {1920, 1440}},
      {"bgs_5x4.png", {1920, 1536}},        {"bgs_16x9.png", {1920, 1080}},
      {"bgs_16x10.png", {1920, 1200}},      {"bgs_17x9.png", {1920, 1017}},
      {"ingame_3x2.png", {1920, 1280}},     {"ingame_4x3.png", {1920, 1440}},
      {"ingame_5x4.png", {1920, 1536}},     {"ingame_16x9.png", {1920, 1080}},
      {"ingame_16x10.png", {1920, 1200}},   {"menuback.png", {1920, 1536}},
      {"levelselect.png", {1920, 1536}},    {"shadow.png", {64, 64}},
      {"pointer.png", {48, 48}},            {"logo.png", {960, 400}},
      {"credits.png", {880, 1030}},         {"quit.png", {700, 585}},
      {"mainmenu.png", {700, 1162}},        {"ingame_menu.png", {700, 737}},
      {"settings.png", {1000, 868}},        {"button.png", {326, 120}},
      {"button_active.png", {326, 120}},    {"gui_pause.png", {128, 128}},
      {"gui_pause_active.png", {128, 128}}, {"gui_clock.png", {128, 128}},
      {"levelselect_back.png", {128, 128}}, {"levelselect_back_active.png", {128, 128}},
      {"level_locked.png", {160, 136}},     {"level_open.png", {160, 136}},
      {"level_finished.png", {160, 136}},   {"levelselect_arrow.png", {160, 136}},
      {"timeback.png", {681, 64}},          {"timefront.png", {681, 64}},
      {"back.png", {256, 256}},
  };
  static const std::map<std::string, Size> withFaces = [] {
    std::map<std::string, Size> all = sizes;
    for (int i = 1; i <= 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "blue%02d.png", i);
      all[name] = {256, 256};
    }
    return all;
  }();
  return withFaces;
}

std::string storedPack(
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
  return bytes;
}

const std::map<std::string, std::string>& shippedLanguageFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> read;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TILVORA_SOURCE_DIR) / "data" / "languages")) {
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

const char* const SoundEntries[] = {
    "music0.ogg", "music1.ogg", "music2.ogg", "music3.ogg",
    "music_kids_play_loop_01.ogg", "chime_tinkle_wood_bell_positive_04.ogg",
    "beep_funny_scanning_targeting_02.ogg", "music_kids_play_loop_02.ogg", "ui_menu_popup_02.ogg",
};

std::vector<std::uint8_t> fakeOgg() { return {'O', 'g', 'g', 'S', 0, 2, 0, 0}; }

}  // namespace

TestGame::TestGame(TestGameOptions opts) : options(std::move(opts)) {
  fake.putDirectory(gameDir);
  fake.putDirectory(home);
  fake.environmentValues["HOME"] = home.string();

  if (options.withDataPack) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    auto add = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
      for (const auto& missing : options.missingEntries)
        if (missing == name) return;
      auto replaced = options.replacedEntries.find(name);
      entries.emplace_back(
          name, replaced != options.replacedEntries.end() ? replaced->second : std::move(bytes));
    };
    add("TitanOne-Regular.ttf", {'w', 'O', 'F', '2', 0, 1});
    for (const char* sound : SoundEntries) add(sound, fakeOgg());
    for (const auto& [name, size] : pictureSizes()) add(name, fakePng(size.w, size.h));
    fake.putFile(gameDir / "Tilvora.data", storedPack(entries));
  }
  // The language pack in its directory form.
  if (options.withLanguages) {
    for (const auto& [name, bytes] : shippedLanguageFiles())
      fake.putFile(gameDir / "Tilvora.languages" / name, bytes);
  }

  if (!options.settingsFile.empty())
    fake.putFile(userDir() / "Tilvora.prefs", options.settingsFile);
  if (!options.progressFile.empty())
    fake.putFile(userDir() / "Tilvora.scores", options.progressFile);

  fake.monitorList = {{0, 0, options.monitorWidth, options.monitorHeight}};
  game.gameDir = gameDir.string() + "/";
  game.args = options.args;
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

bool TestGame::runUntil(int state, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (game.screenState == state) return true;
    if (!frame()) return false;
  }
  return game.screenState == state;
}

void TestGame::pointTo(i64 x, i64 y) {
  fake.input.motionX = x - game.pointerX;
  fake.input.motionY = y - game.pointerY;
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
  const std::string dir = game.saveTo.empty() ? userDir().string() : game.saveTo;
  std::string all;
  for (const std::string& name : fake.namesIn(dir)) {
    if (name.rfind("Log ", 0) == 0 && name.ends_with(".log"))
      all += fake.fileText(dir + "/" + name).value_or("");
  }
  return all;
}

}  // namespace tilvora
