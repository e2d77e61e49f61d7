/* frame_times.c -- preloaded (LD_PRELOAD) into a run of the game so that each frame put on the
 * screen leaves its time, in nanoseconds of the monotonic clock, as one line of the file that
 * FRAME_TIMES_FILE names. A frame reaches the screen whole (SDL_RenderPresent) or by the areas
 * that changed (SDL_UpdateWindowSurfaceRects). idle.sh reads the splash slide's frames from it.
 * Nothing else changes: every call goes on to SDL's own function. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* timesFile;

__attribute__((constructor)) static void openTimes(void) {
  const char* path = getenv("FRAME_TIMES_FILE");
  /* Appended to: every process started with the preload opens it, and only SDL programs write. */
  if (path) timesFile = fopen(path, "a");
}

static void noteFrame(void) {
  if (!timesFile) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  fprintf(timesFile, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fflush(timesFile);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*present)(SDL_Renderer*);
  if (!present) present = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  present(renderer);
  noteFrame();
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*update)(SDL_Window*, const SDL_Rect*, int);
  if (!update) {
    update = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT,
                                                               "SDL_UpdateWindowSurfaceRects");
  }
  int result = update(window, rects, count);
  noteFrame();
  return result;
}
