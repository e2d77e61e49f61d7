// bench_frame.cpp -- CPU cost of one typical play frame on the real SDL platform: a full-screen
// background, 40 alpha-blended tiles and the present, per window size and renderer.
// Needs an X display, e.g.: xvfb-run -s "-screen 0 3840x2160x24" build/bench_frame
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sdl_platform.h"

namespace tilvora {
namespace {

constexpr int TileCount = 40;
constexpr int TileSize = 138;
constexpr int TileSource = 256;  // faces are drawn zoomed down, as in the game

// A round tile face with soft edges, as PNG bytes.
std::vector<std::uint8_t> tilePng() {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, TileSource, TileSource, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < TileSource; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < TileSource; ++x) {
      double d = std::hypot(x - TileSource / 2.0, y - TileSource / 2.0);
      double a = std::clamp(TileSource / 2.0 - d, 0.0, 1.0);
      std::uint8_t* p = row + x * 4;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 160;
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
  }
  std::vector<std::uint8_t> out(TileSource * TileSource * 4 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  IMG_SavePNG_RW(s, rw, 0);
  out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

void BM_Frame(benchmark::State& state) {
  const i64 w = state.range(0), h = state.range(1);
  const bool forceGl = state.range(2) == 1;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X display (run under xvfb-run)");
    return;
  }
  if (forceGl) {
    setenv("TILVORA_RENDERER", "opengl", 1);
  } else {
    unsetenv("TILVORA_RENDERER");
  }
  SdlPlatform p;
  if (!p.video().initSprites() ||
      !p.video().openScreen(ScreenMode::Windowed, w, h, "Tilvora bench")) {
    state.SkipWithError("cannot open the screen");
    return;
  }
  p.video().showWindow();
  constexpr SpriteId Background = 7, Tile = 1000;
  p.pictures().createSprite(Background, w, h);
  for (int band = 0; band < 16; ++band) {
    p.pictures().fillSprite(Background, {0, band * h / 16, w, h / 16 + 1},
                            rgb(20 + band * 10, 80 + band * 5, 120));
  }
  p.pictures().loadSprite(Tile, tilePng(), true);
  p.pictures().zoomSprite(Tile, TileSize, TileSize);

  for (auto _ : state) {
    p.video().drawSprite(Background, 0, 0, DrawMode::Opaque);
    for (int i = 0; i < TileCount; ++i) {
      p.video().drawSprite(Tile, 40 + (i % 8) * (TileSize + 12), 40 + (i / 8) * (TileSize + 12),
                           DrawMode::Alpha);
    }
    p.video().present();
  }
  state.SetLabel(p.video().rendererName());
  p.shutdown();
}

BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "forceGl"})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilvora

BENCHMARK_MAIN();
