/* frame_times.c -- preloaded (LD_PRELOAD) into a run of the game so that each frame put on the
 * screen leaves its time, in nanoseconds of the monotonic clock, as one line of the file that
 * FRAME_TIMES_FILE names. A frame reaches the screen whole (SDL_RenderPresent) or by the areas
 * that changed (SDL_UpdateWindowSurfaceRects). idle.sh reads the splash slide's and the deal's frames from it.
 * With KEY_TIMES_FILE set, each key the game takes from SDL's queue leaves a line there too
 * ("TIME down|up KEYNAME", the time SDL queued it), and each pump of SDL's events ("TIME pump"):
 * the game pumps once a frame or more, whether the frame puts anything on the screen or not, so
 * that screen_change.sh can tell a frame that waited from a screen that stands still
 * (PUMP_TIMES=0 leaves the pumps out). Nothing else changes: every call goes on to SDL's own
 * function. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static FILE* timesFile;
static FILE* keysFile;
static int pumpTimes = 1; /* PUMP_TIMES=0: keys only, no line for each pump of the events */

__attribute__((constructor)) static void openTimes(void) {
  const char* path = getenv("FRAME_TIMES_FILE");
  /* Appended to: every process started with the preload opens it, and only SDL programs write. */
  if (path) timesFile = fopen(path, "a");
  const char* keys = getenv("KEY_TIMES_FILE");
  if (keys) keysFile = fopen(keys, "a");
  const char* pumps = getenv("PUMP_TIMES");
  if (pumps && strcmp(pumps, "0") == 0) pumpTimes = 0;
}

static long long nowNs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void noteFrame(void) {
  if (!timesFile) return;
  fprintf(timesFile, "%lld\n", nowNs());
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

/* A key's time is when SDL queued it (its timestamp, in SDL's milliseconds), not when the game
 * took it: a frame that sleeps or stalls before its input step still counts from the key. */
int SDL_PeepEvents(SDL_Event* events, int count, SDL_eventaction action, Uint32 minType,
                   Uint32 maxType) {
  static int (*peep)(SDL_Event*, int, SDL_eventaction, Uint32, Uint32);
  if (!peep) {
    peep = (int (*)(SDL_Event*, int, SDL_eventaction, Uint32, Uint32))dlsym(RTLD_NEXT,
                                                                          "SDL_PeepEvents");
  }
  int taken = peep(events, count, action, minType, maxType);
  if (!keysFile || action != SDL_GETEVENT) return taken;
  for (int i = 0; i < taken; ++i) {
    const SDL_Event* e = &events[i];
    if ((e->type != SDL_KEYDOWN && e->type != SDL_KEYUP) || e->key.repeat) continue;
    long long ago = (long long)(SDL_GetTicks() - e->key.timestamp) * 1000000LL;
    fprintf(keysFile, "%lld %s %s\n", nowNs() - ago, e->type == SDL_KEYDOWN ? "down" : "up",
            SDL_GetKeyName(e->key.keysym.sym));
  }
  fflush(keysFile);
  return taken;
}

void SDL_PumpEvents(void) {
  static void (*pump)(void);
  if (!pump) pump = (void (*)(void))dlsym(RTLD_NEXT, "SDL_PumpEvents");
  pump();
  if (!keysFile || !pumpTimes) return;
  fprintf(keysFile, "%lld pump\n", nowNs());
  fflush(keysFile);
}
