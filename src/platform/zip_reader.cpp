// zip_reader.cpp -- ZIP archives through libarchive's seekable ZIP reader, from memory or from a
// file it reads through callbacks.
#include "platform/zip_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace tilvora {

namespace {

// What libarchive reads a file through: a position, a window of bytes and a budget for the
// directory.
struct FileFeed {
  std::unique_ptr<RandomAccessFile> file;
  i64 position = 0;
  std::vector<std::uint8_t> window = std::vector<std::uint8_t>(std::size_t{64} * 1024);
  // Bytes read so far while the budget counts (until the first entry is known).
  i64 read = 0;
  bool counting = true;
};

la_ssize_t readFeed(archive* a, void* data, const void** out) {
  FileFeed& feed = *static_cast<FileFeed*>(data);
  const i64 left = feed.file->size() - feed.position;
  if (left <= 0) return 0;
  const auto n = static_cast<std::size_t>(std::min<i64>(left, std::ssize(feed.window)));
  if (feed.counting && feed.read + static_cast<i64>(n) > MaxZipDirectoryBytes) {
    archive_set_error(a, ENOMEM, "archive directory too large");
    return ARCHIVE_FATAL;
  }
  if (!feed.file->readAt(feed.position, std::span(feed.window.data(), n))) {
    archive_set_error(a, EIO, "read failed");
    return ARCHIVE_FATAL;
  }
  feed.position += static_cast<i64>(n);
  feed.read += static_cast<i64>(n);
  *out = feed.window.data();
  return static_cast<la_ssize_t>(n);
}

la_int64_t seekFeed(archive*, void* data, la_int64_t offset, int whence) {
  FileFeed& feed = *static_cast<FileFeed*>(data);
  i64 base = 0;
  if (whence == SEEK_CUR) base = feed.position;
  if (whence == SEEK_END) base = feed.file->size();
  // Offsets far outside the file come from damaged headers: they fail instead of overflowing.
  if (offset < -base || offset > feed.file->size() - base) return ARCHIVE_FATAL;
  feed.position = base + offset;
  return feed.position;
}

la_int64_t skipFeed(archive*, void* data, la_int64_t request) {
  FileFeed& feed = *static_cast<FileFeed*>(data);
  const i64 step = std::clamp<i64>(request, 0, feed.file->size() - feed.position);
  feed.position += step;
  return step;
}

}  // namespace

struct ZipReader::Impl {
  struct Closer {
    void operator()(archive* a) const { archive_read_free(a); }
  };
  std::unique_ptr<archive, Closer> handle;
  std::vector<std::uint8_t> bytes;  // libarchive reads from here while a memory archive is open
  std::unique_ptr<FileFeed> feed;   // or through this while a file archive is open
  bool broken = false;

  // Only ZIP: a tar or a bare compressed file is not a language pack. The seekable reader trusts
  // the central directory, so names and sizes come from one place.
  bool start() {
    handle.reset(archive_read_new());
    if (!handle) return false;
    archive_read_support_format_zip_seekable(handle.get());
    broken = false;
    return true;
  }

  bool open() {
    if (!start()) return false;
    if (archive_read_open_memory(handle.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
      handle.reset();
      return false;
    }
    return true;
  }

  bool openFeed() {
    if (!start()) return false;
    archive* a = handle.get();
    archive_read_set_read_callback(a, readFeed);
    archive_read_set_seek_callback(a, seekFeed);
    archive_read_set_skip_callback(a, skipFeed);
    archive_read_set_callback_data(a, feed.get());
    if (archive_read_open1(a) != ARCHIVE_OK) {
      handle.reset();
      return false;
    }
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

bool ZipReader::openFile(std::unique_ptr<RandomAccessFile> file) {
  impl_->handle.reset();
  impl_->bytes.clear();
  if (!file || file->size() == 0) return false;
  impl_->feed = std::make_unique<FileFeed>();
  impl_->feed->file = std::move(file);
  return impl_->openFeed();
}

std::unique_ptr<ArchiveReader> openZip(std::vector<std::uint8_t> bytes) {
  auto reader = std::make_unique<ZipReader>();
  if (!reader->openMemory(std::move(bytes))) return nullptr;
  return reader;
}

std::unique_ptr<ArchiveReader> openZipFile(std::unique_ptr<RandomAccessFile> file) {
  auto reader = std::make_unique<ZipReader>();
  if (!reader->openFile(std::move(file))) return nullptr;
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
  // The directory is known once the first entry is: from here on only entries asked for are read.
  if (impl_->feed) impl_->feed->counting = false;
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
