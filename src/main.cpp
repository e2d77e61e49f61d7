// main.cpp -- wires the SDL platform to the game and runs it; answers --help and --version
// without opening a window.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/product.h"
#include "core/data_dirs.h"
#include "core/fatal.h"
#include "core/folders.h"
#include "core/install_paths.h"
#include "core/loop.h"
#include "core/startup.h"
#include "platform/memory.h"
#include "platform/sdl_platform.h"

namespace {

std::string usage(tilvora::Host& host, const std::string& gameDir) {
  std::string text =
      "Usage: tilvora [/LOG] [--no-sound]\n"
      "       tilvora --help | --version\n"
      "\n"
      "Tilvora, a pairs game: turn the tiles over two at a time and find the matching pictures\n"
      "before the time bar runs out.\n"
      "\n"
      "Arguments:\n"
      "  /LOG        as the first argument: write a log file of this run\n"
      "  --no-sound  in any place: play without sound, with no sound device or server\n"
      "  --help      as the first argument: print this help and exit\n"
      "  --version   as the first argument: print the version and exit\n"
      "  Any other argument is ignored.\n"
      "\n"
      "Environment:\n"
      "  HOME                       the per-user folder lies below it\n"
      "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
      "                             the language of the first start, read as gettext reads\n"
      "                             them: the list LANGUAGE (pt_BR:de), then the first set\n"
      "                             of the others (de_AT.UTF-8 gives German)\n"
      "  TILVORA_RENDERER           opengl or software forces that renderer\n"
      "  TILVORA_QUIT_AFTER_FRAMES  end the game normally after that many frames\n"
      "  TILVORA_REDRAW             full draws every frame whole; check compares partial\n"
      "                             frames with whole ones and reports on stderr\n"
      "  TILVORA_MEMORY_REPORT      print the memory the game holds when a screen closes\n"
      "  SDL_AUDIODRIVER            SDL's audio driver; dummy runs without a sound device\n"
      "\n"
      "Files:\n"
      "  Tilvora.data, Tilvora.languages\n"
      "      the data pack and the language pack, taken from the first of these folders\n"
      "      that holds either of them:\n";
  for (const std::string& dir : tilvora::dataDirCandidates(gameDir, tilvora::ConfiguredDataDir))
    text += "        " + dir + "\n";
  text +=
      "  Tilvora.prefs, Tilvora.scores, Log <date>.log, Tilvora <date>.bmp\n"
      "      the settings, the progress, log files and screenshots, in\n"
      "        " +
      tilvora::userDirFor(tilvora::homeDirectory(host)) +
      "\n"
      "      or beside the game when a Tilvora.prefs is there.\n"
      "\n"
      "Exit status: 0 after a normal end, 1 after an error report or when the connection to\n"
      "the display is lost.\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // The OpenGL probe's child answers before anything else starts.
  if (argc > 1 && argv[1] == tilvora::GlProbeArgument) tilvora::runGlProbe();
  // So does the fatal message box's process, started by the game itself.
  if (argc == 5 && argv[1] == tilvora::MessageBoxArgument)
    tilvora::runMessageBox(argv[2], argv[3], argv[4]);
  // Screen-sized buffers (a picture being decoded, a background's pixels) go straight back to the
  // system when they are freed. Left to itself, the allocator raises this bar to the largest
  // block freed so far and then keeps every block below it on its heap, where freed pictures
  // pile up into the peak. Smaller blocks made and freed every frame (a time bar zoomed ahead)
  // stay below it and are used again.
  tilvora::returnHeapBlocksFrom(std::size_t{4} << 20);
  // Nothing of SDL starts before start-up asks for it.
  tilvora::SdlPlatform platform;
  // Under an address-space limit (ulimit -v) every thread shares the one heap: a heap of a
  // thread's own reserves 64 MiB of the limit at its first allocation, and a few of them leave
  // nothing for the game.
  if (platform.host().addressSpaceLeft()) tilvora::shareOneHeap();
  // OpenGL's driver is loaded by a child of the game's own executable, never by the game.
  platform.renderers().probeInChild({"/proc/self/exe", std::string(tilvora::GlProbeArgument)});
  const std::string gameDir = tilvora::directoryOf(platform.host().executablePath());
  // Only the first argument is looked at for these two, which answer without opening a window.
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    std::fputs(usage(platform.host(), gameDir).c_str(), stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("%s %s\n", tilvora::ProductName, tilvora::ProductVersion);
    return 0;
  }

  tilvora::Game game(platform.roles());
  game.paths.gameDir = gameDir;
  // A folder holds the game's data when either pack is there; both are then read from it, so a
  // damaged install reports its own missing pack instead of borrowing one from another install.
  game.paths.dataDir =
      tilvora::findDataDir(gameDir, tilvora::ConfiguredDataDir, [&](const std::string& dir) {
        return tilvora::pathExists(platform.files(), dir + tilvora::DataPackName) ||
               tilvora::pathExists(platform.files(), dir + tilvora::LanguagePackName);
      });
  for (int i = 1; i < argc; ++i) game.paths.args.emplace_back(argv[i]);
  // Wherever it stands, --no-sound runs the sound on SDL's dummy output: the game plays silently
  // on a machine with no sound device or server.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == tilvora::NoSoundArgument) platform.sounds().playSilently();
  // TILVORA_QUIT_AFTER_FRAMES ends the game normally after that many frames (start-up and frame
  // measurements, smoke runs).
  if (const auto frames = platform.host().environment("TILVORA_QUIT_AFTER_FRAMES"))
    game.clock.quitAfterFrames = std::atoll(frames->c_str());
  try {
    tilvora::guardMemory(game, [&game] { tilvora::startUp(game); });
    // Without a home folder there is no log to say it in.
    if (!game.paths.saving)
      std::fputs("Tilvora: no home folder (HOME), so this run saves nothing.\n", stderr);
    tilvora::guardMemory(game, [&game] { tilvora::runGame(game); });
  } catch (const tilvora::FatalExit&) {
    // A fatal report has been shown and nothing was saved: the run failed.
    return 1;
  }
  return 0;
}
