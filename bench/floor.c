/* floor.c -- the least an SDL program does to show one full-screen frame: a full-screen window at
 * the screen's size drawn by SDL's software renderer into the X server's own surface (as the game
 * opens its screen on a machine without a GPU), one cleared frame presented, and out. idle.sh
 * times the game's one-frame run against this floor.
 *
 *   floor                 one frame, and out
 *   floor --music FILE    the music floor: one frame, then FILE played in a loop through SDL_mixer
 *                         as the game opens it (44100 Hz, 16-bit stereo, 512-frame buffer), waking
 *                         every 16 ms for events until it is told to quit; idle.sh measures its CPU
 *                         beside the game's idle screens. */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <string.h>

static int softwareDriverIndex(void) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && strcmp(info.name, "software") == 0) return i;
  }
  return -1;
}

/* Plays the music until a quit event (SIGTERM or SIGINT come as one); 0 when it played. */
static int playMusic(const char* file) {
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 512) != 0)
    return 1;
  Mix_Music* music = Mix_LoadMUS(file);
  if (!music || Mix_PlayMusic(music, -1) != 0) {
    if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    return 1;
  }
  for (int quit = 0; !quit;) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) quit = 1;
    SDL_Delay(16);
  }
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  return 0;
}

int main(int argc, char* argv[]) {
  const char* music = argc == 3 && strcmp(argv[1], "--music") == 0 ? argv[2] : NULL;
  if (argc != 1 && !music) {
    fprintf(stderr, "usage: floor [--music FILE]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | (music ? SDL_INIT_AUDIO : 0)) != 0) {
    fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  int status = 1;
  SDL_Window* window = NULL;
  SDL_Renderer* renderer = NULL;
  SDL_DisplayMode screen;
  if (SDL_GetDesktopDisplayMode(0, &screen) != 0) goto done;
  /* The window surface is the X server's own, not one more GL texture. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window = SDL_CreateWindow("floor", 0, 0, screen.w, screen.h, SDL_WINDOW_FULLSCREEN);
  if (!window) goto done;
  renderer = SDL_CreateRenderer(window, softwareDriverIndex(),
                                SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) goto done;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  status = music ? playMusic(music) : 0;
done:
  if (status != 0) fprintf(stderr, "floor: %s\n", SDL_GetError());
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
