// sdl_files.h -- the files role on POSIX: capped whole-file reads and reads of a file's start,
// atomic writes, files that never replace another, directories, lock files, the log file, files
// read at offsets and ZIP archives through libarchive. It holds no state of its own but whom to
// tell of a read stopped by a limit.
#pragma once

#include <utility>

#include "platform/files.h"

namespace tilvora {

class SdlFiles : public Files {
 public:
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
  void onReadLimit(ReadLimitHandler handler) override { readLimit_ = std::move(handler); }
  NewLineFile createLineFile(const std::string& path) override;
  std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) override;
  std::unique_ptr<ArchiveReader> openArchiveBytes(std::span<const std::uint8_t> bytes) override;

 private:
  ReadLimitHandler readLimit_;
};

}  // namespace tilvora
