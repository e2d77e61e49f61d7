// zip_reader.h -- reads a ZIP archive held in memory entry by entry, with libarchive; nothing is
// ever extracted to disk. Both platforms hand their archives to it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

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

  std::optional<ArchiveEntry> next() override;
  std::optional<std::vector<std::uint8_t>> readData(std::size_t maxBytes) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A reader over the bytes, or nothing when they are no ZIP archive.
std::unique_ptr<ArchiveReader> openZip(std::vector<std::uint8_t> bytes);

}  // namespace tilvora
