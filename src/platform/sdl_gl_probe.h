// sdl_gl_probe.h -- asking OpenGL who draws from a short-lived child process, so that the driver
// and its compiler are never loaded into the game itself.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvora {

// The hidden first argument that makes the game's executable answer the probe and exit.
inline constexpr std::string_view GlProbeArgument = "--tilvora-gl-probe";

// The child's side: opens OpenGL from a tiny hidden window, prints its GL_RENDERER string on one
// line and ends the process, with status 0 when there was an answer and 1 when not.
[[noreturn]] void runGlProbe();

// The renderer's name from what a probe printed: exactly one non-empty line of printable text.
[[nodiscard]] std::optional<std::string> glProbeAnswer(std::string_view printed);

// One probe run in the background. A child that cannot start, fails, crashes or has not answered
// within its time limit (it is then killed) has no answer: the game then counts on no OpenGL.
class GlProbe {
 public:
  // Starts command (a program and its arguments, the program found by its path) with its
  // standard output read by this process; the limit counts from now.
  GlProbe(const std::vector<std::string>& command, std::chrono::milliseconds limit);
  ~GlProbe();  // a child not yet collected is killed
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;

  // Waits for the child to end, at most until the limit; the answer, once.
  [[nodiscard]] std::optional<std::string> collect();

 private:
  void end(bool kill);

  pid_t child_ = -1;
  int output_ = -1;  // the reading end of the child's standard output
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace tilvora
