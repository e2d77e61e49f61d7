// fake_platform.cpp -- the fake platform: recorded draws and sounds, and files in memory.
#include "fake/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <set>

#include "platform/zip_reader.h"

namespace tilvora {

namespace {

// Implements the fake's roles over plain maps and vectors that tests fill beforehand and inspect
// afterwards. File calls normalise the path they are given, look it up in the flat files and
// directories maps, and ask whyNotCreateIn before adding an entry. Pictures and sprites are
// reduced to their sizes, text to a count of code points, and sounds to numbered channels with a
// status. Draw calls gather in draws until present() moves them to presentedDraws. Open logs and
// held locks refer back to the fake, so it has to outlive them.
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Permission checks look at the owner's bits alone; those for group and others are stored but
// decide nothing.
constexpr unsigned OwnerRead = 0400;
constexpr unsigned OwnerWrite = 0200;

// The directory a normalised path lies in.
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Both "/name" and "/" itself have the parent "/", so code that climbs upwards or lists children
  // must treat the root separately.
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// The last part of a path as it was given: empty for a path that ends in "/".
std::string_view lastPart(std::string_view path) {
  // Callers pass the path before normalising it, since normalise drops the final slash: "/a/b/"
  // gives an empty part here, while its normalised form "/a/b" gives "b".
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Owns a copy of the bytes, so a later change to the file in the map does not show through an open
// reader.
class MemoryFile : public RandomAccessFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  i64 size() const override { return static_cast<i64>(bytes_.size()); }
  bool readAt(i64 offset, std::span<std::uint8_t> out) override {
    const auto length = static_cast<i64>(out.size());
    // Compares the length with what remains instead of adding it to the offset, which could
    // overflow. With 10 bytes, offset 8 and length 3 fail because 3 > 2; an empty read at offset
    // 10 succeeds.
    if (offset < 0 || offset > size() || length > size() - offset) return false;
    // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
  }

 private:
  std::string bytes_;
};

}  // namespace

// Appends to its file in the fake's map; past the size limit it keeps what fitted and goes bad,
// reporting it at the next line as stdio does.
class FakePlatform::LogLines : public LineFile {
 public:
  // The path must already be normalised, as it is used directly as a key of the files map.
  LogLines(FakePlatform& fake, std::string path) : fake_(fake), path_(std::move(path)) {}
  bool writeLine(std::string_view text) override {
    if (bad_) return false;
    // Looked up afresh for each line, because the file may have been erased or replaced since the
    // last one.
    auto it = fake_.files.find(path_);
    if (it == fake_.files.end()) return true;  // removed under us: the lines go nowhere
    std::string line(text);
    line += '\n';
    std::string& bytes = it->second.bytes;
    if (fake_.fileSizeLimit && bytes.size() + line.size() > *fake_.fileSizeLimit) {
      // With a limit of 10 and 7 bytes present, "hello" and its newline need 6, so room is 3 and
      // "hel" is kept. The zero case covers a limit set below the current size, where the unsigned
      // subtraction would wrap.
      const std::size_t room =
          *fake_.fileSizeLimit > bytes.size() ? *fake_.fileSizeLimit - bytes.size() : 0;
      bytes += line.substr(0, room);
      bad_ = true;
      return true;
    }
    bytes += line;
    return true;
  }

 private:
  FakePlatform& fake_;
  std::string path_;
  bool bad_ = false;
};

// The root has to exist from the start: putDirectory's climb to missing parents ends there, and
// files directly under it need a parent entry.
FakePlatform::FakePlatform() { directories["/"] = 0755; }

// Resolves a path by its text alone, without asking whether the directories exist. "/a/./b/../c/"
// becomes "/a/c", and an empty result becomes "/".
std::string FakePlatform::normalise(std::string_view path) const {
  std::string whole =
      path.starts_with('/') ? std::string(path) : workingDirectory + "/" + std::string(path);
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The bound includes whole.size() so that a path ending in "/" yields one last empty part, which
  // is dropped; start then moves past the end and the loop stops.
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(start, end - start);
    if (part == "..") {
      // A ".." at the root has nothing to remove and stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

bool FakePlatform::canCreateIn(const std::string& path) const {
  return whyNotCreateIn(path).empty();
}

// Looks at the immediate parent only; the modes of directories further up are not consulted. The
// reason doubles as the answer, an empty string meaning that creation is allowed.
std::string FakePlatform::whyNotCreateIn(const std::string& path) const {
  const std::string parent = parentOf(path);
  auto dir = directories.find(parent);
  if (dir == directories.end())
    return files.count(parent) ? "Not a directory" : "No such file or directory";
  return (dir->second & OwnerWrite) != 0 ? "" : "Permission denied";
}

// Holds its path in the fake's set of locks held, as the real lock's descriptor holds the lock,
// and removes the lock file as it lets go.
class FakePlatform::HeldLock : public FileLock {
 public:
  HeldLock(FakePlatform& fake, std::string path) : fake_(fake), path_(std::move(path)) {
    fake_.locksHeld.insert(path_);
    // emplace leaves a lock file that is already there as it is, with its bytes and mode; it is
    // still erased when the lock is released.
    fake_.files.emplace(path_, FakeFile{{}, 0666 & ~fake_.umask});
  }
  ~HeldLock() override {
    fake_.files.erase(path_);
    fake_.locksHeld.erase(path_);
  }
  // A copy would release the same lock twice, and the first one destroyed would free it while the
  // other still counted as held.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  FakePlatform& fake_;
  std::string path_;
};

void FakePlatform::putDirectory(const std::string& path, unsigned mode) {
  const std::string full = normalise(path);
  // Recurses until it meets an existing ancestor or the root. Putting "/a/b/c" into an empty file
  // system adds "/a", then "/a/b", both with 0755, and last the directory itself with the mode
  // asked for.
  if (full != "/" && !directories.count(parentOf(full))) putDirectory(parentOf(full), 0755);
  directories[full] = mode;
}

// Sets up a file without regard to permissions, umask or size limit, replacing one of the same
// name.
void FakePlatform::putFile(const std::string& path, std::string_view bytes, unsigned mode) {
  const std::string full = normalise(path);
  if (!directories.count(parentOf(full))) putDirectory(parentOf(full), 0755);
  files[full] = FakeFile{std::string(bytes), mode};
}

void FakePlatform::setMode(const std::string& path, unsigned mode) {
  const std::string full = normalise(path);
  if (auto f = files.find(full); f != files.end()) f->second.mode = mode;
  if (auto d = directories.find(full); d != directories.end()) d->second = mode;
}

std::optional<std::string> FakePlatform::fileText(const std::string& path) const {
  auto it = files.find(normalise(path));
  if (it == files.end()) return std::nullopt;
  return it->second.bytes;
}

bool FakePlatform::exists(const std::string& path) const {
  const std::string full = normalise(path);
  return files.count(full) != 0 || directories.count(full) != 0;
}

bool FakePlatform::isDirectory(const std::string& path) const {
  return directories.count(normalise(path)) != 0;
}

// The maps are flat, so children are found by comparing the parent of every stored path. The root
// is skipped because it is its own parent and would otherwise list itself.
std::vector<std::string> FakePlatform::namesIn(const std::string& dir) const {
  const std::string full = normalise(dir);
  std::set<std::string> names;
  auto collect = [&](const std::string& path) {
    if (path != "/" && parentOf(path) == full) names.insert(std::string(lastPart(path)));
  };
  for (const auto& [path, file] : files) collect(path);
  for (const auto& [path, mode] : directories) collect(path);
  return {names.begin(), names.end()};
}

// The order of the checks decides which failure is reported: exhausted memory, a system limit, a
// directory, a missing file, then permission. The file pointer is set only when None is returned,
// and it points into the map, so it is good until that entry is erased.
ReadFailure FakePlatform::findReadable(const std::string& path, const FakeFile*& file) {
  const std::string full = normalise(path);
  if (exhaustMemoryOn && normalise(*exhaustMemoryOn) == full) throw std::bad_alloc();
  for (const auto& [limited, limit] : readLimits) {
    if (normalise(limited) != full) continue;
    // The handler hears the path as the caller wrote it, not the normalised one.
    if (readLimitHandler) readLimitHandler(path, limit);
    return ReadFailure::Unreadable;
  }
  if (directories.count(full)) return ReadFailure::NotAFile;
  auto it = files.find(full);
  // "name/" asks for a directory: a file of that name is not found.
  if (it == files.end() || lastPart(path).empty()) return ReadFailure::Missing;
  if ((it->second.mode & OwnerRead) == 0) return ReadFailure::Unreadable;
  file = &it->second;
  return ReadFailure::None;
}

FileBytes FakePlatform::readFile(const std::string& path, std::size_t maxBytes) {
  const FakeFile* file = nullptr;
  if (const ReadFailure failure = findReadable(path, file); failure != ReadFailure::None)
    return {failure, {}};
  // A file of exactly maxBytes is still read; one byte more is refused whole, whereas
  // readFileStart returns the beginning and sets its cut flag.
  if (file->bytes.size() > maxBytes) return {ReadFailure::TooLarge, {}};
  return {ReadFailure::None, file->bytes};
}

FileBytes FakePlatform::readFileStart(const std::string& path, std::size_t maxBytes) {
  const FakeFile* file = nullptr;
  if (const ReadFailure failure = findReadable(path, file); failure != ReadFailure::None)
    return {failure, {}};
  const bool cut = file->bytes.size() > maxBytes;
  return {ReadFailure::None, file->bytes.substr(0, cut ? maxBytes : file->bytes.size()), cut};
}

// Each refusal comes before the map is touched, so a failed write leaves the earlier file
// complete.
WriteResult FakePlatform::writeFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string full = normalise(path);
  if (lastPart(path).empty() || directories.count(full)) return {"Is a directory"};
  if (std::string why = whyNotCreateIn(full); !why.empty()) return {why};
  if (fileSizeLimit && bytes.size() > *fileSizeLimit) return {"File too large"};
  if (failRename) return {"Input/output error"};
  // A file in the way passes its permission bits on; one without the owner's write bit stays.
  unsigned mode = 0666 & ~umask;
  // A new file gets 0666 less the umask, 0644 with the default 022. An old file's mode wins over
  // that, so a 0600 file stays 0600 after being rewritten.
  if (auto old = files.find(full); old != files.end()) {
    if ((old->second.mode & OwnerWrite) == 0) return {"Permission denied"};
    mode = old->second.mode;
  }
  files[full] = FakeFile{std::string(bytes), mode};
  return {};
}

NewFile FakePlatform::writeNewFile(const std::function<std::string(int)>& pathFor, int names,
                                   std::string_view bytes) {
  // The directory is checked for the first name alone, so pathFor is expected to give names that
  // share one directory.
  const std::string first = normalise(pathFor(1));
  if (lastPart(pathFor(1)).empty() || names < 1) return {{}, "Invalid argument"};
  if (std::string why = whyNotCreateIn(first); !why.empty()) return {{}, why};
  if (fileSizeLimit && bytes.size() > *fileSizeLimit) return {{}, "File too large"};
  if (failRename) return {{}, "Input/output error"};
  for (int n = 1; n <= names; ++n) {
    const std::string path = n == 1 ? pathFor(1) : pathFor(n);
    // Directories count as taken names too. If names 1 and 2 exist, the third is written and
    // returned; once all are taken, the result is "File exists".
    if (exists(path)) continue;
    files[normalise(path)] = FakeFile{std::string(bytes), 0666 & ~umask};
    return {path, {}};
  }
  return {{}, "File exists"};
}

bool FakePlatform::removeFile(const std::string& path) {
  const std::string full = normalise(path);
  auto it = files.find(full);
  // Removal depends on the directory's write bit and not on the file's mode, as on POSIX systems.
  // Directories are not looked up here, so asking to remove one returns false.
  if (it == files.end() || lastPart(path).empty() || !canCreateIn(full)) return false;
  files.erase(it);
  return true;
}

WriteResult FakePlatform::createDirectory(const std::string& path) {
  const std::string full = normalise(path);
  // The second value marks that the name was already there, which lets a caller tell this from a
  // real failure.
  if (exists(full)) return {"File exists", true};
  if (std::string why = whyNotCreateIn(full); !why.empty()) return {why};
  directories[full] = 0700;
  return {};
}

// Tests the named directory itself, where whyNotCreateIn tests the parent of the path it gets.
WriteResult FakePlatform::canWriteIn(const std::string& dir) {
  const std::string full = normalise(dir);
  auto d = directories.find(full);
  if (d == directories.end())
    return {files.count(full) ? "Not a directory" : "No such file or directory"};
  return {(d->second & OwnerWrite) != 0 ? "" : "Permission denied"};
}

std::unique_ptr<FileLock> FakePlatform::lockFile(const std::string& path, int) {
  const std::string full = normalise(path);
  // Recorded before any check, so refused attempts appear as well. The wait time is ignored and
  // the answer comes at once.
  locksTaken.push_back(path);
  // A lock file a killed copy left behind is a lock nobody holds.
  if (busyLocks.count(full) || locksHeld.count(full) || directories.count(full)) return nullptr;
  // A leftover lock file can be taken even in a directory without the write bit, since no new
  // entry is needed.
  if (!files.count(full) && !canCreateIn(full)) return nullptr;
  return std::make_unique<HeldLock>(*this, full);
}

PathInfo FakePlatform::pathInfo(const std::string& path) {
  const std::string full = normalise(path);
  // Directories are tried first and accept a trailing slash; a file asked for as "name/" falls
  // through to the default result.
  if (auto d = directories.find(full); d != directories.end())
    return {PathKind::Directory, d->second, 0};
  if (auto f = files.find(full); f != files.end() && !lastPart(path).empty())
    return {PathKind::File, f->second.mode, static_cast<i64>(f->second.bytes.size()),
            f->second.secondsSinceChange};
  return {};
}

std::optional<std::vector<std::string>> FakePlatform::listDirectory(const std::string& path) {
  auto d = directories.find(normalise(path));
  // An unreadable or missing directory gives nothing, which differs from the empty list of an
  // empty directory.
  if (d == directories.end() || (d->second & OwnerRead) == 0) return std::nullopt;
  return namesIn(path);
}

std::unique_ptr<RandomAccessFile> FakePlatform::openRandomAccess(const std::string& path) {
  // Going through readFile applies the same failures to archives as to plain reads; the largest
  // possible limit rules out TooLarge.
  FileBytes file = readFile(path, std::numeric_limits<std::size_t>::max());
  if (!file) return nullptr;
  return std::make_unique<MemoryFile>(std::move(file.bytes));
}

NewLineFile FakePlatform::createLineFile(const std::string& path) {
  const std::string full = normalise(path);
  // Tested on the path as given, because the normalised form has lost the slash that asks for a
  // directory.
  if (lastPart(path).empty()) return {nullptr, false, "Is a directory"};
  if (exists(full)) return {nullptr, true, "File exists"};
  if (std::string why = whyNotCreateIn(full); !why.empty()) return {nullptr, false, why};
  files.emplace(full, FakeFile{{}, 0666 & ~umask});
  return {std::make_unique<LogLines>(*this, full), false, {}};
}

std::unique_ptr<ArchiveReader> FakePlatform::openArchiveFile(const std::string& path) {
  std::unique_ptr<RandomAccessFile> file = openRandomAccess(path);
  if (!file) return nullptr;
  return openZipFile(std::move(file));
}

std::unique_ptr<ArchiveReader> FakePlatform::openArchiveBytes(std::span<const std::uint8_t> bytes) {
  // Copies the bytes, so the reader does not depend on the caller's buffer staying alive.
  return openZip(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::optional<std::string> FakePlatform::environment(const std::string& name) {
  auto it = environmentValues.find(name);
  if (it == environmentValues.end()) return std::nullopt;
  return it->second;
}

RandomSeed FakePlatform::randomSeed() {
  if (fixedSeed) return *fixedSeed;
  // Counting up before use makes each generated seed differ from the last while every run repeats
  // the same series.
  ++seedsGiven_;
  return {0x7117u, seedsGiven_, 0x5eedu, seedsGiven_ * 2654435761u};
}

std::optional<Size> pngSize(std::span<const std::uint8_t> png) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size needs 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then width at 16
  // and height at 20, both big-endian. Nothing after them is examined.
  if (png.size() < 24 || std::memcmp(png.data(), sig, 8) != 0) return std::nullopt;
  auto be32 = [&](std::size_t o) {
    // Widened before shifting, so a top byte of 0x80 or more gives a large positive number rather
    // than a negative one.
    return static_cast<i64>(png[o]) << 24 | static_cast<i64>(png[o + 1]) << 16 |
           static_cast<i64>(png[o + 2]) << 8 | static_cast<i64>(png[o + 3]);
  };
  Size s{be32(16), be32(20)};
  if (s.w <= 0 || s.h <= 0) return std::nullopt;
  return s;
}

std::vector<std::uint8_t> fakePng(i64 w, i64 h) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Writes the highest byte first, matching pngSize: 1280 becomes 0, 0, 5, 0. Values beyond 32
  // bits lose their upper part.
  for (i64 v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});
  return b;
}

void FakePlatform::shutdown() {
  // Channels are marked stopped rather than erased, so tests can still look at them, and no Stop
  // event is recorded.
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

bool FakePlatform::openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title,
                              WindowPlacement placement) {
  // The sizes and modes the SDL platform refuses, refused here too.
  if (failScreen || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  if (mode != ScreenMode::Fullscreen && mode != ScreenMode::Windowed &&
      mode != ScreenMode::Borderless) {
    return false;
  }
  // Reached only after the refusals above, so a failed open leaves the previous screen's state as
  // it was.
  screenIsOpen = true;
  openMode = mode;
  openSize = {w, h};
  openTitle = title;
  openPlacement = placement;
  ++screenOpens;
  // A newly opened window counts as hidden until showWindow is called, also when it replaces one
  // that was shown.
  windowShown = false;
  return true;
}

void FakePlatform::closeScreen() {
  screenIsOpen = false;
  // Sprites go with the screen and must be loaded again, while decoded images survive.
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
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the next
  // frame.
  draws.clear();
}

std::optional<Pixels> FakePlatform::grabScreen() {
  if (!screenIsOpen) return std::nullopt;
  Pixels p;
  p.width = openSize.w;
  p.height = openSize.h;
  // Four bytes a pixel, all 255: opaque white whatever was drawn. 1280x720 takes 3686400 bytes.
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

void FakePlatform::extendImageDown(ImageId id, i64 h) {
  auto it = images.find(id);
  // Only grows an image that has a height, and at most to 1 << 24. An image 600 high becomes 700
  // when asked for 700 and stays 600 when asked for 500.
  if (it != images.end() && it->second.h > 0 && it->second.h < h && h <= i64{1} << 24)
    it->second.h = h;
}

void FakePlatform::carryImageOut(ImageId id, const CarryOut& carry) {
  auto it = images.find(id);
  const i64 w = carry.sheet.w;
  const i64 h = carry.sheet.h;
  const Rect& kept = carry.kept;
  if (it == images.end() || w <= 0 || h <= 0 || w > i64{1} << 24 || h > i64{1} << 24) return;
  const Size image = it->second;
  // The kept part must be non-empty and lie wholly inside the image, though it may touch the
  // edges; otherwise the image keeps its old size.
  if (kept.w <= 0 || kept.h <= 0 || kept.x < 0 || kept.y < 0 || kept.x + kept.w > image.w ||
      kept.y + kept.h > image.h)
    return;
  it->second = {w, h};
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
  // Copied by value before the target is assigned, so the source entry stays unchanged unless both
  // ids are the same. The copy starts unclipped at its natural size.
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
  // Zoom and clip are captured now, so later changes to the sprite do not alter the record. A draw
  // of a missing sprite is recorded too, with an empty size.
  draws.push_back({id, x, y, mode, opacity, zoom, clip});
}

bool FakePlatform::installFont(std::vector<std::uint8_t> bytes, FontUse use) {
  if (bytes.empty()) return false;
  if (use == FontUse::Fallback) {
    // A fallback needs a game font to stand behind, and installing a new game font discards the
    // fallbacks, so the game font has to come first.
    if (fontBytes.empty()) return false;
    fallbackFonts.push_back(std::move(bytes));
    return true;
  }
  fontBytes = std::move(bytes);
  fallbackFonts.clear();
  return true;
}

bool FakePlatform::createFont(int fontSlot, int pointSize) {
  fontSizes[fontSlot] = pointSize;
  return true;
}

Size FakePlatform::measureText(int fontSlot, const std::string& utf8) {
  // Asks count first, since indexing alone would insert a zero size for an unknown slot. At 20
  // points two code points measure 20 by 20; at 15 the halving rounds down to 7 each.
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
  // A slot reloaded as a plain sound must stop sharing the music stream.
  musicSlots.erase(slot);
  return true;
}

bool FakePlatform::loadMusic(int slot, std::span<const std::uint8_t> ogg) {
  if (!loadSound(slot, ogg)) return false;
  // Has to follow loadSound, which takes the slot out of musicSlots.
  musicSlots.insert(slot);
  return true;
}

int FakePlatform::playSound(int slot, bool loop, int v) {
  // Music tracks share one stream: the track that played or was paused on it stops.
  if (musicSlots.count(slot) != 0) {
    // This includes earlier channels of the same slot, so restarting a track stops its previous
    // playing.
    for (auto& [id, other] : channels)
      if (musicSlots.count(other.slot) != 0) other.status = SoundStatus::Stopped;
  }
  // Numbers start at 1 and are not reused, which leaves 0 free to mean no particular channel in
  // the calls below.
  int ch = nextChannel_++;
  channels[ch] = FakeChannel{slot, SoundStatus::Playing, loop};
  soundEvents.push_back({loop ? SoundEvent::Loop : SoundEvent::Play, slot, ch, v});
  return ch;
}

FakeChannel* FakePlatform::channelFor(int slot, int channel) {
  // Zero picks the lowest-numbered, thus oldest, channel of the slot that is playing or paused. A
  // channel given by number must belong to the slot, but is returned even when stopped.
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
  // An event is recorded only if the status really changes, while stopSound records one on every
  // call.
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
  // Here zero stops all channels of the slot, unlike pausing and resuming, which act on one.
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

void FakePlatform::setChannelVolume(int channel, int v) {
  // The clamped value is only recorded; neither the channel nor the overall volume stores it.
  soundEvents.push_back({SoundEvent::Volume, -1, channel, v < 0 ? 0 : (v > 100 ? 100 : v)});
}

InputSnapshot FakePlatform::readInput() {
  if (!readings.empty()) {
    // While scripted readings remain, input is left untouched, so its motion and taps wait for the
    // first read after them.
    InputSnapshot next = readings.front();
    readings.pop_front();
    return next;
  }
  // Copied before the resets, so this read still reports motion and taps once; keys and buttons
  // held stay set for the next read.
  InputSnapshot s = input;
  input.motionX = 0;
  input.motionY = 0;
  input.pointerPlaced = false;
  input.leftTapped = false;
  std::fill(std::begin(input.keysTapped), std::end(input.keysTapped), false);
  return s;
}

std::vector<KeyPress> FakePlatform::takeKeyPresses() {
  std::vector<KeyPress> taken;
  // The swap empties the queue, so each press is handed out once. Over the limit, the oldest are
  // dropped and the newest kept.
  taken.swap(keyPresses);
  if (taken.size() > MaxQueuedKeyPresses)
    taken.erase(taken.begin(), taken.end() - static_cast<std::ptrdiff_t>(MaxQueuedKeyPresses));
  return taken;
}

std::vector<DrawCall> FakePlatform::drawsOf(SpriteId id) const {
  // Covers draws since the last present(); after it, the frame is in presentedDraws.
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
  // A paused channel does not count here, though channelsOf lists it.
  for (const auto& [id, ch] : channels)
    if (ch.slot == slot && ch.status == SoundStatus::Playing) return true;
  return false;
}

}  // namespace tilvora
