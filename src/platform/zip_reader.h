// zip_reader.h -- reads a ZIP archive (from a path or from bytes in memory) entry by entry into
// memory; nothing is ever extracted to disk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tilvora {

struct ZipEntryInfo {
  std::string name;
  bool isDirectory = false;
  std::int64_t size = -1;  // -1 when the archive does not say
};

class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // False when the file cannot be read or is not a ZIP archive.
  bool openFile(const std::string& path);
  // The reader keeps its own copy of the bytes.
  bool openMemory(std::span<const std::uint8_t> bytes);

  // Steps to the next entry; nothing at the end of the archive or when it is damaged.
  std::optional<ZipEntryInfo> next();
  // The current entry's data, or nothing when it is larger than maxBytes or cannot be read.
  // Call at most once per entry.
  std::optional<std::vector<std::uint8_t>> readData(std::size_t maxBytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tilvora
