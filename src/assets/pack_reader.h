// pack_reader.h -- reading Tilvora.data: the entry index and the extraction of one named entry,
// stored or block-compressed, straight into the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tilvora {

// The two pack signatures: "1zlp" has 24-byte entry headers, "2zlp" 18-byte ones.
enum class PackSignature { Long, Short };
inline constexpr std::size_t LongHeaderSize = 24;
inline constexpr std::size_t ShortHeaderSize = 18;
inline constexpr std::size_t StreamHeaderSize = 24;  // "1zlb", unused, total length, block size

// Random access to the bytes of a pack, from memory or from a file of the platform.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::int64_t size() const = 0;
  // Fills out completely from offset, or returns false.
  virtual bool readAt(std::int64_t offset, std::span<std::uint8_t> out) = 0;
  // The bytes themselves when they already sit in memory, so nothing need be copied.
  virtual std::optional<std::span<const std::uint8_t>> view(std::int64_t, std::int64_t) {
    return std::nullopt;
  }
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool readAt(std::int64_t offset, std::span<std::uint8_t> out) override;
  std::optional<std::span<const std::uint8_t>> view(std::int64_t offset,
                                                    std::int64_t length) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// A file the platform keeps open, read at offsets: only what is asked for is ever in memory.
class FileSource : public ByteSource {
 public:
  explicit FileSource(std::unique_ptr<RandomAccessFile> file) : file_(std::move(file)) {}
  std::int64_t size() const override { return file_->size(); }
  bool readAt(std::int64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::unique_ptr<RandomAccessFile> file_;
};

struct PackEntry {
  std::string name;
  std::int64_t unpackedSize = 0;
  std::int64_t storedSize = 0;
  std::int64_t dataOffset = 0;  // where the stored data starts in the pack
};

class PackReader {
 public:
  // Nothing when the file cannot be opened through the platform or is not a pack. The reader
  // keeps the file open; the platform need not outlive it.
  static std::optional<PackReader> open(Files& files, const std::string& path);
  // The bytes must outlive the reader.
  static std::optional<PackReader> fromBytes(std::span<const std::uint8_t> bytes);
  static std::optional<PackReader> fromSource(std::unique_ptr<ByteSource> source);

  PackSignature signature() const { return signature_; }
  // Entries in file order, up to the first header that could not be read completely.
  const std::vector<PackEntry>& entries() const { return entries_; }
  const PackEntry* find(std::string_view name) const;  // the first entry of that name

  // Unpacks the first entry of that name into buffer; the number of bytes written, or nothing
  // when there is no such entry, it does not fit or its data is damaged.
  [[nodiscard]] std::optional<std::size_t> extract(std::string_view name,
                                                   std::span<std::uint8_t> buffer);
  [[nodiscard]] std::optional<std::size_t> extract(const PackEntry& entry,
                                                   std::span<std::uint8_t> buffer);

 private:
  PackReader(std::unique_ptr<ByteSource> source, PackSignature signature)
      : source_(std::move(source)), signature_(signature) {}
  void readIndex();
  [[nodiscard]] std::optional<std::size_t> extractCompressed(const PackEntry& entry,
                                                             std::span<std::uint8_t> out);

  std::unique_ptr<ByteSource> source_;
  PackSignature signature_;
  std::vector<PackEntry> entries_;
};

}  // namespace tilvora
