// files.h -- the files role of the platform: whole files read and written atomically,
// directories, files read at offsets, the log's line file and ZIP archives, with paths as the game
// builds them. Stores and formats take only this role.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace tilvora {

enum class PathKind { Missing, File, Directory, Other };

struct PathInfo {
  PathKind kind = PathKind::Missing;
  unsigned mode = 0;           // permission bits (0777 and below)
  i64 size = 0;                // bytes of a file
  i64 secondsSinceChange = 0;  // since its contents last changed; 0 for a time ahead of the clock
};

// How a write, a new name or a new directory went: done, or why not in the system's own words.
struct WriteResult {
  std::string failure;     // empty when it worked
  bool nameTaken = false;  // the name to be made is already there
  explicit operator bool() const { return failure.empty(); }
};

// A file written under a name of its own (see Files::writeNewFile).
struct NewFile {
  std::string path;     // the name it got, when it worked
  std::string failure;  // empty when it worked
  explicit operator bool() const { return failure.empty(); }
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

// The name whose temporary file name is, or nothing when name is no temporary file's name.
[[nodiscard]] inline std::string_view temporaryTargetOf(std::string_view name) {
  if (name.size() < 3 + TemporarySuffixLength) return {};
  const std::string_view target = name.substr(1, name.size() - 2 - TemporarySuffixLength);
  return isTemporaryNameOf(name, target) ? target : std::string_view{};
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

// A line file made new, or why not.
struct NewLineFile {
  std::unique_ptr<LineFile> file;
  bool nameTaken = false;  // something of that name is already there, and is left as it is
  std::string failure;     // empty when file is there
};

// Held while it exists: the exclusive lock of one lock file.
class FileLock {
 public:
  virtual ~FileLock() = default;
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

// Paths as the game builds them; a relative path is from the working directory.
class Files {
 public:
  virtual ~Files() = default;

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
  [[nodiscard]] virtual WriteResult writeFileAtomically(const std::string& path,
                                                        std::string_view bytes) = 0;
  // Writes bytes to a new temporary file named after pathFor(1) (see isTemporaryNameOf), flushes
  // it and gives it the first of pathFor(1), pathFor(2) ... pathFor(names) that nothing has yet,
  // claiming the name atomically: nothing is ever replaced, and two writers never get one name.
  // All the paths lie in one directory. On any failure nothing new is left behind.
  [[nodiscard]] virtual NewFile writeNewFile(const std::function<std::string(int)>& pathFor,
                                             int names, std::string_view bytes) = 0;
  // Removes a file's name (a symbolic link itself, never what it points to); false for a
  // directory, a missing name or one that cannot be removed.
  virtual bool removeFile(const std::string& path) = 0;
  // One directory (mode 0700) whose parent exists; a failure when it exists (nameTaken) or cannot
  // be made.
  virtual WriteResult createDirectory(const std::string& path) = 0;
  // Whether new files can be made in the directory dir, or why not.
  [[nodiscard]] virtual WriteResult canWriteIn(const std::string& dir) = 0;
  // The exclusive lock of the lock file at path, made (0666 less the umask) when missing and never
  // through a symbolic link, waiting up to waitMs while another process holds it; nothing when it
  // cannot be had in that time. Letting go removes the lock file.
  [[nodiscard]] virtual std::unique_ptr<FileLock> lockFile(const std::string& path, int waitMs) = 0;
  // What is at path, symbolic links followed.
  [[nodiscard]] virtual PathInfo pathInfo(const std::string& path) = 0;
  // The names in a directory, without "." and ".." and in no particular order; nothing when
  // path is no readable directory.
  [[nodiscard]] virtual std::optional<std::vector<std::string>> listDirectory(
      const std::string& path) = 0;
  // A regular file opened for reading at offsets; nothing when it is missing or not a file.
  [[nodiscard]] virtual std::unique_ptr<RandomAccessFile> openRandomAccess(
      const std::string& path) = 0;
  // Told whenever a file cannot be opened for reading (here or by a read of a whole file or its
  // start) because a limit of the process or the system stopped it, not the file itself: too
  // many open files, no memory. It gets the path and the system's words for the limit; the read
  // fails as any other. Without a handler nobody is told.
  using ReadLimitHandler = std::function<void(const std::string& path, const std::string& limit)>;
  virtual void onReadLimit(ReadLimitHandler handler) = 0;
  // Creates a new file (0666 less the umask) for writing lines. Whatever already has the name, a
  // file, a symbolic link or anything else, is left untouched and the result says nameTaken.
  [[nodiscard]] virtual NewLineFile createLineFile(const std::string& path) = 0;

  // A ZIP archive from a file of this platform's file system, read through the file as entries
  // are asked for (never loaded whole), or from bytes (copied).
  [[nodiscard]] virtual std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) = 0;
  [[nodiscard]] virtual std::unique_ptr<ArchiveReader> openArchiveBytes(
      std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace tilvora
