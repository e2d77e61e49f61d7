// zip_builder.h -- builds small ZIP archives in memory for the language pack tests, damaged ones
// included (odd names, directories, duplicates).
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tilvora::test {

// Packs a list of items into one in-memory ZIP through libarchive. buildZip() writes the items in
// the order given and passes names through unchanged, so a repeated or odd name reaches the
// archive as it is.
struct ZipItem {
  std::string name;
  std::string data;
  bool directory = false;
};

inline std::vector<std::uint8_t> buildZip(const std::vector<ZipItem>& items) {
  std::vector<std::uint8_t> out(1 << 22);
  std::size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_zip_set_compression_deflate(a);
  // A last block of 1 byte means no padding, so used ends as the exact length.
  archive_write_set_bytes_in_last_block(a, 1);
  archive_write_open_memory(a, out.data(), out.size(), &used);
  for (const ZipItem& item : items) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, item.name.c_str());
    archive_entry_set_filetype(e, item.directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(e, item.directory ? 0755 : 0644);
    archive_entry_set_size(e, item.directory ? 0 : static_cast<la_int64_t>(item.data.size()));
    archive_write_header(a, e);
    if (!item.directory) archive_write_data(a, item.data.data(), item.data.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  // Closing writes the ZIP's central directory, so used is final only after it.
  out.resize(used);
  return out;
}

}  // namespace tilvora::test
