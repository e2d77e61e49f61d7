// sdl_platform.h -- the game's platform on SDL2 with its image, mixer and font companions, built
// from parts that each own their own state: the files (POSIX and libarchive), the host (clock,
// environment, quit requests, message box), the event pump, the input, the sounds, the pictures
// (images, sprites, fonts), the renderer chooser with its OpenGL probe, and the video (window,
// renderer, frames). This class only makes the parts, wires them to each other and hands every
// operation of the seam to the part that does it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_events.h"
#include "platform/sdl_files.h"
#include "platform/sdl_gl_probe.h"
#include "platform/sdl_host.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pictures.h"
#include "platform/sdl_sounds.h"
#include "platform/sdl_video.h"

namespace tilvora {

class SdlPlatform : public Platform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override { shutdown(); }
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // The renderer in use while a screen is open ("software", "opengl", ...), else "".
  std::string rendererName() const { return video_.rendererName(); }
  // Frames in which the check redraw found pixels that differ (TILVORA_REDRAW=check).
  std::uint64_t redrawMismatches() const { return video_.redrawMismatches(); }
  std::uint64_t redrawChecks() const { return video_.redrawChecks(); }  // frames compared
  // Frames put on the screen so far, whole or in part; frames that looked the same are not.
  std::uint64_t framesPresented() const { return video_.framesPresented(); }
  // Lets go of the pixels of sprites that can be made again and were not used in the last
  // idleFrames frames (the frame loop does this itself now and then).
  void releaseIdlePictures(std::uint64_t idleFrames) { pictures_.releaseIdlePictures(idleFrames); }
  // Sprites whose pixels are held now.
  std::size_t picturesHeld() const { return pictures_.picturesHeld(); }
  // OpenGL is asked who draws from a child process running this command (the game's own
  // executable with GlProbeArgument), started with the video and collected when the first screen
  // opens; without a command the game asks from within itself.
  void probeGlInChild(std::vector<std::string> command) {
    renderers_.probeInChild(std::move(command));
  }

  // In the order Platform::shutdown gives.
  void shutdown() override;

  // --- files ---
  FileBytes readFile(const std::string& path, std::size_t maxBytes) override {
    return files_.readFile(path, maxBytes);
  }
  FileBytes readFileStart(const std::string& path, std::size_t maxBytes) override {
    return files_.readFileStart(path, maxBytes);
  }
  WriteResult writeFileAtomically(const std::string& path, std::string_view bytes) override {
    return files_.writeFileAtomically(path, bytes);
  }
  NewFile writeNewFile(const std::function<std::string(int)>& pathFor, int names,
                       std::string_view bytes) override {
    return files_.writeNewFile(pathFor, names, bytes);
  }
  bool removeFile(const std::string& path) override { return files_.removeFile(path); }
  WriteResult createDirectory(const std::string& path) override {
    return files_.createDirectory(path);
  }
  WriteResult canWriteIn(const std::string& dir) override { return files_.canWriteIn(dir); }
  std::unique_ptr<FileLock> lockFile(const std::string& path, int waitMs) override {
    return files_.lockFile(path, waitMs);
  }
  PathInfo pathInfo(const std::string& path) override { return files_.pathInfo(path); }
  std::optional<std::vector<std::string>> listDirectory(const std::string& path) override {
    return files_.listDirectory(path);
  }
  std::unique_ptr<RandomAccessFile> openRandomAccess(const std::string& path) override {
    return files_.openRandomAccess(path);
  }
  void onReadLimit(ReadLimitHandler handler) override { files_.onReadLimit(std::move(handler)); }
  NewLineFile createLineFile(const std::string& path) override {
    return files_.createLineFile(path);
  }
  std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) override {
    return files_.openArchiveFile(path);
  }
  std::unique_ptr<ArchiveReader> openArchiveBytes(std::span<const std::uint8_t> bytes) override {
    return files_.openArchiveBytes(bytes);
  }

  // --- host ---
  std::uint64_t ticksMs() override { return host_.ticksMs(); }
  void sleepMs(int ms) override { host_.sleepMs(ms); }
  SystemInfo systemInfo() override { return host_.systemInfo(); }
  std::optional<i64> addressSpaceLeft() override { return host_.addressSpaceLeft(); }
  std::optional<std::string> environment(const std::string& name) override {
    return host_.environment(name);
  }
  std::optional<std::string> passwordHome() override { return host_.passwordHome(); }
  std::string executablePath() override { return host_.executablePath(); }
  DateTime localDateTime() override { return host_.localDateTime(); }
  RandomSeed randomSeed() override { return host_.randomSeed(); }
  void printError(const std::string& text) override { host_.printError(text); }
  bool quitRequested() override { return host_.quitRequested(); }
  void showMessageBox(const std::string& title, const std::string& text) override {
    host_.showMessageBox(title, text);
  }
  void onDisplayLost(std::function<void()> handler) override {
    host_.onDisplayLost(std::move(handler));
  }

  // --- video ---
  bool initSprites() override { return video_.initSprites(); }
  std::vector<Monitor> monitors() override { return video_.monitors(); }
  bool openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title) override {
    return video_.openScreen(mode, w, h, title);
  }
  void closeScreen() override { video_.closeScreen(); }
  bool screenOpen() override { return video_.screenOpen(); }
  void showWindow() override { video_.showWindow(); }
  void iconifyWindow() override { video_.iconifyWindow(); }
  bool screenActive() override { return video_.screenActive(); }
  std::optional<WindowEvent> pollWindowEvent() override { return video_.pollWindowEvent(); }
  void drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity = 255) override {
    video_.drawSprite(id, x, y, mode, opacity);
  }
  void present() override { video_.present(); }
  std::optional<Pixels> grabScreen() override { return video_.grabScreen(); }

  // --- pictures ---
  bool decodeImage(ImageId id, std::span<const std::uint8_t> png) override {
    return pictures_.decodeImage(id, png);
  }
  Size imageSize(ImageId id) override { return pictures_.imageSize(id); }
  void resizeImage(ImageId id, i64 w, i64 h) override { pictures_.resizeImage(id, w, h); }
  void extendImageDown(ImageId id, i64 h) override { pictures_.extendImageDown(id, h); }
  void freeImage(ImageId id) override { pictures_.freeImage(id); }
  std::vector<bool> decodeImages(std::span<const ImageRequest> requests) override {
    return pictures_.decodeImages(requests);
  }
  bool loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) override {
    return pictures_.loadSprite(id, png, withAlpha);
  }
  std::vector<bool> loadSprites(std::span<const SpriteRequest> requests) override {
    return pictures_.loadSprites(requests);
  }
  bool createSprite(SpriteId id, i64 w, i64 h) override { return pictures_.createSprite(id, w, h); }
  void drawImageIntoSprite(SpriteId id, ImageId image, i64 x, i64 y) override {
    pictures_.drawImageIntoSprite(id, image, x, y);
  }
  void fillSprite(SpriteId id, Rect area, Colour colour) override {
    pictures_.fillSprite(id, area, colour);
  }
  bool copySprite(SpriteId target, SpriteId source) override {
    return pictures_.copySprite(target, source);
  }
  void freeSprite(SpriteId id) override { pictures_.freeSprite(id); }
  bool spriteExists(SpriteId id) override { return pictures_.spriteExists(id); }
  Size spriteSize(SpriteId id) override { return pictures_.spriteSize(id); }
  void zoomSprite(SpriteId id, i64 w, i64 h) override { pictures_.zoomSprite(id, w, h); }
  void clipSprite(SpriteId id, Rect source) override { pictures_.clipSprite(id, source); }
  void unclipSprite(SpriteId id) override { pictures_.unclipSprite(id); }
  void prepareSprite(SpriteId id) override { pictures_.prepareSprite(id); }
  bool installFont(std::vector<std::uint8_t> bytes) override {
    return pictures_.installFont(std::move(bytes));
  }
  bool createFont(int fontSlot, int pointSize) override {
    return pictures_.createFont(fontSlot, pointSize);
  }
  Size measureText(int fontSlot, const std::string& utf8) override {
    return pictures_.measureText(fontSlot, utf8);
  }
  i64 drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8, Colour front,
               Colour back, TextMode mode) override {
    return pictures_.drawText(id, fontSlot, x, y, utf8, front, back, mode);
  }

  // --- sounds ---
  bool initSound() override { return sounds_.initSound(); }
  bool loadSound(int slot, std::span<const std::uint8_t> ogg) override {
    return sounds_.loadSound(slot, ogg);
  }
  bool loadMusic(int slot, std::span<const std::uint8_t> ogg) override {
    return sounds_.loadMusic(slot, ogg);
  }
  std::vector<bool> loadSounds(std::span<const SoundRequest> requests) override {
    return sounds_.loadSounds(requests);
  }
  int playSound(int slot, bool loop, int volume) override {
    return sounds_.playSound(slot, loop, volume);
  }
  SoundStatus soundStatus(int slot, int channel) override {
    return sounds_.soundStatus(slot, channel);
  }
  void pauseSound(int slot, int channel) override { sounds_.pauseSound(slot, channel); }
  void resumeSound(int slot, int channel) override { sounds_.resumeSound(slot, channel); }
  void stopSound(int slot, int channel) override { sounds_.stopSound(slot, channel); }
  void setVolumeAll(int volume) override { sounds_.setVolumeAll(volume); }

  // --- input ---
  bool initKeyboard() override { return input_.initKeyboard(); }
  bool initMouse() override { return input_.initMouse(); }
  InputSnapshot readInput() override { return input_.readInput(); }
  std::vector<KeyPress> takeKeyPresses() override { return input_.takeKeyPresses(); }
  void capturePointer(bool captured) override { input_.capturePointer(captured); }

 private:
  // In the order they are made: each is made after the parts it is given.
  SdlEvents events_;
  SdlFiles files_;
  SdlHost host_{events_};
  SdlInput input_{events_};
  SdlSounds sounds_;
  SdlPictures pictures_;
  RendererChooser renderers_;
  SdlVideo video_{events_, pictures_, renderers_, input_, sounds_};
};

}  // namespace tilvora
