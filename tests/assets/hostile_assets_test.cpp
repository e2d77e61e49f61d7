// hostile_assets_test.cpp -- the game started on the SDL platform (SDL's dummy drivers, the built
// packs) with one crafted entry put in front of the data pack's own: pictures that say they are
// gigabytes, sounds that say they last for hours, a font whose units draw sixty times too large.
// Each must end the start-up with the asset report, refused from its header before it is decoded.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>
#include <stdlib.h>
#include <vorbis/vorbisenc.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "assets/pack_reader.h"
#include "core/fatal.h"
#include "core/startup.h"
#include "platform/sdl_platform.h"
#include "ui/game_context.h"

namespace tilvora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void putBigEndian(Bytes& b, std::uint32_t v, int n = 4) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// --- pictures: a one-bit grey PNG of any size, all black, written a row at a time ---

void pngChunk(Bytes& png, const char* type, const Bytes& data) {
  putBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
  putBigEndian(png, static_cast<std::uint32_t>(crc));
}

Bytes blackPng(std::uint32_t w, std::uint32_t h) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  putBigEndian(header, w);
  putBigEndian(header, h);
  header.insert(header.end(), {1, 0, 0, 0, 0});  // one bit, grey, deflate, no filter, no interlace
  pngChunk(png, "IHDR", header);
  // Each row is a filter byte and w bits of zero.
  const Bytes row(1 + (w + 7) / 8, 0);
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  Bytes idat;
  Bytes out(1 << 16);
  for (std::uint32_t y = 0; y <= h; ++y) {
    const bool last = y == h;
    z.next_in = const_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      idat.insert(idat.end(), out.data(), z.next_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  pngChunk(png, "IDAT", idat);
  pngChunk(png, "IEND", {});
  return png;
}

// --- sounds: silence encoded to Ogg Vorbis, its length as real or as its last page says ---

// `frames` of silence at the rate and channels; when `saidFrames` is given, the last page's
// granule position (the stream's length as a reader sees it from the end) says that instead.
// A reader checks the first audio page against the samples it holds, so a lie needs two pages.
Bytes silentOgg(long rate, int channels, long frames, std::optional<std::int64_t> saidFrames) {
  vorbis_info info;
  vorbis_info_init(&info);
  EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.0f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  Bytes out;
  ogg_page page;
  auto write = [&out, &saidFrames](ogg_page& p) {
    if (ogg_page_eos(&p) && saidFrames) {
      for (int i = 0; i < 8; ++i)
        p.header[6 + i] = static_cast<unsigned char>(*saidFrames >> (8 * i));
      ogg_page_checksum_set(&p);
    }
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet id, comm, code;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comm, &code);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comm);
  ogg_stream_packetin(&stream, &code);
  while (ogg_stream_flush(&stream, &page) != 0) write(page);
  constexpr long Step = 4096;
  for (long done = 0;;) {
    const long n = std::min(Step, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (int c = 0; c < channels; ++c) std::fill(buffer[c], buffer[c] + n, 0.0f);
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(std::max(n, 0L)));
    done += std::max(n, 0L);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write(page);
      }
    }
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) write(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// --- fonts: the shipped font as a plain TrueType file, with its units-per-em as given ---

std::uint32_t tableChecksum(const Bytes& t) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < t.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < t.size() ? t[i + k] : 0);
    sum += word;
  }
  return sum;
}

// The tables as the font system reads them from the shipped (compressed) font, written out again
// as an uncompressed font file; only the head table's unitsPerEm changes, when one is given.
Bytes plainFont(const Bytes& shipped, std::optional<std::uint16_t> unitsPerEm) {
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  EXPECT_EQ(
      FT_New_Memory_Face(library, shipped.data(), static_cast<FT_Long>(shipped.size()), 0, &face),
      0);
  struct Table {
    FT_ULong tag;
    Bytes bytes;
  };
  std::vector<Table> tables;
  FT_ULong count = 0;
  FT_Sfnt_Table_Info(face, 0, nullptr, &count);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_ULong tag = 0, length = 0;
    if (FT_Sfnt_Table_Info(face, i, &tag, &length) != 0) continue;
    Bytes bytes(length);
    EXPECT_EQ(FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length), 0);
    if (tag == FT_MAKE_TAG('h', 'e', 'a', 'd') && unitsPerEm && bytes.size() >= 20) {
      bytes[18] = static_cast<std::uint8_t>(*unitsPerEm >> 8);
      bytes[19] = static_cast<std::uint8_t>(*unitsPerEm);
    }
    tables.push_back({tag, std::move(bytes)});
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  std::sort(tables.begin(), tables.end(),
            [](const Table& a, const Table& b) { return a.tag < b.tag; });
  Bytes font;
  putBigEndian(font, 0x00010000);
  const auto n = static_cast<std::uint32_t>(tables.size());
  std::uint32_t power = 1, log2 = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log2;
  }
  putBigEndian(font, n, 2);
  putBigEndian(font, power * 16, 2);
  putBigEndian(font, log2, 2);
  putBigEndian(font, n * 16 - power * 16, 2);
  auto offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
  for (const Table& t : tables) {
    putBigEndian(font, static_cast<std::uint32_t>(t.tag));
    putBigEndian(font, tableChecksum(t.bytes));
    putBigEndian(font, offset);
    putBigEndian(font, static_cast<std::uint32_t>(t.bytes.size()));
    offset += static_cast<std::uint32_t>((t.bytes.size() + 3) / 4 * 4);
  }
  for (const Table& t : tables) {
    font.insert(font.end(), t.bytes.begin(), t.bytes.end());
    font.resize((font.size() + 3) / 4 * 4, 0);
  }
  return font;
}

Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes bytes(fs::exists(path) ? static_cast<std::size_t>(fs::file_size(path)) : 0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The SDL platform's host with the message box taken down instead of shown.
class BoxRecordingHost : public Host {
 public:
  explicit BoxRecordingHost(Host& host) : host_(host) {}
  std::uint64_t ticksMs() override { return host_.ticksMs(); }
  void sleepMs(int ms) override { host_.sleepMs(ms); }
  SystemInfo systemInfo() override { return host_.systemInfo(); }
  std::optional<i64> addressSpaceLeft() override { return host_.addressSpaceLeft(); }
  std::optional<std::string> environment(const std::string& name) override {
    return host_.environment(name);
  }
  std::optional<std::string> passwordHome() override { return host_.passwordHome(); }
  std::string executablePath() override { return host_.executablePath(); }
  DateTime localDateTime() override { return host_.localDateTime(); }
  RandomSeed randomSeed() override { return host_.randomSeed(); }
  void printError(const std::string& text) override { host_.printError(text); }
  bool quitRequested() override { return host_.quitRequested(); }
  void showMessageBox(const std::string& title, const std::string& text) override {
    boxes.push_back({title, text});
  }
  struct Box {
    std::string title, text;
  };
  std::vector<Box> boxes;

 private:
  Host& host_;
};

struct Crafted {
  std::string entry;
  Bytes bytes;
};

class HostileAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TILVORA_RENDERER", "software", 1);
    const fs::path built = fs::path(TILVORA_BUILD_DIR);
    shipped_ = readFile(built / "Tilvora.data");
    ASSERT_GT(shipped_.size(), 4u) << "no data pack built at " << built;
    const std::string signature(shipped_.begin(), shipped_.begin() + 4);
    ASSERT_TRUE(signature == "1zlp" || signature == "2zlp") << signature;
    char dir[] = "/tmp/tilvora-hostile.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    work_ = dir;
    fs::create_directories(work_ / "game");
    fs::create_symlink(built / "Tilvora.languages", work_ / "game" / "Tilvora.languages");
    if (const char* old = std::getenv("HOME")) oldHome_ = old;
    setenv("HOME", (work_ / "home").c_str(), 1);
    const fs::path user = work_ / "home" / ".brackwyn game studio" / "Tilvora";
    fs::create_directories(user);
    std::ofstream(user / "Tilvora.prefs") << "[Settings]\nGameScreen = 0\n";
    logDir_ = user;
  }
  void TearDown() override {
    if (!oldHome_.empty()) setenv("HOME", oldHome_.c_str(), 1);
    fs::remove_all(work_);
  }

  // The shipped entry of that name, as the game would read it.
  Bytes shippedEntry(const std::string& name) {
    auto pack = PackReader::fromBytes(shipped_);
    EXPECT_TRUE(pack);
    if (!pack) return {};
    const PackEntry* entry = pack->find(name);
    EXPECT_NE(entry, nullptr) << name;
    if (!entry) return {};
    Bytes bytes(static_cast<std::size_t>(entry->unpackedSize));
    EXPECT_TRUE(pack->extract(*entry, bytes));
    return bytes;
  }

  // The shipped pack with the crafted entries stored in front of its own: a name is read from
  // its first entry.
  void writePack(const std::vector<Crafted>& crafted) {
    // The pack's own signature, and entry headers of its length ("1zlp" has six unused bytes).
    Bytes pack(shipped_.begin(), shipped_.begin() + 4);
    const bool longHeaders = pack[0] == '1';
    for (const Crafted& c : crafted) {
      for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 8; ++i)
          pack.push_back(static_cast<std::uint8_t>(c.bytes.size() >> (8 * i)));
      }
      pack.push_back(static_cast<std::uint8_t>(c.entry.size()));
      pack.push_back(static_cast<std::uint8_t>(c.entry.size() >> 8));
      if (longHeaders) pack.insert(pack.end(), 6, 0);
      pack.insert(pack.end(), c.entry.begin(), c.entry.end());
      pack.insert(pack.end(), c.bytes.begin(), c.bytes.end());
    }
    pack.insert(pack.end(), shipped_.begin() + 4, shipped_.end());
    std::ofstream(work_ / "game" / "Tilvora.data", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pack.data()),
               static_cast<std::streamsize>(pack.size()));
  }

  struct Run {
    bool fatal = false;
    std::vector<BoxRecordingHost::Box> boxes;
    bool screenOpenAfter = false;
    std::string boxTitle, assetText;  // what the report should show, in the loaded language
    std::vector<std::string> log;
  };

  // Starts the game with the pack as it is now, with a log, up to the main loop or its report.
  Run start() {
    for (const auto& f : fs::directory_iterator(logDir_))
      if (f.path().extension() == ".log") fs::remove(f.path());
    Run run;
    SdlPlatform platform;
    BoxRecordingHost host(platform.host());
    {
      Platform roles = platform.roles();
      Game game(Platform{roles.files, host, roles.video, roles.pictures, roles.sounds, roles.input,
                         roles.session, roles.text, roles.desktop});
      game.paths.gameDir = game.paths.dataDir = (work_ / "game").string() + "/";
      game.paths.args = {"/LOG"};
      try {
        startUp(game);
      } catch (const FatalExit&) {
        run.fatal = true;
      }
      run.boxTitle = "Tilvora::" + game.text("tErrorERROR");
      run.assetText = game.text("tErrorASSET");
      run.screenOpenAfter = platform.video().screenOpen();
      if (!run.fatal) endProgram(game);
    }
    run.boxes = host.boxes;
    for (const auto& f : fs::directory_iterator(logDir_)) {
      if (f.path().extension() != ".log") continue;
      std::ifstream in(f.path());
      for (std::string line; std::getline(in, line);) run.log.push_back(line);
    }
    return run;
  }

  Bytes shipped_;
  fs::path work_, logDir_;
  std::string oldHome_;
};

std::vector<Crafted> onEveryName(const std::vector<std::string>& names, const Bytes& bytes) {
  std::vector<Crafted> all;
  for (const std::string& n : names) all.push_back({n, bytes});
  return all;
}

std::vector<std::string> splashNames() {
  return {"bgs_3x2.png",  "bgs_4x3.png",   "bgs_5x4.png",
          "bgs_16x9.png", "bgs_16x10.png", "bgs_17x9.png"};
}

TEST_F(HostileAssets, EachEndsTheStartWithTheAssetReport) {
  const std::string music = manifest::Sounds[0].name;
  const std::string chime = "chime_tinkle_wood_bell_positive_04.ogg";
  const Bytes font = shippedEntry(manifest::FontEntry);
  ASSERT_FALSE(font.empty());
  Bytes randomBytes(4096);
  std::uint32_t seed = 12345;
  for (auto& b : randomBytes)
    b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24);

  struct Case {
    const char* what;
    std::function<std::vector<Crafted>()> craft;
    std::string label;  // what "Load asset (" ... "):" FAILED names
  };
  const std::vector<Case> cases = {
      // Pictures: 30000 x 30000 is 3.6 GB of pixels from 110 KB; 8193 is one past the widest.
      {"a picture of 30000 x 30000",
       [] {
         return std::vector<Crafted>{{"logo.png", blackPng(30000, 30000)}};
       },
       "logo.png"},
      {"a picture of 8193 x 1",
       [] {
         return std::vector<Crafted>{{"logo.png", blackPng(8193, 1)}};
       },
       "logo.png"},
      {"a background of 1 x 999999", [] { return onEveryName(splashNames(), blackPng(1, 999999)); },
       "image - bgs"},
      // Stretched to the screen's width it would be far taller than any texture.
      {"a background of 32 x 1000",
       [] {
         return std::vector<Crafted>{{"menuback.png", blackPng(32, 1000)}};
       },
       "image - menuback"},
      // Sounds: seconds of silence whose last page says they last seven hours or fifty minutes
      // (the stream's first audio page must be another, or a reader takes the length from it),
      // and an effect that really lasts thirty-one seconds.
      {"a track of 8 kHz mono said to last 7 hours",
       [&] {
         return std::vector<Crafted>{{music, silentOgg(8000, 1, 8000 * 20, 8000LL * 7 * 3600)}};
       },
       music},
      {"an effect said to last 50 minutes",
       [&] {
         return std::vector<Crafted>{{chime, silentOgg(44100, 2, 44100 * 8, 44100LL * 50 * 60)}};
       },
       chime},
      {"an effect of 31 seconds",
       [&] {
         return std::vector<Crafted>{{chime, silentOgg(44100, 2, 44100 * 31, std::nullopt)}};
       },
       chime},
      {"a track of no bytes",
       [&] {
         return std::vector<Crafted>{{music, {}}};
       },
       music},
      // Fonts: the shipped one with a units-per-em of 16, cut short, random bytes, nothing.
      {"a font with 16 units per em",
       [&] {
         return std::vector<Crafted>{{manifest::FontEntry, plainFont(font, 16)}};
       },
       manifest::FontLabel},
      {"a font cut short",
       [&] {
         return std::vector<Crafted>{
             {manifest::FontEntry, Bytes(font.begin(), font.begin() + 600)}};
       },
       manifest::FontLabel},
      {"a font of random bytes",
       [&] {
         return std::vector<Crafted>{{manifest::FontEntry, randomBytes}};
       },
       manifest::FontLabel},
      {"a font of no bytes",
       [&] {
         return std::vector<Crafted>{{manifest::FontEntry, {}}};
       },
       manifest::FontLabel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writePack(c.craft());
    const Run run = start();
    std::string logged;
    for (const std::string& line : run.log) logged += line + "\n";
    ASSERT_TRUE(run.fatal) << "the game started:\n" << logged;
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].title, run.boxTitle);
    EXPECT_EQ(run.boxes[0].text, run.assetText);
    EXPECT_FALSE(run.assetText.empty());
    EXPECT_FALSE(run.screenOpenAfter) << "the box would hide behind a full-screen display";
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(run.log.back(), "Load asset (" + c.label + "):\t\tFAILED");
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "Load asset (" + c.label + "):\t\tOK"), 0);
  }
}

// The same kinds of crafted entries within what the game takes start the game: the checks refuse
// sizes and lengths, not the way the files were made.
TEST_F(HostileAssets, TheirKindWithinTheLimitsStartsTheGame) {
  const std::string music = manifest::Sounds[0].name;
  const std::string chime = "chime_tinkle_wood_bell_positive_04.ogg";
  writePack({
      {"logo.png", blackPng(8192, 1)},
      {"menuback.png", blackPng(64, 1000)},  // 16000 rows on the dummy 1024-wide screen
      {music, silentOgg(8000, 1, 8000 * 3, std::nullopt)},  // streamed at any rate
      {chime, silentOgg(22050, 1, 22050 * 29, std::nullopt)},
      {manifest::FontEntry, plainFont(shippedEntry(manifest::FontEntry), std::nullopt)},
  });
  const Run run = start();
  EXPECT_FALSE(run.fatal);
  EXPECT_TRUE(run.boxes.empty());
  for (const std::string& label :
       std::vector<std::string>{"logo.png", "menuback", music, chime, manifest::FontEntry}) {
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "Load asset (" + label + "):\t\tOK"), 1)
        << label;
  }
}

}  // namespace
}  // namespace tilvora
