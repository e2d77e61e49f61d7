// sdl_gl_probe.cpp -- the OpenGL probe: the child's answer, starting and collecting the child, and
// the renderer the game chooses from it.
#include "platform/sdl_gl_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/sdl_handles.h"

extern char** environ;

namespace tilvora {

namespace {

constexpr std::uint32_t GlRendererName = 0x1F01;  // GL_RENDERER

// No renderer's name is longer; more output than this is no answer.
constexpr std::size_t MaxAnswer = 1024;

// A hung driver is given this long from the start of the probe before it is killed.
constexpr std::chrono::milliseconds GlProbeLimit{5000};

// Ask OpenGL who draws, from a tiny hidden window of its own.
std::optional<std::string> probeGlRenderer() {
  sdl::WindowPtr probe(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL));
  if (!probe) return std::nullopt;
  SDL_GLContext context = SDL_GL_CreateContext(probe.get());
  if (!context) return std::nullopt;
  std::optional<std::string> name;
  using GetString = const unsigned char* (*)(std::uint32_t);
  if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
    if (const unsigned char* text = get(GlRendererName)) {
      name = reinterpret_cast<const char*>(text);
    }
  }
  SDL_GL_DeleteContext(context);
  return name;
}

}  // namespace

void runGlProbe() {
  std::optional<std::string> answer;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    if (std::optional<std::string> name = probeGlRenderer()) answer = glProbeAnswer(*name + "\n");
  }
  if (answer) std::printf("%s\n", answer->c_str());
  std::fflush(stdout);
  // No tidying up: the driver's own teardown is the slowest part and the process ends anyway.
  std::_Exit(answer ? 0 : 1);
}

std::optional<std::string> glProbeAnswer(std::string_view printed) {
  if (printed.size() < 2 || printed.size() > MaxAnswer || printed.back() != '\n')
    return std::nullopt;
  printed.remove_suffix(1);
  for (char c : printed) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  }
  return std::string(printed);
}

GlProbe::GlProbe(const std::vector<std::string>& command, std::chrono::milliseconds limit)
    : deadline_(std::chrono::steady_clock::now() + limit) {
  if (command.empty()) return;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // Only the child's standard output is the pipe; it starts with no signal blocked or caught,
  // whatever the game blocks for itself.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (failed != 0) {
    ::close(pipeEnds[0]);
    return;
  }
  child_ = child;
  output_ = pipeEnds[0];
}

GlProbe::~GlProbe() { end(true); }

void GlProbe::end(bool kill) {
  if (child_ > 0) {
    if (kill) ::kill(child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
  if (output_ >= 0) ::close(output_);
  output_ = -1;
}

std::optional<std::string> GlProbe::collect() {
  using std::chrono::steady_clock;
  if (child_ <= 0) {
    end(false);
    return std::nullopt;
  }
  auto msLeft = [this] {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline_ - steady_clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
  };
  // The whole output first: it ends when the child closes its end, normally by exiting.
  std::string printed;
  bool closed = false;
  while (!closed && printed.size() <= MaxAnswer) {
    pollfd ready{output_, POLLIN, 0};
    const int r = ::poll(&ready, 1, msLeft());
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;  // out of time, or the pipe failed
    char chunk[256];
    const ssize_t n = ::read(output_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed = true;
    } else {
      printed.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Then its end, still within the limit.
  int status = 0;
  bool exited = false;
  while (closed) {
    const pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      exited = true;
      break;
    }
    if ((done < 0 && errno != EINTR) || msLeft() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (exited) child_ = -1;
  end(true);
  if (!exited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return glProbeAnswer(printed);
}

// --- the renderer the game chooses ---

RendererChoice rendererChoiceFromEnv(const char* value) {
  if (!value) return RendererChoice::Auto;
  std::string_view v(value);
  if (v == "opengl") return RendererChoice::OpenGL;
  if (v == "software") return RendererChoice::Software;
  return RendererChoice::Auto;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  for (std::string_view marker : {"llvmpipe", "softpipe", "Software"}) {
    if (glRenderer.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

void RendererChooser::probeInChild(std::vector<std::string> command) {
  command_ = std::move(command);
}

void RendererChooser::start() {
  if (probe_ || glIsSoftware_ || command_.empty()) return;
  // A forced renderer needs no probe at all.
  if (rendererChoiceFromEnv(std::getenv("TILVORA_RENDERER")) != RendererChoice::Auto) return;
  probe_ = std::make_unique<GlProbe>(command_, GlProbeLimit);
}

void RendererChooser::stop() { probe_.reset(); }

RendererChoice RendererChooser::choose() {
  RendererChoice forced = rendererChoiceFromEnv(std::getenv("TILVORA_RENDERER"));
  if (forced != RendererChoice::Auto) return forced;
  if (!glIsSoftware_) {
    std::optional<std::string> name;
    if (command_.empty()) {
      name = probeGlRenderer();
    } else {
      start();
      name = probe_->collect();
      probe_.reset();
    }
    // No OpenGL at all (the dummy video driver, a bare X server) draws in software too.
    glIsSoftware_ = !name || isSoftwareRasteriser(*name);
  }
  return *glIsSoftware_ ? RendererChoice::Software : RendererChoice::OpenGL;
}

}  // namespace tilvora
