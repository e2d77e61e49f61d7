#include "fake/fake_platform.h"

#include <cstring>

namespace tilvora {

namespace {
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

std::optional<Size> pngSize(std::span<const std::uint8_t> png) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || std::memcmp(png.data(), sig, 8) != 0) return std::nullopt;
  auto be32 = [&](std::size_t o) {
    return static_cast<i64>(png[o]) << 24 | static_cast<i64>(png[o + 1]) << 16 |
           static_cast<i64>(png[o + 2]) << 8 | static_cast<i64>(png[o + 3]);
  };
  Size s{be32(16), be32(20)};
  if (s.w <= 0 || s.h <= 0) return std::nullopt;
  return s;
}

std::vector<std::uint8_t> fakePng(i64 w, i64 h) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R'};
  for (i64 v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});
  return b;
}

void FakePlatform::shutdown() {
  for (auto& [id, ch] : channels) ch.status = SoundStatus::Stopped;
  closeScreen();
  sprites.clear();
  shutDown = true;
}

SystemInfo FakePlatform::systemInfo() {
  SystemInfo info;
  info.cpuName = "Fake CPU";
  info.cpusConfigured = 2;
  info.cpusOnline = 2;
  info.memoryTotal = 1 << 30;
  info.memoryFree = 1 << 29;
  info.kernelRelease = "6.1.0-fake";
  return info;
}

bool FakePlatform::openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title) {
  if (failScreen) return false;
  screenIsOpen = true;
  openMode = mode;
  openSize = {w, h};
  openTitle = title;
  ++screenOpens;
  windowShown = false;
  return true;
}

void FakePlatform::closeScreen() {
  screenIsOpen = false;
  sprites.clear();
}

std::optional<WindowEvent> FakePlatform::pollWindowEvent() {
  if (pendingEvents.empty()) return std::nullopt;
  WindowEvent e = pendingEvents.front();
  pendingEvents.erase(pendingEvents.begin());
  return e;
}

void FakePlatform::present() {
  ++presents;
  presentedDraws = std::move(draws);
  draws.clear();
}

std::optional<Pixels> FakePlatform::grabScreen() {
  if (!screenIsOpen) return std::nullopt;
  Pixels p;
  p.width = openSize.w;
  p.height = openSize.h;
  p.rgba.assign(static_cast<std::size_t>(p.width * p.height * 4), 255);
  return p;
}

bool FakePlatform::decodeImage(ImageId id, std::span<const std::uint8_t> png) {
  auto s = pngSize(png);
  if (!s) return false;
  images[id] = *s;
  return true;
}

Size FakePlatform::imageSize(ImageId id) {
  auto it = images.find(id);
  return it == images.end() ? Size{} : it->second;
}

bool FakePlatform::loadSprite(SpriteId id, std::span<const std::uint8_t> png, bool withAlpha) {
  auto s = pngSize(png);
  if (!s) return false;
  sprites[id] = FakeSprite{*s, *s, std::nullopt, withAlpha, -1};
  return true;
}

bool FakePlatform::createSprite(SpriteId id, i64 w, i64 h) {
  sprites[id] = FakeSprite{{w, h}, {w, h}, std::nullopt, false, -1};
  return true;
}

bool FakePlatform::copySprite(SpriteId target, SpriteId source) {
  auto it = sprites.find(source);
  if (it == sprites.end()) return false;
  FakeSprite copy = it->second;
  copy.zoom = copy.size;
  copy.clip.reset();
  copy.copiedFrom = source;
  sprites[target] = copy;
  return true;
}

Size FakePlatform::spriteSize(SpriteId id) {
  auto it = sprites.find(id);
  return it == sprites.end() ? Size{} : it->second.size;
}

void FakePlatform::zoomSprite(SpriteId id, i64 w, i64 h) {
  auto it = sprites.find(id);
  if (it != sprites.end()) it->second.zoom = {w, h};
}

void FakePlatform::clipSprite(SpriteId id, Rect source) {
  auto it = sprites.find(id);
  if (it != sprites.end()) it->second.clip = source;
}

void FakePlatform::unclipSprite(SpriteId id) {
  auto it = sprites.find(id);
  if (it != sprites.end()) it->second.clip.reset();
}

void FakePlatform::drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity) {
  auto it = sprites.find(id);
  Size zoom = it == sprites.end() ? Size{} : it->second.zoom;
  std::optional<Rect> clip = it == sprites.end() ? std::nullopt : it->second.clip;
  draws.push_back({id, x, y, mode, opacity, zoom, clip});
}

bool FakePlatform::installFont(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return false;
  fontBytes = std::move(bytes);
  return true;
}

bool FakePlatform::createFont(int fontSlot, int pointSize) {
  fontSizes[fontSlot] = pointSize;
  return true;
}

Size FakePlatform::measureText(int fontSlot, const std::string& utf8) {
  i64 size = fontSizes.count(fontSlot) ? fontSizes[fontSlot] : 20;
  return {static_cast<i64>(codePoints(utf8)) * (size / 2), size};
}

i64 FakePlatform::drawText(SpriteId id, int fontSlot, i64 x, i64 y, const std::string& utf8,
                           Colour front, Colour back, TextMode mode) {
  texts.push_back({id, fontSlot, x, y, utf8, front, back, mode});
  return x + measureText(fontSlot, utf8).w;
}

bool FakePlatform::loadSound(int slot, std::span<const std::uint8_t> ogg) {
  if (ogg.size() < 4 || std::memcmp(ogg.data(), "OggS", 4) != 0) return false;
  soundsLoaded[slot] = true;
  return true;
}

int FakePlatform::playSound(int slot, bool loop, int v) {
  int ch = nextChannel_++;
  channels[ch] = FakeChannel{slot, SoundStatus::Playing, loop};
  soundEvents.push_back({loop ? SoundEvent::Loop : SoundEvent::Play, slot, ch, v});
  return ch;
}

FakeChannel* FakePlatform::channelFor(int slot, int channel) {
  if (channel == 0) {
    for (auto& [id, ch] : channels)
      if (ch.slot == slot && ch.status != SoundStatus::Stopped) return &ch;
    return nullptr;
  }
  auto it = channels.find(channel);
  if (it == channels.end() || it->second.slot != slot) return nullptr;
  return &it->second;
}

SoundStatus FakePlatform::soundStatus(int slot, int channel) {
  FakeChannel* ch = channelFor(slot, channel);
  return ch ? ch->status : SoundStatus::Stopped;
}

void FakePlatform::pauseSound(int slot, int channel) {
  FakeChannel* ch = channelFor(slot, channel);
  if (ch && ch->status == SoundStatus::Playing) {
    ch->status = SoundStatus::Paused;
    soundEvents.push_back({SoundEvent::Pause, slot, channel, 0});
  }
}

void FakePlatform::resumeSound(int slot, int channel) {
  FakeChannel* ch = channelFor(slot, channel);
  if (ch && ch->status == SoundStatus::Paused) {
    ch->status = SoundStatus::Playing;
    soundEvents.push_back({SoundEvent::Resume, slot, channel, 0});
  }
}

void FakePlatform::stopSound(int slot, int channel) {
  if (channel == 0) {
    for (auto& [id, ch] : channels)
      if (ch.slot == slot) ch.status = SoundStatus::Stopped;
  } else if (FakeChannel* ch = channelFor(slot, channel)) {
    ch->status = SoundStatus::Stopped;
  }
  soundEvents.push_back({SoundEvent::Stop, slot, channel, 0});
}

void FakePlatform::setVolumeAll(int v) {
  volume = v < 0 ? 0 : (v > 100 ? 100 : v);
  soundEvents.push_back({SoundEvent::Volume, -1, 0, volume});
}

InputSnapshot FakePlatform::readInput() {
  InputSnapshot s = input;
  input.motionX = 0;
  input.motionY = 0;
  return s;
}

std::vector<DrawCall> FakePlatform::drawsOf(SpriteId id) const {
  std::vector<DrawCall> out;
  for (const auto& d : draws)
    if (d.sprite == id) out.push_back(d);
  return out;
}

std::vector<int> FakePlatform::channelsOf(int slot) const {
  std::vector<int> out;
  for (const auto& [id, ch] : channels)
    if (ch.slot == slot && ch.status != SoundStatus::Stopped) out.push_back(id);
  return out;
}

bool FakePlatform::playing(int slot) const {
  for (const auto& [id, ch] : channels)
    if (ch.slot == slot && ch.status == SoundStatus::Playing) return true;
  return false;
}

}  // namespace tilvora
