// screenshot.cpp -- the F2 screenshot and its BMP bytes.
#include "core/screenshot.h"

#include <cstdint>
#include <cstdio>

#include "base/numbered_name.h"
#include "base/product.h"

namespace tilvora {

namespace {

// BMP numbers are stored low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

}  // namespace

std::string screenshotBmp(const Pixels& pixels) {
  // Four bytes a pixel make every row a multiple of four, as BMP demands, so no padding is needed.
  const auto rowSize = static_cast<std::uint32_t>(pixels.width * 4);
  const auto imageSize = rowSize * static_cast<std::uint32_t>(pixels.height);
  std::string bmp;
  bmp.reserve(54 + imageSize);
  bmp += "BM";
  // The pixels start after 54 bytes: a file header of 14 and an info header of 40.
  put32(bmp, 54 + imageSize);
  put32(bmp, 0);
  put32(bmp, 54);
  put32(bmp, 40);
  put32(bmp, static_cast<std::uint32_t>(pixels.width));
  // A positive height means that rows are stored bottom first, which is why the loop below runs y
  // downwards.
  put32(bmp, static_cast<std::uint32_t>(pixels.height));
  put16(bmp, 1);
  put16(bmp, 32);
  put32(bmp, 0);
  put32(bmp, imageSize);
  bmp.append(16, '\0');
  for (i64 y = pixels.height - 1; y >= 0; --y) {
    const std::uint8_t* p = pixels.rgba.data() + y * pixels.width * 4;
    for (i64 x = 0; x < pixels.width; ++x, p += 4) {
      const unsigned a = p[3];
      auto overWhite = [a](unsigned c) {
        // The file carries no alpha, so each pixel is blended onto white: c = 100 with a = 128
        // gives (12800 + 32385) / 255 = 177, and a = 0 gives 255.
        return static_cast<char>((c * a + 255 * (255 - a)) / 255);
      };
      // BMP wants blue, green, red and an unused byte, the reverse of the source's order.
      bmp += overWhite(p[2]);
      bmp += overWhite(p[1]);
      bmp += overWhite(p[0]);
      bmp += '\0';
    }
  }
  return bmp;
}

std::string screenshotFileName(const std::string& saveTo, const DateTime& when) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%d %02d-%02d-%02d", when.day, when.month, when.year,
                when.hour, when.minute, when.second);
  return saveTo + ProductName + " " + stamp + ".bmp";
}

void takeScreenshot(Game& game) {
  // When saving is off the screen is not even grabbed; the log then shows the same FAILED as for a
  // grab that gave nothing.
  auto pixels = game.paths.saving ? game.video.grabScreen() : std::nullopt;
  if (!pixels) {
    game.log.line("Saving screenshot:", "FAILED");
    return;
  }
  const std::string path = screenshotFileName(game.paths.saveTo, game.host.localDateTime());
  // Written to a new file that then takes the first free of "NAME.bmp", "NAME (2).bmp" ..., so a
  // full disk leaves no cut picture and a second picture in the same second replaces none.
  const NewFile file = game.files.writeNewFile([&path](int n) { return numberedFileName(path, n); },
                                               NumberedNameLimit, screenshotBmp(*pixels));
  // A reported success is checked once more on disk: OK needs a regular file at the path that was
  // finally taken.
  const bool ok = file && game.files.pathInfo(file.path).kind == PathKind::File;
  game.log.line("Saving screenshot:", ok ? "OK" : "FAILED");
}

}  // namespace tilvora
