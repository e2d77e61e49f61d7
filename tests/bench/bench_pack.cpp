// Unpacking speed of the data pack, in MB/s of unpacked output: the real Tilvora.data, and a
// 20 MB pack of compressible data at the smallest and the largest block size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "assets/pack_reader.h"
#include "assets/pack_writer.h"
#include "platform/sdl_platform.h"

namespace {

using tilvora::PackReader;

// Shared by the real and synthetic pack benchmarks. Each timed pass extracts the entries one after
// another into a single buffer, so the loop itself allocates nothing per entry.
void unpackAll(benchmark::State& state, PackReader& pack) {
  std::size_t largest = 0;
  // The buffer must hold the biggest entry. A negative size counts as 0, because cast straight to
  // size_t it would become a huge number.
  for (const auto& e : pack.entries())
    largest =
        std::max(largest, static_cast<std::size_t>(std::max<std::int64_t>(e.unpackedSize, 0)));
  std::vector<std::uint8_t> buffer(largest);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& e : pack.entries()) {
      auto n = pack.extract(e, buffer);
      // One failed entry ends the run before a speed is reported. Only this helper returns, so
      // BM_Synthetic still goes on to remove its temporary file.
      if (!n) {
        state.SkipWithError(("cannot unpack " + e.name).c_str());
        return;
      }
      bytes += static_cast<std::int64_t>(*n);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  // The total runs over all passes and counts unpacked bytes, which makes the reported rate one of
  // output, not of stored data.
  state.SetBytesProcessed(bytes);
}

void BM_RealPack(benchmark::State& state) {
  tilvora::SdlPlatform platform;  // the files on disk
  auto pack = PackReader::open(platform.files(), std::string(TILVORA_BUILD_DIR) + "/Tilvora.data");
  if (!pack) {
    state.SkipWithError("Tilvora.data not built");
    return;
  }
  std::int64_t stored = 0, unpacked = 0;
  for (const auto& e : pack->entries()) {
    stored += e.storedSize;
    unpacked += e.unpackedSize;
  }
  state.counters["entries"] = static_cast<double>(pack->entries().size());
  // Stored over unpacked, so smaller means better packed: 30 MB stored for 40 MB unpacked gives
  // 0.75. An empty total gives 0 instead of a division by zero.
  state.counters["ratio"] =
      unpacked > 0 ? static_cast<double>(stored) / static_cast<double>(unpacked) : 0;
  unpackAll(state, *pack);
}
BENCHMARK(BM_RealPack)->Unit(benchmark::kMillisecond);

// Words at random from a small vocabulary: compresses to roughly a third, like text.
const std::vector<std::uint8_t>& compressible() {
  // Built once, on the first call, and shared by the benchmarks. The fixed seed gives the same
  // words on each run, which keeps results comparable.
  static const std::vector<std::uint8_t> data = [] {
    static const char* words[] = {"tile ",  "pair ", "memory ", "board ", "level ",  "clock ",
                                  "match ", "face ", "turn ",   "again ", "shadow ", "logo "};
    std::mt19937 rng(11);
    std::vector<std::uint8_t> d;
    d.reserve(20 << 20);
    while (d.size() < (20u << 20)) {
      const char* w = words[rng() % 12];
      d.insert(d.end(), w, w + std::strlen(w));
    }
    // The last word may run past the end, so the data is cut to exactly 20 << 20 = 20971520 bytes.
    d.resize(20 << 20);
    return d;
  }();
  return data;
}

// Arguments: compression level (0: 8 KB blocks, 9: 1 MB blocks), then 0 memory / 1 file.
void BM_Synthetic(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool fromFile = state.range(1) != 0;
  std::vector<std::uint8_t> bytes =
      tilvora::buildPack(tilvora::PackSignature::Long, {{"big", compressible()}}, level);
  std::string path;
  std::optional<PackReader> pack;
  if (fromFile) {
    auto pattern = (std::filesystem::temp_directory_path() / "tilvora-bench-XXXXXX").string();
    // mkstemp writes the chosen name over the X's in place, so afterwards pattern holds the real
    // path.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      state.SkipWithError("cannot write the temporary pack");
      return;
    }
    ::close(fd);
    path = pattern;
    tilvora::SdlPlatform platform;
    pack = PackReader::open(platform.files(), path);
  } else {
    pack = PackReader::fromBytes(bytes);
  }
  // Measured on the whole pack, headers included, whereas BM_RealPack adds up the entries' stored
  // sizes alone.
  state.counters["ratio"] =
      static_cast<double>(bytes.size()) / static_cast<double>(compressible().size());
  state.counters["block"] = static_cast<double>(tilvora::blockSizeForLevel(level));
  if (pack) unpackAll(state, *pack);
  if (!path.empty()) std::filesystem::remove(path);
}
BENCHMARK(BM_Synthetic)
    ->Args({0, 0})
    ->Args({9, 0})
    ->Args({0, 1})
    ->Args({9, 1})
    ->Unit(benchmark::kMillisecond);

void BM_Compress(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  // A view of the first 4 MB, not a copy; the static vector behind it outlives the benchmark.
  std::span<const std::uint8_t> data(compressible().data(), 4 << 20);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        tilvora::compressStream(data, tilvora::blockSizeForLevel(level), level));
  // Counts input bytes: 10 iterations report 40 MB, however small the compressed result is.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_Compress)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
