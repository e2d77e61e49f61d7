// sdl_files.cpp -- the SDL platform's files on POSIX: capped whole-file reads and reads of a
// file's start, writes that replace a file by renaming a finished sibling over it, directories,
// the log file, files read at offsets for the data pack, and ZIP archives read through the file.
// Files the game creates get 0666 less the umask; nothing it writes follows a symbolic link.
#include "platform/sdl_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include "platform/zip_reader.h"

namespace tilvora {

namespace {

// Closes a descriptor when it leaves scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.release();
    }
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a failed close can mean lost data).
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself survive a power cut; a failure here does not undo the new file.
void syncDirectory(const std::string& dir) {
  FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

bool fits(i64 offset, i64 length, i64 size) {
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

// Reads with pread, so only what is asked for is ever in memory.
class PosixRandomAccessFile : public RandomAccessFile {
 public:
  PosixRandomAccessFile(int fd, i64 size) : fd_(fd), size_(size) {}
  i64 size() const override { return size_; }
  bool readAt(i64 offset, std::span<std::uint8_t> out) override {
    if (!fits(offset, static_cast<i64>(out.size()), size_)) return false;
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::pread(fd_.get(), out.data() + done, out.size() - done,
                                static_cast<off_t>(offset + static_cast<i64>(done)));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // an error, or the file shrank under us
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  FileDescriptor fd_;
  i64 size_;
};

class StdioLineFile : public LineFile {
 public:
  explicit StdioLineFile(std::FILE* file) : file_(file) {}
  bool writeLine(std::string_view text) override {
    if (std::ferror(file_.get())) return false;
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fputc('\n', file_.get());
    // Flushed line by line so that the log survives a crash or a kill.
    std::fflush(file_.get());
    return true;
  }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

// An open that failed with errno: a limit of the process or the system, not the file, is told to
// the handler with the system's words for it (the file is unreadable all the same).
void tellLimit(const Files::ReadLimitHandler& limit, const std::string& path) {
  const int error = errno;
  if (limit && (error == EMFILE || error == ENFILE || error == ENOMEM))
    limit(path, strerror(error));
}

// A regular file opened for reading, or why not. Non-blocking, so that a named pipe in the way
// cannot stop the game.
ReadFailure openForReading(const std::string& path, FileDescriptor& fd, struct stat& info,
                           const Files::ReadLimitHandler& limit) {
  fd = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (!missing) tellLimit(limit, path);
    return missing ? ReadFailure::Missing : ReadFailure::Unreadable;
  }
  if (::fstat(fd.get(), &info) != 0) {
    tellLimit(limit, path);
    return ReadFailure::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) return ReadFailure::NotAFile;
  return ReadFailure::None;
}

// Up to `want` bytes into out; false on a read error.
bool readUpTo(int fd, std::string& out, std::size_t want) {
  std::vector<char> buffer(std::size_t{64} * 1024);
  while (out.size() < want) {
    const std::size_t ask = std::min(buffer.size(), want - out.size());
    const ssize_t n = ::read(fd, buffer.data(), ask);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    out.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return true;
}

// Six letters and digits, as in the temporary names of atomic writes.
std::string temporarySuffix(std::mt19937& random) {
  static constexpr char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string suffix;
  for (std::size_t i = 0; i < TemporarySuffixLength; ++i) suffix += letters[pick(random)];
  return suffix;
}

// A new temporary file of the name pattern beside the target, created exclusively (never through
// a symbolic link) with 0666 less the umask; its path is put into tempPath.
FileDescriptor createTemporary(const std::string& dir, const std::string& name,
                               std::string& tempPath) {
  std::random_device entropy;
  std::mt19937 random(entropy());
  const std::string prefix = (dir == "/" ? std::string("/") : dir + "/") + "." + name + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = prefix + temporarySuffix(random);
    FileDescriptor fd(
        ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() >= 0 || errno != EEXIST) return fd;
  }
  return FileDescriptor(-1);
}

// The system's words for an error number.
std::string errorText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Gives a finished temporary file the name path unless something has that name already:
// 0, EEXIST, or the error. The caller then removes the temporary's name, which may be gone.
int claimName(const std::string& tempPath, const std::string& path) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without renameat2's no-replace: a hard link fails just as well on a taken name.
  return ::link(tempPath.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// Sets the permission bits (when given), writes, flushes and closes a new temporary file; the
// system's words for what failed, or nothing.
std::string finishTemporary(FileDescriptor& fd, std::string_view bytes,
                            std::optional<mode_t> mode) {
  if (mode && ::fchmod(fd.get(), *mode) != 0) return errorText(errno);
  if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) return errorText(errno);
  if (!fd.close()) return errorText(errno);
  return {};
}

// The lock is the open descriptor's. Letting go removes the file's name first, while the lock is
// still held, so that no lock file stays behind in the player's folder.
class PosixFileLock : public FileLock {
 public:
  PosixFileLock(FileDescriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  PosixFileLock(const PosixFileLock&) = delete;
  PosixFileLock& operator=(const PosixFileLock&) = delete;
  ~PosixFileLock() override { ::unlink(path_.c_str()); }

 private:
  FileDescriptor fd_;
  std::string path_;
};

}  // namespace

FileBytes SdlFiles::readFile(const std::string& path, std::size_t maxBytes) {
  FileDescriptor fd(-1);
  struct stat info {};
  if (const ReadFailure failure = openForReading(path, fd, info, readLimit_);
      failure != ReadFailure::None)
    return {failure, {}};
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return {ReadFailure::TooLarge, {}};

  // Read up to one byte past the limit, so a file that grew since fstat is still caught.
  FileBytes result;
  std::vector<char> buffer(std::size_t{64} * 1024);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return {ReadFailure::Unreadable, {}};
    }
    if (n == 0) break;
    result.bytes.append(buffer.data(), static_cast<std::size_t>(n));
    if (result.bytes.size() > maxBytes) return {ReadFailure::TooLarge, {}};
  }
  return result;
}

FileBytes SdlFiles::readFileStart(const std::string& path, std::size_t maxBytes) {
  FileDescriptor fd(-1);
  struct stat info {};
  if (const ReadFailure failure = openForReading(path, fd, info, readLimit_);
      failure != ReadFailure::None)
    return {failure, {}};
  // One byte past the limit tells whether more follow, even when the file grew since fstat.
  FileBytes result;
  const std::size_t want =
      maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
  if (!readUpTo(fd.get(), result.bytes, want)) return {ReadFailure::Unreadable, {}};
  if (result.bytes.size() > maxBytes) {
    result.bytes.resize(maxBytes);
    result.cut = true;
  }
  return result;
}

WriteResult SdlFiles::writeFileAtomically(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return {errorText(EISDIR)};
  const std::string dir = directoryOf(path);

  // A regular file in the way keeps its permission bits, and one the player may not write (made
  // read-only on purpose) is not replaced behind their back. A symbolic link is replaced itself,
  // never written through; a directory cannot be replaced at all.
  std::optional<mode_t> keptMode;
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return {errorText(EISDIR)};
    if (S_ISREG(old.st_mode)) {
      if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return {errorText(errno)};
      keptMode = old.st_mode & 0777;
    }
  }

  // A hidden, uniquely named sibling: the rename stays inside one file system.
  std::string tempPath;
  FileDescriptor fd = createTemporary(dir, name, tempPath);
  if (fd.get() < 0) return {errorText(errno)};
  if (std::string failure = finishTemporary(fd, bytes, keptMode); !failure.empty()) {
    ::unlink(tempPath.c_str());
    return {failure};
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tempPath.c_str());
    return {errorText(err)};
  }
  syncDirectory(dir);
  return {};
}

NewFile SdlFiles::writeNewFile(const std::function<std::string(int)>& pathFor, int names,
                               std::string_view bytes) {
  const std::string first = pathFor(1);
  const std::size_t slash = first.rfind('/');
  const std::string name = slash == std::string::npos ? first : first.substr(slash + 1);
  if (name.empty() || names < 1) return {{}, errorText(EINVAL)};
  const std::string dir = directoryOf(first);
  std::string tempPath;
  FileDescriptor fd = createTemporary(dir, name, tempPath);
  if (fd.get() < 0) return {{}, errorText(errno)};
  if (std::string failure = finishTemporary(fd, bytes, std::nullopt); !failure.empty()) {
    ::unlink(tempPath.c_str());
    return {{}, failure};
  }
  // The finished file takes the first free name; a name that something has is never replaced.
  for (int n = 1; n <= names; ++n) {
    const std::string path = n == 1 ? first : pathFor(n);
    const int err = claimName(tempPath, path);
    if (err == EEXIST) continue;
    ::unlink(tempPath.c_str());
    if (err != 0) return {{}, errorText(err)};
    syncDirectory(dir);
    return {path, {}};
  }
  ::unlink(tempPath.c_str());
  return {{}, errorText(EEXIST)};
}

bool SdlFiles::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

WriteResult SdlFiles::createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return {};
  const int err = errno;
  return {errorText(err), err == EEXIST};
}

WriteResult SdlFiles::canWriteIn(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return {errorText(errno)};
  if (!S_ISDIR(st.st_mode)) return {errorText(ENOTDIR)};
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return {errorText(errno)};
  return {};
}

std::unique_ptr<FileLock> SdlFiles::lockFile(const std::string& path, int waitMs) {
  // Another copy of the game holds it only while it reads and replaces a small file: waiting in
  // short steps never hangs the game on a copy that stopped while holding it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    // Non-blocking open, so that a named pipe in the way cannot stop the game.
    FileDescriptor fd(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666));
    struct stat held {};
    if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) return nullptr;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
      // The holder before removes the file as it lets go: a lock on a file that has lost its name
      // locks nothing, so start again on the name's new file.
      struct stat named {};
      if (::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
          named.st_dev == held.st_dev)
        return std::make_unique<PosixFileLock>(std::move(fd), path);
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      return nullptr;
    }
    if (std::chrono::steady_clock::now() >= giveUp) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

PathInfo SdlFiles::pathInfo(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  PathInfo info;
  if (S_ISREG(st.st_mode)) {
    info.kind = PathKind::File;
  } else if (S_ISDIR(st.st_mode)) {
    info.kind = PathKind::Directory;
  } else {
    info.kind = PathKind::Other;
  }
  info.mode = static_cast<unsigned>(st.st_mode) & 0777u;
  info.size = static_cast<i64>(st.st_size);
  info.secondsSinceChange = std::max<i64>(0, static_cast<i64>(std::time(nullptr) - st.st_mtime));
  return info;
}

std::optional<std::vector<std::string>> SdlFiles::listDirectory(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) return std::nullopt;
  return names;
}

std::unique_ptr<RandomAccessFile> SdlFiles::openRandomAccess(const std::string& path) {
  FileDescriptor fd(-1);
  struct stat st {};
  if (openForReading(path, fd, st, readLimit_) != ReadFailure::None) return nullptr;
  return std::make_unique<PosixRandomAccessFile>(fd.release(), static_cast<i64>(st.st_size));
}

NewLineFile SdlFiles::createLineFile(const std::string& path) {
  // Made new or not at all: whatever has the name already (another run's log, a symbolic link, a
  // named pipe) is left as it is.
  FileDescriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    const int err = errno;
    return {nullptr, err == EEXIST, errorText(err)};
  }
  std::FILE* file = ::fdopen(fd.get(), "wb");
  if (!file) return {nullptr, false, errorText(errno)};
  fd.release();
  return {std::make_unique<StdioLineFile>(file), false, {}};
}

std::unique_ptr<ArchiveReader> SdlFiles::openArchiveFile(const std::string& path) {
  std::unique_ptr<RandomAccessFile> file = openRandomAccess(path);
  if (!file) return nullptr;
  return openZipFile(std::move(file));
}

std::unique_ptr<ArchiveReader> SdlFiles::openArchiveBytes(std::span<const std::uint8_t> bytes) {
  return openZip(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace tilvora
