// sdl_files.h -- the files role on POSIX: capped whole-file reads and reads of a file's start,
// atomic writes, directories, the log file, files read at offsets and ZIP archives through
// libarchive. It holds no state of its own but whom to tell of a read stopped by a limit.
#pragma once

#include <utility>

#include "platform/files.h"

namespace tilvora {

class SdlFiles : public Files {
 public:
  FileBytes readFile(const std::string& path, std::size_t maxBytes) override;
  FileBytes readFileStart(const std::string& path, std::size_t maxBytes) override;
  bool writeFileAtomically(const std::string& path, std::string_view bytes) override;
  bool removeFile(const std::string& path) override;
  bool createDirectory(const std::string& path) override;
  PathInfo pathInfo(const std::string& path) override;
  std::optional<std::vector<std::string>> listDirectory(const std::string& path) override;
  std::unique_ptr<RandomAccessFile> openRandomAccess(const std::string& path) override;
  void onReadLimit(ReadLimitHandler handler) override { readLimit_ = std::move(handler); }
  std::unique_ptr<LineFile> createLineFile(const std::string& path) override;
  std::unique_ptr<ArchiveReader> openArchiveFile(const std::string& path) override;
  std::unique_ptr<ArchiveReader> openArchiveBytes(std::span<const std::uint8_t> bytes) override;

 private:
  ReadLimitHandler readLimit_;
};

}  // namespace tilvora
