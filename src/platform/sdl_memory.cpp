// sdl_memory.cpp -- what the platform holds in memory, by kind, printed on stderr when the screen
// closes and TILVORA_MEMORY_REPORT is set: the pictures by slot (a texture shared by copies
// counted once), the zooms made ahead, decoded images, sounds, fonts, the window surface and the
// heap as a whole. Each part counts its own.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/sdl_pictures.h"
#include "platform/sdl_sounds.h"
#include "platform/sdl_video.h"

namespace tilvora {

namespace {

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Takes four bytes for each pixel without asking the texture's format, so the result is an
// estimate: 512 x 256 gives 524288 bytes, 0.50 MiB. A null texture, or one SDL cannot query,
// counts as 0.
std::size_t textureBytes(SDL_Texture* t) {
  int w = 0, h = 0;
  if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

}  // namespace

// Prints one line for each slot as it goes and returns the sums, which reportMemory prints below
// them.
SdlPictures::Memory SdlPictures::reportSlots(const std::string& rendererName) const {
  Memory m;
  std::set<SDL_Texture*> counted;
  std::fprintf(stderr, "Memory: pictures by slot (%s renderer)\n", rendererName.c_str());
  for (const auto& [id, s] : sprites_) {
    SDL_Texture* t = s.texture.get();
    if (s.recipe && s.recipe->png) m.recipes += s.recipe->png->size();
    if (s.recipe) {
      // Of a recipe's steps only the Image kind adds a picture file; get_if gives null for the
      // others.
      for (const SpriteRecipe::Step& step : s.recipe->steps) {
        if (const auto* image = std::get_if<SpriteRecipe::Image>(&step))
          m.recipes += image->image->png->size();
      }
    }
    // True only the first time a texture turns up. Two slots sharing a 256 x 256 texture print
    // 0.25 and 0.00 MiB, and the sum grows once. Testing t first keeps null out of the set, whose
    // size becomes the texture count.
    const bool first = t && counted.insert(t).second;
    const std::size_t bytes = first ? textureBytes(t) : 0;
    m.pictures += bytes;
    std::fprintf(stderr, "Memory:   %5d  %4lld x %4lld  %7.2f MiB%s\n", id,
                 static_cast<long long>(s.size.w), static_cast<long long>(s.size.h), mib(bytes),
                 !t      ? "  (not held: made when needed)"
                 : first ? ""
                         : "  (shares an earlier slot's pixels)");
  }
  m.textures = counted.size();
  // Height times pitch, not width, because a surface's rows can be padded.
  for (const auto& [id, image] : images_) {
    if (image.pixels) {
      m.images +=
          static_cast<std::size_t>(image.pixels->h) * static_cast<std::size_t>(image.pixels->pitch);
    }
  }
  if (chain_)
    for (const SdlFontSource& f : *chain_) m.fonts += f.bytes ? f.bytes->size() : 0;
  return m;
}

// SDL_mixer's alen is the length of the decoded samples in bytes; a slot without a chunk adds
// nothing.
std::size_t SdlSounds::decodedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [slot, c] : sounds_) bytes += c ? c->alen : 0;
  return bytes;
}

// Needs the renderer and its textures still alive, so it has to run before they are released;
// without a renderer it prints nothing. A variable set to an empty string counts as unset.
void SdlVideo::reportMemory() {
  const char* wanted = std::getenv("TILVORA_MEMORY_REPORT");
  if (!wanted || !*wanted || !renderer_) return;
  const SdlPictures::Memory pictures = pictures_.reportSlots(rendererName_);
  std::size_t zooms = 0;
  for (const auto& [key, z] : zoomed_) zooms += textureBytes(z.texture.get());
  std::size_t surface = 0;
  // Asked only under the software renderer: SDL_GetWindowSurface creates a surface where the
  // window has none, which would add memory just by measuring. The surface stays the window's and
  // is not freed here.
  if (SDL_Surface* s = rendererName_ == "software" ? SDL_GetWindowSurface(window_.get()) : nullptr)
    surface = static_cast<std::size_t>(s->h) * static_cast<std::size_t>(s->pitch);
  const struct mallinfo2 heap = mallinfo2();
  std::fprintf(stderr, "Memory: pictures %.1f MiB in %zu textures\n", mib(pictures.pictures),
               pictures.textures);
  std::fprintf(stderr, "Memory: picture files kept to make pixels again %.1f MiB\n",
               mib(pictures.recipes));
  std::fprintf(stderr, "Memory: zooms made ahead %.1f MiB in %zu textures\n", mib(zooms),
               zoomed_.size());
  std::fprintf(stderr, "Memory: decoded images %.1f MiB\n", mib(pictures.images));
  std::fprintf(stderr, "Memory: sounds decoded %.1f MiB\n", mib(sounds_.decodedBytes()));
  std::fprintf(stderr, "Memory: font files %.1f MiB\n", mib(pictures.fonts));
  std::fprintf(stderr, "Memory: window surface %.1f MiB\n", mib(surface));
  // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both
  // are added. This is malloc's own figure, not a total of the lines above.
  std::fprintf(stderr, "Memory: heap in use %.1f MiB\n", mib(heap.uordblks + heap.hblkhd));
}

}  // namespace tilvora
