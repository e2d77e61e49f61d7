// zip_reader.h -- reads a ZIP archive entry by entry with libarchive, from memory or through a file
// read at offsets; nothing is ever extracted to disk. Both platforms hand their archives to it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tilvora {

class ZipReader : public ArchiveReader {
 public:
  ZipReader();
  ~ZipReader() override;
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // The reader keeps its own copy of the bytes. False when they are no ZIP archive.
  [[nodiscard]] bool openMemory(std::span<const std::uint8_t> bytes);
  // Takes the bytes over without a copy.
  [[nodiscard]] bool openMemory(std::vector<std::uint8_t> bytes);
  // Reads through the file as entries are asked for: only the directory and the data of the
  // entries read are ever in memory.
  [[nodiscard]] bool openFile(std::unique_ptr<RandomAccessFile> file);

  std::optional<ArchiveEntry> next() override;
  std::optional<std::vector<std::uint8_t>> readData(std::size_t maxBytes) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// libarchive keeps a record for every entry of the archive's directory; this many bytes of a file
// may be read to learn it, so that a directory of millions of tiny entries is refused instead of
// costing gigabytes (an honest language pack's directory is a few kilobytes).
inline constexpr i64 MaxZipDirectoryBytes = 8 << 20;

// A reader over the bytes, or nothing when they are no ZIP archive.
std::unique_ptr<ArchiveReader> openZip(std::vector<std::uint8_t> bytes);
// A reader through the file, or nothing when it is no ZIP archive.
std::unique_ptr<ArchiveReader> openZipFile(std::unique_ptr<RandomAccessFile> file);

}  // namespace tilvora
