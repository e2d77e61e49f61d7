// platform.h -- the one seam between the game and the machine: screen, sprites, text, sounds,
// input, clock, message box, files, archives, the environment, the date and the dealing seed, in
// plain types of ours. The SDL implementation lives beside this header; tests use a fake that
// records what was drawn, played and written and keeps its files in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilvora {

using i64 = std::int64_t;

// A colour packed as red | green << 8 | blue << 16 | alpha << 24. Colours "without alpha" have 0
// in the top byte and are treated as opaque by every drawing operation.
using Colour = std::uint32_t;
constexpr Colour rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }
constexpr Colour rgba(unsigned r, unsigned g, unsigned b, unsigned a) {
  return r | g << 8 | b << 16 | static_cast<Colour>(a) << 24;
}

struct Size {
  i64 w = 0;
  i64 h = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  i64 x = 0;
  i64 y = 0;
  i64 w = 0;
  i64 h = 0;
  bool operator==(const Rect&) const = default;
};

// Sprite and image ids are chosen by the game (fixed slots 0..89, automatic slots above 1000).
using SpriteId = int;
using ImageId = int;

// How a sprite is put on the screen: Opaque replaces the pixels (colour times its own alpha),
// Alpha blends by the sprite's alpha channel.
enum class DrawMode { Opaque, Alpha };

// How text is drawn into a sprite: Opaque puts a box of the back colour behind exactly the text,
// Blend draws only the anti-aliased glyphs over what is there.
enum class TextMode { Opaque, Blend };

enum class ScreenMode { Fullscreen = 0, Windowed = 1, Borderless = 2 };

enum class WindowEvent { Repaint, Minimised, Restored, Activated, Deactivated, Close };

enum class Key { F2, M, N, Escape, KeypadPlus, KeypadMinus };
constexpr int KeyCount = 6;

// The keys that move and use the focus. Each press is one event; a held key sends more events,
// marked as repeats, at the system's key repeat.
enum class NavKey { Up, Down, Left, Right, Tab, Enter, KeypadEnter, Space, F11 };

// At most this many presses wait to be taken; beyond it the oldest are dropped.
inline constexpr std::size_t MaxQueuedKeyPresses = 32;

struct KeyPress {
  NavKey key = NavKey::Enter;
  bool shift = false;
  bool alt = false;
  bool repeat = false;
  bool operator==(const KeyPress&) const = default;
};

// The buttons of a game controller that the game reads, by their place on a standard pad (the
// D-pad, the face buttons A and B, Start, and Back or Select).
enum class PadButton { Up, Down, Left, Right, A, B, Start, Back };
constexpr int PadButtonCount = 8;

// Every connected game controller together: a button is down when it is down on any of them, and
// the left stick is the one pushed furthest (-32768..32767 on each axis, y growing downwards).
struct PadSnapshot {
  bool buttons[PadButtonCount] = {};
  int stickX = 0;
  int stickY = 0;
  bool down(PadButton b) const { return buttons[static_cast<int>(b)]; }
};

// What the mouse, keyboard and controllers show right now. Motion is relative and accumulates
// until read. A tap is a press and its release both since the last reading, too quick for the
// state now to show it.
struct InputSnapshot {
  i64 motionX = 0;
  i64 motionY = 0;
  bool leftDown = false;
  bool rightDown = false;
  bool keys[KeyCount] = {};
  PadSnapshot pad;
  bool leftTapped = false;
  bool keysTapped[KeyCount] = {};
  bool down(Key k) const { return keys[static_cast<int>(k)]; }
  bool tapped(Key k) const { return keysTapped[static_cast<int>(k)]; }
};

enum class SoundStatus { Stopped, Playing, Paused };

// RGBA pixels, 4 bytes a pixel, rows top to bottom.
struct Pixels {
  i64 width = 0;
  i64 height = 0;
  std::vector<std::uint8_t> rgba;
};

// Text of the system queries written to the log header.
struct SystemInfo {
  std::string cpuName;
  i64 cpusConfigured = 1;
  i64 cpusOnline = 1;
  i64 memoryTotal = 0;
  i64 memoryFree = 0;
  std::string kernelRelease;  // empty when the kernel cannot be queried
};

struct Monitor {
  i64 x = 0;
  i64 y = 0;
  i64 w = 0;
  i64 h = 0;
};

// The local wall-clock date and time, as the log name and the screenshot names show it.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

// Words that seed the dealing generator once per run.
using RandomSeed = std::array<std::uint32_t, 4>;

// --- files ---

enum class PathKind { Missing, File, Directory, Other };

struct PathInfo {
  PathKind kind = PathKind::Missing;
  unsigned mode = 0;  // permission bits (0777 and below)
  i64 size = 0;       // bytes of a file
};

// Why a whole-file read gave no bytes.
enum class ReadFailure { None, Missing, NotAFile, Unreadable, TooLarge };

struct FileBytes {
  ReadFailure failure = ReadFailure::None;
  std::string bytes;  // empty unless the read succeeded
  bool cut = false;   // more bytes follow those read (a read of the file's start only)
  explicit operator bool() const { return failure == ReadFailure::None; }
};

// An atomic write's temporary file beside its target: "." + the target's name + "." + this many
// letters and digits. Only an interrupted write leaves one behind.
inline constexpr std::size_t TemporarySuffixLength = 6;

// True when name is exactly the name of a temporary file of an atomic write of target (both
// plain names without a folder).
[[nodiscard]] inline bool isTemporaryNameOf(std::string_view name, std::string_view target) {
  if (target.empty() || name.size() != target.size() + 2 + TemporarySuffixLength) return false;
  if (name.front() != '.' || name.substr(1, target.size()) != target ||
      name[target.size() + 1] != '.')
    return false;
  for (char c : name.substr(target.size() + 2)) {
    const bool letterOrDigit =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letterOrDigit) return false;
  }
  return true;
}

// Reading at any offset of a file that stays open, so a large file is never loaded whole.
class RandomAccessFile {
 public:
  virtual ~RandomAccessFile() = default;
  virtual i64 size() const = 0;
  // Fills out completely from offset, or returns false.
  [[nodiscard]] virtual bool readAt(i64 offset, std::span<std::uint8_t> out) = 0;
};

// A text file written line by line and flushed after every line (the log). Closed with it.
class LineFile {
 public:
  virtual ~LineFile() = default;
  // Appends text and one line feed and flushes; false, writing nothing, once the file has gone
  // bad (a failed write or flush before).
  [[nodiscard]] virtual bool writeLine(std::string_view text) = 0;
};

// --- archives (the ZIP language pack) ---

struct ArchiveEntry {
  std::string name;
  bool isDirectory = false;
  i64 size = -1;  // -1 when the archive does not say
};

class ArchiveReader {
 public:
  virtual ~ArchiveReader() = default;
  // Steps to the next entry; nothing at the end of the archive or once it proved damaged.
  virtual std::optional<ArchiveEntry> next() = 0;
  // The current entry's data, or nothing when it is larger than maxBytes or cannot be read.
  // Call at most once per entry.
  virtual std::optional<std::vector<std::uint8_t>> readData(std::size_t maxBytes) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- subsystems (each reports whether it started) ---
  virtual bool initSprites() = 0;
  virtual bool initKeyboard() = 0;
  virtual bool initMouse() = 0;
  virtual bool initSound() = 0;
  virtual void shutdown() = 0;  // sound, screen, sprites, input, fonts, windows, in that order

  // --- system ---
  virtual std::uint64_t ticksMs() = 0;  // wall-clock milliseconds from an arbitrary point
  virtual void sleepMs(int ms) = 0;
  virtual SystemInfo systemInfo() = 0;
  virtual std::vector<Monitor> monitors() = 0;  // first entry: the one at the desktop origin

  // --- screen ---
  virtual bool openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title) = 0;
  virtual void closeScreen() = 0;  // closes the window too in windowed and borderless modes
  virtual bool screenOpen() = 0;
  virtual void showWindow() = 0;  // show the hidden window and give it the focus
  virtual void iconifyWindow() = 0;
  virtual bool screenActive() = 0;  // the drawing surface has the keyboard focus
  virtual std::optional<WindowEvent> pollWindowEvent() = 0;
  // True once a quit request (SIGINT, SIGTERM, SIGHUP, logout) has arrived; read every frame.
  virtual bool quitRequested() = 0;
  virtual void present() = 0;                      // show the frame drawn so far
  virtual std::optional<Pixels> grabScreen() = 0;  // the frame drawn so far, before presenting
  // Modal: returns when the player closes the box, or when a quit signal (SIGINT, SIGTERM,
  // SIGHUP) arrives while it shows, which closes it as its OK button would.
  virtual void showMessageBox(const std::string& title, const std::string& text) = 0;
  // What to do when the connection to the display is lost for good: the platform calls the
  // handler once, from inside whichever call noticed the loss, and then ends the process with
  // status 1 without returning. No handler (the start) means: end with 1 at once.
  virtual void onDisplayLost(std::function<void()> handler) = 0;

  // --- images (decoded pictures that are not yet sprites) ---
  virtual bool decodeImage(ImageId id, std::span<const std::uint8_t> png) = 0;
  virtual Size imageSize(ImageId id) = 0;
  virtual void resizeImage(ImageId id, i64 w, i64 h) = 0;  // bilinear
  // Makes the image h rows tall by repeating its bottom row below it; nothing when it is at least
  // that tall already.
  virtual void extendImageDown(ImageId id, i64 h) = 0;
  virtual void freeImage(ImageId id) = 0;

  // --- sprites ---
  // Decode a PNG into a slot. Without alpha: opaque except exact RGB(0,0,0), which is clear.
  virtual bool loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) = 0;
  struct SpriteRequest {
    SpriteId id;
    std::span<const std::uint8_t> png;
    bool withAlpha;
  };
  // Several pictures at once, decoded on every core where the platform can; one result per
  // request, in order, exactly as loadSprite would give them one after the other.
  virtual std::vector<bool> loadSprites(std::span<const SpriteRequest> requests) {
    std::vector<bool> results;
    for (const SpriteRequest& r : requests) results.push_back(loadSprite(r.id, r.png, r.withAlpha));
    return results;
  }
  // An empty sprite without alpha: fully clear until drawn into; then exact black is clear.
  virtual bool createSprite(SpriteId id, i64 w, i64 h) = 0;
  virtual void drawImageIntoSprite(SpriteId id, ImageId image, i64 x, i64 y) = 0;
  virtual void fillSprite(SpriteId id, Rect area, Colour colour) = 0;
  virtual bool copySprite(SpriteId target, SpriteId source) = 0;  // keeps the alpha channel
  virtual void freeSprite(SpriteId id) = 0;
  virtual bool spriteExists(SpriteId id) = 0;
  virtual Size spriteSize(SpriteId id) = 0;                // its own pixels, not the zoom
  virtual void zoomSprite(SpriteId id, i64 w, i64 h) = 0;  // the size it is drawn at
  virtual void clipSprite(SpriteId id, Rect source) = 0;   // the part of its pixels drawn
  virtual void unclipSprite(SpriteId id) = 0;
  virtual void drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity = 255) = 0;

  // --- fonts and text (drawn into sprites, never onto the screen) ---
  virtual bool installFont(std::vector<std::uint8_t> bytes) = 0;  // kept alive by the platform
  virtual bool createFont(int fontSlot, int pointSize) = 0;
  virtual Size measureText(int fontSlot, const std::string& utf8) = 0;
  // Draws at (x, y) of the sprite's own pixels and returns the x just right of the text.
  virtual i64 drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8,
                       Colour front, Colour back, TextMode mode) = 0;

  // --- sounds ---
  virtual bool loadSound(int slot, std::span<const std::uint8_t> ogg) = 0;
  // A music track: it succeeds and fails exactly where loadSound would, but the platform may keep
  // only the encoded bytes (a copy) and decode them while the track plays. Music tracks share one
  // music stream: starting one stops the music track that played or was paused before, whose
  // channel then plays nothing. A platform without streaming decodes it like any sound.
  virtual bool loadMusic(int slot, std::span<const std::uint8_t> ogg) {
    return loadSound(slot, ogg);
  }
  struct SoundRequest {
    int slot;
    std::span<const std::uint8_t> ogg;
    bool music = false;  // loaded with loadMusic, else with loadSound
    // A sound said to last longer than this fails before it is decoded (0: any length the
    // platform can hold).
    std::int64_t longestMs = 0;
  };
  // Several sounds at once, on every core where the platform can; one result per request, in
  // order, exactly as loadSound and loadMusic would give them one after the other.
  virtual std::vector<bool> loadSounds(std::span<const SoundRequest> requests) {
    std::vector<bool> results;
    for (const SoundRequest& r : requests)
      results.push_back(r.music ? loadMusic(r.slot, r.ogg) : loadSound(r.slot, r.ogg));
    return results;
  }
  virtual int playSound(int slot, bool loop, int volume) = 0;  // returns the channel (>= 1)
  // Channel 0 means: the first channel that plays the slot (stop: every channel of the slot).
  virtual SoundStatus soundStatus(int slot, int channel) = 0;
  virtual void pauseSound(int slot, int channel) = 0;
  virtual void resumeSound(int slot, int channel) = 0;
  virtual void stopSound(int slot, int channel) = 0;
  virtual void setVolumeAll(int volume) = 0;  // 0..100, clamped

  // --- input ---
  // Motion and taps since the last call; mouse buttons, keys and controllers now. Game controllers
  // known to the platform's mappings count from the moment they are plugged in (also before the
  // game started) until they are pulled out; other devices are left alone.
  virtual InputSnapshot readInput() = 0;
  // Presses of the focus keys since the last call, oldest first (the latest MaxQueuedKeyPresses).
  virtual std::vector<KeyPress> takeKeyPresses() = 0;
  virtual void capturePointer(bool captured) = 0;  // captured: system pointer hidden, relative

  // --- files (paths as the game builds them; a relative path is from the working directory) ---
  // The whole file when it is a regular file of at most maxBytes; else why not.
  [[nodiscard]] virtual FileBytes readFile(const std::string& path, std::size_t maxBytes) = 0;
  // The first maxBytes bytes of a regular file (all of it when it is smaller), `cut` set when
  // more follow; else why not (never TooLarge).
  [[nodiscard]] virtual FileBytes readFileStart(const std::string& path, std::size_t maxBytes) = 0;
  // Writes a new temporary file beside path (see isTemporaryNameOf; created exclusively, never
  // through a symbolic link), flushes it and renames it over path. A new file gets 0666 less the
  // process's umask; a regular file it replaces passes its permission bits on, and one the player
  // may not write is not replaced. On any failure the temporary file is gone, the old file is as
  // it was and the result is false.
  [[nodiscard]] virtual bool writeFileAtomically(const std::string& path,
                                                 std::string_view bytes) = 0;
  // Removes a file's name (a symbolic link itself, never what it points to); false for a
  // directory, a missing name or one that cannot be removed.
  virtual bool removeFile(const std::string& path) = 0;
  // One directory (mode 0700) whose parent exists; false when it exists or cannot be made.
  virtual bool createDirectory(const std::string& path) = 0;
  // What is at path, symbolic links followed.
  [[nodiscard]] virtual PathInfo pathInfo(const std::string& path) = 0;
  // The names in a directory, without "." and ".." and in no particular order; nothing when
  // path is no readable directory.
  [[nodiscard]] virtual std::optional<std::vector<std::string>> listDirectory(
      const std::string& path) = 0;
  // A regular file opened for reading at offsets; nothing when it is missing or not a file.
  [[nodiscard]] virtual std::unique_ptr<RandomAccessFile> openRandomAccess(
      const std::string& path) = 0;
  // Creates the file anew (an existing one is emptied and keeps its permission bits; a new one
  // gets 0666 less the umask) for writing lines. Never follows a symbolic link: nothing when the
  // name is one, is anything but a regular file, or on any other failure.
  [[nodiscard]] virtual std::unique_ptr<LineFile> createLineFile(const std::string& path) = 0;

  // --- archives ---
  // A ZIP archive from a file of this platform's file system, read through the file as entries
  // are asked for (never loaded whole), or from bytes (copied).
  [[nodiscard]] virtual std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) = 0;
  [[nodiscard]] virtual std::unique_ptr<ArchiveReader> openArchiveBytes(
      std::span<const std::uint8_t> bytes) = 0;

  // --- environment ---
  [[nodiscard]] virtual std::optional<std::string> environment(const std::string& name) = 0;
  // The home directory the password database gives the user running the game.
  [[nodiscard]] virtual std::optional<std::string> passwordHome() = 0;
  // The path of the running executable; empty when it cannot be found.
  [[nodiscard]] virtual std::string executablePath() = 0;

  // --- wall clock and chance ---
  [[nodiscard]] virtual DateTime localDateTime() = 0;
  // Different in every run (and every call) unless a test fixes it.
  [[nodiscard]] virtual RandomSeed randomSeed() = 0;
};

}  // namespace tilvora
