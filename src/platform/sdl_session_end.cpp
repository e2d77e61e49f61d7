// sdl_session_end.cpp -- the fatal message box in a process of its own, and the quit signal that
// closes it as its OK button would.
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/sdl_host.h"

extern char** environ;

namespace tilvora {

namespace {

constexpr std::array<int, 3> QuitSignals = {SIGINT, SIGTERM, SIGHUP};

// The box's process (and its process group) while the box shows, and the quit signal that came.
volatile sig_atomic_t boxGroup = 0;
volatile sig_atomic_t quitSignal = 0;
// In the box's own process: its number, for the helper that SDL forks from it.
pid_t boxProcess = 0;

void closeBoxOnQuit(int signal) {
  quitSignal = signal;
  const pid_t group = boxGroup;
  if (group > 0) kill(-group, SIGKILL);
}

// A signal the game was started with ignored (nohup, a background job) stays ignored.
bool ignored(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

// Runs in SDL's box helper, forked from the box's process: it goes when the box's process goes.
void helperForked() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxProcess) _exit(1);
}

// Starts the game's executable as the box's process, in a process group of its own, with no
// signal blocked and the quit signals at their defaults; -1 when it cannot start.
pid_t spawnBox(const std::string& title, const std::string& text) {
  const std::string program = "/proc/self/exe";
  const std::string argument(MessageBoxArgument);
  const std::string game = std::to_string(getpid());
  std::vector<char*> argv;
  for (const std::string* word : {&program, &argument, &game, &title, &text})
    argv.push_back(const_cast<char*>(word->c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, quit;
  sigemptyset(&none);
  sigemptyset(&quit);
  for (int s : QuitSignals)
    if (!ignored(s)) sigaddset(&quit, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &quit);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t box = -1;
  const int failed = posix_spawn(&box, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? box : -1;
}

// Waits for the box's process; a quit signal meanwhile ends the box's processes. False when the
// process says it could not show the box.
bool waitForBox(pid_t box) {
  boxGroup = box;
  if (quitSignal != 0) kill(-box, SIGKILL);  // a signal came before boxGroup was set
  int status = 0;
  while (waitpid(box, &status, 0) == -1 && errno == EINTR) {
  }
  boxGroup = 0;
  return !WIFEXITED(status) || WEXITSTATUS(status) == 0;
}

// Where not even the box can be shown (no display, no memory left for it), its words go to
// stderr, so that the player who started the game from a terminal still reads them.
void boxOnStderr(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

bool waylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return (display && *display) || (session && std::string_view(session) == "wayland");
}

}  // namespace

void runMessageBox(const char* gamePid, const char* title, const char* text) {
  // However the game ends, this process ends with it; a game gone already shows nothing.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (std::to_string(getppid()) != gamePid) std::_Exit(1);
  boxProcess = getpid();
  pthread_atfork(nullptr, nullptr, helperForked);
  // SDL asks zenity for its box before its own X11 one whenever zenity is installed; outside a
  // Wayland session the box is SDL's own, which ends with its window and takes the designed
  // keys. This process only shows the box, so nothing else here looks for programs.
  if (!waylandSession()) setenv("PATH", "/nonexistent", 1);
  const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0;
  std::_Exit(shown ? 0 : 1);
}

// The box is shown by a process of our own, started afresh from the game's executable: SDL's box
// runs in a helper forked from the process that asks for it, which would take the game's signal
// handling along and could outlive a killed game. The game waits for it; a quit signal to the
// game ends the box's processes, and the game goes on as after OK.
void SdlHost::showMessageBox(const std::string& title, const std::string& text) {
  quitSignal = 0;
  struct sigaction closeBox {};
  closeBox.sa_handler = closeBoxOnQuit;
  sigemptyset(&closeBox.sa_mask);
  std::array<struct sigaction, QuitSignals.size()> before{};
  std::array<bool, QuitSignals.size()> caught{};
  for (std::size_t i = 0; i < QuitSignals.size(); ++i) {
    caught[i] = !ignored(QuitSignals[i]);
    if (caught[i]) sigaction(QuitSignals[i], &closeBox, &before[i]);
  }
  // A hang-up waits blocked for the frame loop; here it comes to this thread at once.
  sigset_t hangup, mask;
  sigemptyset(&hangup);
  sigaddset(&hangup, SIGHUP);
  pthread_sigmask(SIG_UNBLOCK, &hangup, &mask);

  // A quit signal that came already closes the box before it shows.
  if (quitSignal == 0) {
    const pid_t box = spawnBox(title, text);
    if (box > 0) {
      if (!waitForBox(box)) boxOnStderr(title, text);
    } else {
      // No process to spare: the box from the game itself, as SDL shows it.
      if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
        boxOnStderr(title, text);
    }
  }

  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  for (std::size_t i = 0; i < QuitSignals.size(); ++i)
    if (caught[i]) sigaction(QuitSignals[i], &before[i], nullptr);
}

}  // namespace tilvora
