/* show_renderer.c -- preloaded (LD_PRELOAD) into one untimed run of the game so that SDL says on
 * stderr which renderer it created ("INFO: Created renderer: software"): the game's log does not
 * name it. Nothing else changes. */
#include <SDL.h>

__attribute__((constructor)) static void showRenderer(void) {
  SDL_LogSetPriority(SDL_LOG_CATEGORY_RENDER, SDL_LOG_PRIORITY_INFO);
}
