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
  // Told whenever a file cannot be opened for reading (here or by a read of a whole file or its
  // start) because a limit of the process or the system stopped it, not the file itself: too
  // many open files, no memory. It gets the path and the system's words for the limit; the read
  // fails as any other. Without a handler nobody is told.
  using ReadLimitHandler = std::function<void(const std::string& path, const std::string& limit)>;
  virtual void onReadLimit(ReadLimitHandler handler) = 0;
  // Creates the file anew (an existing one is emptied and keeps its permission bits; a new one
  // gets 0666 less the umask) for writing lines. Never follows a symbolic link: nothing when the
  // name is one, is anything but a regular file, or on any other failure.
  [[nodiscard]] virtual std::unique_ptr<LineFile> createLineFile(const std::string& path) = 0;

  // A ZIP archive from a file of this platform's file system, read through the file as entries
  // are asked for (never loaded whole), or from bytes (copied).
  [[nodiscard]] virtual std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) = 0;
  [[nodiscard]] virtual std::unique_ptr<ArchiveReader> openArchiveBytes(
      std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace tilvora
