// sdl_session_end.cpp -- the ends that come from outside the frame loop: a quit signal while the
// fatal message box shows, and the loss of the connection to the display.
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "platform/sdl_platform.h"

// Last: its macros (None, KeyPress, Status) would clash with names of ours.
#include <X11/Xlib.h>

namespace tilvora {

namespace {

constexpr std::array<int, 3> QuitSignals = {SIGINT, SIGTERM, SIGHUP};

// The X library calls its handler with nothing of ours, so the game's handler waits here.
std::function<void()>& displayLostHandler() {
  static std::function<void()> handler;
  return handler;
}

// The process group of the box's processes while the box shows, and the quit signal that came.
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

void defaultQuitSignals() {
  sigset_t quit;
  sigemptyset(&quit);
  for (int s : QuitSignals) {
    if (!ignored(s)) ::signal(s, SIG_DFL);
    sigaddset(&quit, s);
  }
  pthread_sigmask(SIG_UNBLOCK, &quit, nullptr);
}

// Runs in SDL's box helper, forked from the box's process: it goes when the box's process goes.
void helperForked() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxProcess) _exit(1);
}

// The box's own process, a child of the game: every quit signal ends it (and SDL's helper, which
// inherits that), and neither outlives the game, however the game ends.
[[noreturn]] void runBox(pid_t game, const std::string& title, const std::string& text) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != game) _exit(1);  // the game ended before it could be watched
  defaultQuitSignals();
  if (quitSignal != 0) _exit(1);   // came between the fork and the line above
  displayLostHandler() = nullptr;  // the game's saving is the game's business, not the box's
  boxProcess = getpid();
  pthread_atfork(nullptr, nullptr, helperForked);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
  _exit(0);
}

// Waits for the box's process; a quit signal meanwhile ends the box's processes.
void waitForBox(pid_t box) {
  setpgid(box, box);  // also here, so that the group exists before either side goes on
  boxGroup = box;
  if (quitSignal != 0) kill(-box, SIGKILL);  // a signal came before boxGroup was set
  int status = 0;
  while (waitpid(box, &status, 0) == -1 && errno == EINTR) {
  }
  boxGroup = 0;
}

[[noreturn]] int endOnLostDisplay(Display*) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    static constexpr char Notice[] = "Tilvora: the connection to the display is lost.\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, Notice, sizeof Notice - 1);
    const std::function<void()> handler = displayLostHandler();
    if (handler) handler();
  }
  _exit(1);
}

}  // namespace

void watchDisplayConnection() { XSetIOErrorHandler(endOnLostDisplay); }

void SdlPlatform::onDisplayLost(std::function<void()> handler) {
  displayLostHandler() = std::move(handler);
}

// The box is shown by a process of our own: SDL's box runs in a forked helper that would take the
// game's signal handling along and could outlive a killed game. The game waits for it and stays
// the one process that a quit signal ends, as OK would end it.
void SdlPlatform::showMessageBox(const std::string& title, const std::string& text) {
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
    const pid_t game = getpid();
    const pid_t box = fork();
    if (box == 0) runBox(game, title, text);
    if (box > 0) {
      waitForBox(box);
    } else {
      // No process to spare: the box from the game itself, as SDL shows it.
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    }
  }

  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  for (std::size_t i = 0; i < QuitSignals.size(); ++i)
    if (caught[i]) sigaction(QuitSignals[i], &before[i], nullptr);
}

}  // namespace tilvora
