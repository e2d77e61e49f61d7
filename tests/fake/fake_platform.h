// fake_platform.h -- a platform for whole-game tests: records what is drawn, played and shown,
// feeds scripted input, a scripted clock, date and seed, decodes only the size of a PNG, and keeps
// its files, directories and environment in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/icu_text.h"
#include "platform/platform.h"

namespace tilvora {

struct FakeSprite {
  Size size;
  Size zoom;  // the size it is drawn at
  std::optional<Rect> clip;
  bool withAlpha = false;
  int copiedFrom = -1;
};

struct DrawCall {
  SpriteId sprite;
  i64 x;
  i64 y;
  DrawMode mode;
  int opacity;
  Size zoom;
  std::optional<Rect> clip;
};

struct TextCall {
  SpriteId sprite;
  int font;
  i64 x;
  i64 y;
  std::string text;
  Colour front;
  Colour back;
  TextMode mode;
};

struct SoundEvent {
  enum Kind { Play, Loop, Pause, Resume, Stop, Volume } kind;
  int slot;
  int channel;
  int volume;
};

struct FakeChannel {
  int slot = -1;
  SoundStatus status = SoundStatus::Stopped;
  bool loop = false;
};

// A file of the fake's file system.
struct FakeFile {
  std::string bytes;
  unsigned mode = 0644;
  i64 secondsSinceChange = 0;
};

class FakePlatform : public Files,
                     public Host,
                     public Video,
                     public Pictures,
                     public Sounds,
                     public Input,
                     public Session,
                     public Desktop {
 public:
  FakePlatform();
  // The fake plays every role itself but the text's: Unicode's rules are the real ICU's, which
  // need no machine beyond the process.
  [[nodiscard]] Platform roles() {
    return {*this, *this, *this, *this, *this, *this, *this, textRules, *this};
  }

  // --- knobs for tests ---
  // What the desktop tells the game at its next poll, and whether the game started listening.
  DesktopNews desktopNews;
  bool desktopWatched = false;
  bool failSprites = false, failKeyboard = false, failMouse = false, failSound = false;
  std::string soundFailure;            // the sound system's words when failSound (may be empty)
  std::vector<std::string> soundNews;  // what the next frame hears of the sound device
  bool failScreen = false;
  bool active = true;
  std::vector<Monitor> monitorList{{0, 0, 1920, 1080}};
  // Where windows may go: unknown (0) unless a test gives a desktop.
  WindowRoom desktopRoom;
  std::uint64_t now = 1000;  // the clock; sleeps and pacing advance it
  std::vector<WindowEvent> pendingEvents;
  bool quitEvent = false;
  bool loseDisplayInMessageBox = false;  // the display goes away while a message box shows
  // Buttons, keys and controllers held now; motion and taps are consumed by the next read.
  InputSnapshot input;
  // Readings given out whole, oldest first, before `input` is read again: input that changes
  // between two readings of one frame.
  std::deque<InputSnapshot> readings;
  std::vector<KeyPress> keyPresses;  // focus keys pressed since the game last took them
  // Text metrics: each code point is fontSize / 2 wide, a line fontSize high.
  std::map<int, int> fontSizes;
  IcuText textRules;

  // --- the file system, in memory; paths are kept absolute and without "." or ".." parts ---
  std::map<std::string, FakeFile> files;
  std::map<std::string, unsigned> directories;  // path -> mode; "/" is always there
  std::string workingDirectory = "/";           // where relative paths start
  // A directory without its owner's write bit takes no new files; a file without its owner's
  // read bit cannot be read, as on a real disk for an ordinary user.
  bool failRename = false;  // atomic writes fail at their last step
  unsigned umask = 022;     // taken from the permission bits of every new file
  // Reading this file throws std::bad_alloc, as an allocation too large for the machine does.
  std::optional<std::string> exhaustMemoryOn;
  // Opening these files for reading fails because of a limit of the system (the value is its
  // words for it, "Too many open files"), told to the onReadLimit handler.
  std::map<std::string, std::string> readLimits;
  ReadLimitHandler readLimitHandler;
  // Like a file size limit of the process: a write that would make a file larger fails (the log
  // keeps what fitted and goes bad).
  std::optional<std::size_t> fileSizeLimit;
  // Lock files whose lock another process holds: lockFile gives nothing for them.
  std::set<std::string> busyLocks;

  // --- the environment, the wall-clock date and the dealing seed ---
  std::map<std::string, std::string> environmentValues;
  std::optional<std::string> passwordHomeDir = "/home/nobody";
  std::string exePath = "/game/Tilvora";
  DateTime date{2026, 12, 14, 11, 48, 20};
  std::optional<RandomSeed> fixedSeed;  // else every seed differs from the one before
  // What addressSpaceLeft answers: nothing is no address-space limit.
  std::optional<i64> addressSpace;

  // --- what the game did ---
  std::map<SpriteId, FakeSprite> sprites;
  std::map<ImageId, Size> images;
  std::vector<DrawCall> draws;           // draws since the last present
  std::vector<DrawCall> presentedDraws;  // the draws of the last presented frame
  std::vector<TextCall> texts;
  std::vector<SoundEvent> soundEvents;
  std::map<int, FakeChannel> channels;
  std::map<int, bool> soundsLoaded;
  std::set<int> musicSlots;  // the slots loaded as music tracks: one of them plays at a time
  std::vector<std::pair<std::string, std::string>> messageBoxes;
  std::vector<std::string> stderrLines;  // printError's lines
  std::vector<std::string> locksTaken;   // lockFile's paths, as asked
  std::set<std::string> locksHeld;       // the (normalised) lock paths held now
  // What the game asked to be done when the display goes away (onDisplayLost).
  std::function<void()> displayLostHandler;
  bool displayLost = false;  // the real platform would have ended the process with 1 by now
  int presents = 0;
  int volume = 100;
  bool screenIsOpen = false;
  ScreenMode openMode = ScreenMode::Fullscreen;
  Size openSize;
  std::string openTitle;
  WindowPlacement openPlacement = WindowPlacement::DesktopCentre;
  int screenOpens = 0;
  bool windowShown = false;
  int iconified = 0;
  bool pointerCaptured = false;
  bool shutDown = false;
  std::vector<std::uint8_t> fontBytes;
  std::vector<std::vector<std::uint8_t>> fallbackFonts;  // in the order installed

  // --- test helpers for the file system ---
  // The path as the fake keeps it.
  std::string normalise(std::string_view path) const;
  // A file (and every missing directory above it, mode 0755).
  void putFile(const std::string& path, std::string_view bytes, unsigned mode = 0644);
  void putDirectory(const std::string& path, unsigned mode = 0755);
  void setMode(const std::string& path, unsigned mode);
  // The bytes of a file, or nothing when there is no such file.
  std::optional<std::string> fileText(const std::string& path) const;
  bool exists(const std::string& path) const;
  bool isDirectory(const std::string& path) const;
  // The names directly inside a directory, sorted; empty when there is none.
  std::vector<std::string> namesIn(const std::string& dir) const;

  // The connection to the display breaks: the game's handler runs, as the real platform runs it
  // just before it ends the process.
  void loseDisplay() {
    displayLost = true;
    if (displayLostHandler) displayLostHandler();
  }

  // Draw calls of the current frame that show a given sprite.
  std::vector<DrawCall> drawsOf(SpriteId id) const;
  // Which channels play a slot now (playing or paused).
  std::vector<int> channelsOf(int slot) const;
  bool playing(int slot) const;

  // --- Platform ---
  bool initSprites() override { return !failSprites; }
  bool initKeyboard() override { return !failKeyboard; }
  bool initMouse() override { return !failMouse; }
  bool initSound() override { return !failSound; }
  std::string soundError() override { return failSound ? soundFailure : ""; }
  std::vector<std::string> deviceNews() override { return std::exchange(soundNews, {}); }
  void shutdown() override;

  void watchLook() override { desktopWatched = true; }
  DesktopNews pollDesktop() override { return std::exchange(desktopNews, {}); }

  std::uint64_t ticksMs() override { return now; }
  void sleepMs(int ms) override {
    if (ms > 0) now += static_cast<std::uint64_t>(ms);
  }
  SystemInfo systemInfo() override;
  std::optional<i64> addressSpaceLeft() override { return addressSpace; }
  std::vector<Monitor> monitors() override { return monitorList; }

  bool openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title,
                  WindowPlacement placement = WindowPlacement::DesktopCentre) override;
  WindowRoom windowRoom() override { return desktopRoom; }
  void closeScreen() override;
  bool screenOpen() override { return screenIsOpen; }
  void showWindow() override { windowShown = true; }
  void iconifyWindow() override { ++iconified; }
  bool screenActive() override { return active; }
  std::optional<WindowEvent> pollWindowEvent() override;
  bool quitRequested() override { return quitEvent; }
  void printError(const std::string& text) override { stderrLines.push_back(text); }
  void present() override;
  std::optional<Pixels> grabScreen() override;
  void showMessageBox(const std::string& title, const std::string& text) override {
    messageBoxes.emplace_back(title, text);
    if (loseDisplayInMessageBox) loseDisplay();
  }
  void onDisplayLost(std::function<void()> handler) override {
    displayLostHandler = std::move(handler);
  }

  bool decodeImage(ImageId id, std::span<const std::uint8_t> png) override;
  Size imageSize(ImageId id) override;
  void resizeImage(ImageId id, i64 w, i64 h) override { images[id] = {w, h}; }
  void extendImageDown(ImageId id, i64 h) override;
  void carryImageOut(ImageId id, const CarryOut& carry) override;
  void freeImage(ImageId id) override { images.erase(id); }

  bool loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) override;
  bool createSprite(SpriteId id, i64 w, i64 h) override;
  void drawImageIntoSprite(SpriteId, ImageId, i64, i64) override {}
  void fillSprite(SpriteId, Rect, Colour) override {}
  bool copySprite(SpriteId target, SpriteId source) override;
  void freeSprite(SpriteId id) override { sprites.erase(id); }
  bool spriteExists(SpriteId id) override { return sprites.count(id) != 0; }
  Size spriteSize(SpriteId id) override;
  void zoomSprite(SpriteId id, i64 w, i64 h) override;
  void clipSprite(SpriteId id, Rect source) override;
  void unclipSprite(SpriteId id) override;
  void drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity) override;

  bool installFont(std::vector<std::uint8_t> bytes, FontUse use = FontUse::Game) override;
  bool createFont(int fontSlot, int pointSize) override;
  Size measureText(int fontSlot, const std::string& utf8) override;
  i64 drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8, Colour front,
               Colour back, TextMode mode) override;

  bool loadSound(int slot, std::span<const std::uint8_t> ogg) override;
  bool loadMusic(int slot, std::span<const std::uint8_t> ogg) override;
  int playSound(int slot, bool loop, int volume) override;
  SoundStatus soundStatus(int slot, int channel) override;
  void pauseSound(int slot, int channel) override;
  void resumeSound(int slot, int channel) override;
  void stopSound(int slot, int channel) override;
  void setVolumeAll(int v) override;
  void setChannelVolume(int channel, int v) override;

  InputSnapshot readInput() override;
  std::vector<KeyPress> takeKeyPresses() override;
  void capturePointer(bool captured) override { pointerCaptured = captured; }

  FileBytes readFile(const std::string& path, std::size_t maxBytes) override;
  FileBytes readFileStart(const std::string& path, std::size_t maxBytes) override;
  WriteResult writeFileAtomically(const std::string& path, std::string_view bytes) override;
  NewFile writeNewFile(const std::function<std::string(int)>& pathFor, int names,
                       std::string_view bytes) override;
  bool removeFile(const std::string& path) override;
  WriteResult createDirectory(const std::string& path) override;
  WriteResult canWriteIn(const std::string& dir) override;
  std::unique_ptr<FileLock> lockFile(const std::string& path, int waitMs) override;
  PathInfo pathInfo(const std::string& path) override;
  std::optional<std::vector<std::string>> listDirectory(const std::string& path) override;
  std::unique_ptr<RandomAccessFile> openRandomAccess(const std::string& path) override;
  void onReadLimit(ReadLimitHandler handler) override { readLimitHandler = std::move(handler); }
  NewLineFile createLineFile(const std::string& path) override;

  std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) override;
  std::unique_ptr<ArchiveReader> openArchiveBytes(std::span<const std::uint8_t> bytes) override;

  std::optional<std::string> environment(const std::string& name) override;
  std::optional<std::string> passwordHome() override { return passwordHomeDir; }
  std::string executablePath() override { return exePath; }

  DateTime localDateTime() override { return date; }
  RandomSeed randomSeed() override;

 private:
  class LogLines;
  class HeldLock;
  FakeChannel* channelFor(int slot, int channel);
  // A new entry may go into the directory of this (normalised) path.
  bool canCreateIn(const std::string& path) const;
  // Why no new entry can go there, in the system's words; empty when one can.
  std::string whyNotCreateIn(const std::string& path) const;
  // Why a file cannot be read, or None with the file.
  ReadFailure findReadable(const std::string& path, const FakeFile*& file);
  int nextChannel_ = 1;
  std::uint32_t seedsGiven_ = 0;
};

// Size of a PNG from its header, or nothing when the bytes are not a PNG.
std::optional<Size> pngSize(std::span<const std::uint8_t> png);
// A minimal valid-looking PNG header of a given size (enough for the fake's decoder).
std::vector<std::uint8_t> fakePng(i64 w, i64 h);

}  // namespace tilvora
