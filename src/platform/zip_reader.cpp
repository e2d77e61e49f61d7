// zip_reader.cpp -- ZIP archives in memory through libarchive's seekable ZIP reader.
#include "platform/zip_reader.h"

#include <archive.h>
#include <archive_entry.h>

namespace tilvora {

struct ZipReader::Impl {
  struct Closer {
    void operator()(archive* a) const { archive_read_free(a); }
  };
  std::unique_ptr<archive, Closer> handle;
  std::vector<std::uint8_t> bytes;  // libarchive reads from here while the archive is open
  bool broken = false;

  bool open() {
    handle.reset(archive_read_new());
    if (!handle) return false;
    // Only ZIP: a tar or a bare compressed file is not a language pack. The seekable reader
    // trusts the central directory, so names and sizes come from one place.
    archive_read_support_format_zip_seekable(handle.get());
    if (archive_read_open_memory(handle.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
      handle.reset();
      return false;
    }
    broken = false;
    return true;
  }
};

ZipReader::ZipReader() : impl_(std::make_unique<Impl>()) {}
ZipReader::~ZipReader() = default;

bool ZipReader::openMemory(std::span<const std::uint8_t> bytes) {
  return openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool ZipReader::openMemory(std::vector<std::uint8_t> bytes) {
  impl_->handle.reset();
  impl_->bytes = std::move(bytes);
  if (impl_->bytes.empty()) return false;
  return impl_->open();
}

std::unique_ptr<ArchiveReader> openZip(std::vector<std::uint8_t> bytes) {
  auto reader = std::make_unique<ZipReader>();
  if (!reader->openMemory(std::move(bytes))) return nullptr;
  return reader;
}

std::optional<ArchiveEntry> ZipReader::next() {
  if (!impl_->handle || impl_->broken) return std::nullopt;
  archive_entry* entry = nullptr;
  int rc = archive_read_next_header(impl_->handle.get(), &entry);
  if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) {
    impl_->broken = true;
    return std::nullopt;
  }
  ArchiveEntry info;
  const char* name = archive_entry_pathname(entry);
  info.name = name ? name : "";
  info.isDirectory =
      archive_entry_filetype(entry) == AE_IFDIR || (!info.name.empty() && info.name.back() == '/');
  if (archive_entry_size_is_set(entry)) info.size = archive_entry_size(entry);
  return info;
}

std::optional<std::vector<std::uint8_t>> ZipReader::readData(std::size_t maxBytes) {
  if (!impl_->handle || impl_->broken) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[16384];
  for (;;) {
    la_ssize_t got = archive_read_data(impl_->handle.get(), chunk, sizeof chunk);
    if (got < 0) return std::nullopt;
    if (got == 0) return data;
    if (data.size() + static_cast<std::size_t>(got) > maxBytes) return std::nullopt;
    data.insert(data.end(), chunk, chunk + got);
  }
}

}  // namespace tilvora
