// sdl_handles.h -- owning pointers for the handles of SDL and its companions, so that every
// window, renderer, texture, surface, font, sound, reader and controller is closed with its owner.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace tilvora::sdl {

struct WindowCloser {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererCloser {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureCloser {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceCloser {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct ChunkCloser {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicCloser {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct ReaderCloser {
  void operator()(SDL_RWops* r) const { SDL_RWclose(r); }
};
struct ControllerCloser {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowCloser>;
// A texture shared by a sprite, its copies and the frame being drawn, freed with the last of them.
using SharedTexture = std::shared_ptr<SDL_Texture>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererCloser>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceCloser>;
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkCloser>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicCloser>;
using ReaderPtr = std::unique_ptr<SDL_RWops, ReaderCloser>;
using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerCloser>;

}  // namespace tilvora::sdl
