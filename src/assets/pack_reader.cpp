// pack_reader.cpp -- the pack's index and the extraction of stored and compressed entries.
#include "assets/pack_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "assets/brieflz.h"

namespace tilvora {

namespace {

// Compressed data is pulled from a file through a window of this size.
constexpr std::size_t ReadWindow = std::size_t{64} * 1024;

// The length is compared with what remains behind the offset, because offset + length could
// overflow on sizes taken from a damaged pack. With a size of 100, offset 90 takes a length of 10
// but not 11, and offset 100 takes only 0.
bool fits(std::int64_t offset, std::int64_t length, std::int64_t size) {
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

// Builds the value from the highest byte down, so neither the host's byte order nor the alignment
// of p matters. A set top bit comes out negative, which fits and extract refuse.
std::int64_t le64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<std::int64_t>(v);
}

// The result is signed: the bytes FF FF give -1, which ends readIndex, and the longest name is
// 32767 bytes.
std::int16_t le16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

}  // namespace

bool MemorySource::readAt(std::int64_t offset, std::span<std::uint8_t> out) {
  const auto length = static_cast<std::int64_t>(out.size());
  if (!fits(offset, length, size())) return false;
  // memcpy must not get a null pointer even for zero bytes, and an empty span may hold one.
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
  return true;
}

// Hands out the source's own memory without a copy, so the span is good only while those bytes
// live.
std::optional<std::span<const std::uint8_t>> MemorySource::view(std::int64_t offset,
                                                                std::int64_t length) {
  if (!fits(offset, length, size())) return std::nullopt;
  return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

bool FileSource::readAt(std::int64_t offset, std::span<std::uint8_t> out) {
  if (!fits(offset, static_cast<std::int64_t>(out.size()), size())) return false;
  return file_->readAt(offset, out);
}

std::optional<PackReader> PackReader::open(Files& files, const std::string& path) {
  std::unique_ptr<RandomAccessFile> file = files.openRandomAccess(path);
  if (!file) return std::nullopt;
  return fromSource(std::make_unique<FileSource>(std::move(file)));
}

std::optional<PackReader> PackReader::fromBytes(std::span<const std::uint8_t> bytes) {
  return fromSource(std::make_unique<MemorySource>(bytes));
}

// An index that breaks off is no failure here: the reader comes back with the entries listed up to
// that point, possibly none.
std::optional<PackReader> PackReader::fromSource(std::unique_ptr<ByteSource> source) {
  std::array<std::uint8_t, 4> sig{};
  if (!source || !source->readAt(0, sig)) return std::nullopt;
  PackSignature kind;
  if (std::memcmp(sig.data(), "1zlp", 4) == 0) {
    kind = PackSignature::Long;
  } else if (std::memcmp(sig.data(), "2zlp", 4) == 0) {
    kind = PackSignature::Short;
  } else {
    return std::nullopt;
  }
  PackReader reader(std::move(source), kind);
  reader.readIndex();
  return reader;
}

void PackReader::readIndex() {
  const std::size_t headerSize =
      signature_ == PackSignature::Long ? LongHeaderSize : ShortHeaderSize;
  const std::int64_t end = source_->size();
  std::int64_t pos = 4;
  std::array<std::uint8_t, LongHeaderSize> header{};
  for (;;) {
    // The regular way out: behind the last entry no whole header fits.
    if (!source_->readAt(pos, std::span(header).first(headerSize))) return;
    const std::int16_t nameLength = le16(header.data() + 16);
    if (nameLength < 0) return;
    std::string name(static_cast<std::size_t>(nameLength), '\0');
    const std::int64_t namePos = pos + static_cast<std::int64_t>(headerSize);
    if (nameLength > 0 &&
        !source_->readAt(namePos,
                         std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size())))
      return;
    // The data follows the name directly: a header at 4 and a name of 10 bytes put it at 14 +
    // headerSize. The sum uses nameLength because name has been moved from by then.
    PackEntry entry{std::move(name), le64(header.data()), le64(header.data() + 8),
                    namePos + nameLength};
    const bool dataInFile = fits(entry.dataOffset, entry.storedSize, end);
    // fits has ruled out a negative storedSize, so pos grows by at least a header each round and
    // the loop ends.
    if (dataInFile) pos = entry.dataOffset + entry.storedSize;
    entries_.push_back(std::move(entry));
    // Without its data inside the file there is no telling where the next header starts; the
    // entry stays listed so that asking for it fails rather than finding a later namesake.
    if (!dataInFile) return;
  }
}

// Scans in pack order, so the first of two entries with the same name wins.
const PackEntry* PackReader::find(std::string_view name) const {
  for (const PackEntry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

std::optional<std::size_t> PackReader::extract(std::string_view name,
                                               std::span<std::uint8_t> buffer) {
  const PackEntry* entry = find(name);
  if (!entry) return std::nullopt;
  return extract(*entry, buffer);
}

// A failure midway can leave part of the data in the buffer, so its contents count only when a
// size is returned.
std::optional<std::size_t> PackReader::extract(const PackEntry& entry,
                                               std::span<std::uint8_t> buffer) {
  if (entry.unpackedSize < 0 || entry.storedSize < 0) return std::nullopt;
  if (static_cast<std::uint64_t>(entry.unpackedSize) > buffer.size()) return std::nullopt;
  if (!fits(entry.dataOffset, entry.storedSize, source_->size())) return std::nullopt;
  const auto unpacked = static_cast<std::size_t>(entry.unpackedSize);
  // Equal sizes are the only mark of an uncompressed entry, so a compressed stream must not be
  // exactly as long as its unpacked data.
  if (entry.storedSize == entry.unpackedSize) {
    if (!source_->readAt(entry.dataOffset, buffer.first(unpacked))) return std::nullopt;
    return unpacked;
  }
  return extractCompressed(entry, buffer.first(unpacked));
}

std::optional<std::size_t> PackReader::extractCompressed(const PackEntry& entry,
                                                         std::span<std::uint8_t> out) {
  if (entry.storedSize < static_cast<std::int64_t>(StreamHeaderSize)) return std::nullopt;
  std::array<std::uint8_t, StreamHeaderSize> header{};
  if (!source_->readAt(entry.dataOffset, header)) return std::nullopt;
  if (std::memcmp(header.data(), "1zlb", 4) != 0) return std::nullopt;
  const std::int64_t total = le64(header.data() + 8);
  const std::int64_t blockSize = le64(header.data() + 16);
  // A block size of zero would keep the loop in decodeAll from advancing.
  if (total != entry.unpackedSize || blockSize <= 0) return std::nullopt;

  const std::int64_t blocksAt = entry.dataOffset + static_cast<std::int64_t>(StreamHeaderSize);
  const std::int64_t blocksLength = entry.storedSize - static_cast<std::int64_t>(StreamHeaderSize);
  std::vector<std::uint8_t> window;
  auto decodeAll = [&](BlzInput& input) {
    // The blocks carry no sizes of their own here; the last one takes the rest. With blockSize
    // 65536, 150000 bytes decode as 65536, 65536 and 18928. A blockSize beyond the output is cut
    // to it, compared in 64 bits before the cast can lose any.
    const std::size_t step = static_cast<std::uint64_t>(blockSize) < out.size()
                                 ? static_cast<std::size_t>(blockSize)
                                 : out.size();
    for (std::size_t done = 0; done < out.size(); done += step) {
      const std::size_t n = std::min(step, out.size() - done);
      if (!blzDecodeBlock(input, out.subspan(done, n))) return false;
    }
    return true;
  };

  bool ok = false;
  if (auto bytes = source_->view(blocksAt, blocksLength)) {
    BlzInput input(*bytes);
    ok = decodeAll(input);
  } else {
    window.resize(ReadWindow);
    std::int64_t cursor = blocksAt;
    const std::int64_t stop = blocksAt + blocksLength;
    // Stops at the end of this entry's data, so the next entry's header is not fed to the decoder.
    // With 100000 bytes left and room for 65536, the calls deliver 65536, 34464 and then 0; a
    // failed read also gives 0.
    auto refill = [&](std::span<std::uint8_t> into) -> std::size_t {
      const std::int64_t left = stop - cursor;
      const std::size_t n = static_cast<std::size_t>(
          std::min<std::int64_t>(left, static_cast<std::int64_t>(into.size())));
      if (n == 0 || !source_->readAt(cursor, into.first(n))) return 0;
      cursor += static_cast<std::int64_t>(n);
      return n;
    };
    BlzInput input(refill, window);
    ok = decodeAll(input);
  }
  if (!ok) return std::nullopt;
  return out.size();
}

}  // namespace tilvora
