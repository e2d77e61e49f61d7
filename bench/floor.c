/* floor.c -- the least an SDL program does to show one full-screen frame: a full-screen window at
 * the screen's size drawn by SDL's software renderer into the X server's own surface (as the game
 * opens its screen on a machine without a GPU), one cleared frame presented, and out. idle.sh
 * times the game's one-frame run against this floor. */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

static int softwareDriverIndex(void) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && strcmp(info.name, "software") == 0) return i;
  }
  return -1;
}

int main(int argc, char* argv[]) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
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
  status = 0;
done:
  if (status != 0) fprintf(stderr, "floor: %s\n", SDL_GetError());
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
