// sdl_gl_probe.h -- asking OpenGL who draws from a short-lived child process, so that the driver
// and its compiler are never loaded into the game itself, and the renderer the game chooses from
// the answer.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvora {

// Which renderer draws the screen. Auto takes the accelerated one unless OpenGL turns out to be a
// software rasteriser, where SDL's own software renderer costs a quarter of the CPU per frame.
enum class RendererChoice { Auto, OpenGL, Software };

// TILVORA_RENDERER=opengl|software forces a renderer; anything else (or nothing) means Auto.
RendererChoice rendererChoiceFromEnv(const char* value);

// True when a GL_RENDERER string names a software rasteriser.
bool isSoftwareRasteriser(std::string_view glRenderer);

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

// The renderer every screen of the run is drawn with: the one TILVORA_RENDERER forces, else the
// software renderer where OpenGL draws in software (or not at all), asked once per run.
class RendererChooser {
 public:
  RendererChooser() = default;
  RendererChooser(const RendererChooser&) = delete;
  RendererChooser& operator=(const RendererChooser&) = delete;

  // OpenGL is asked who draws from a child process running this command (the game's own
  // executable with GlProbeArgument), started with the video and collected when the first screen
  // opens; without a command the game asks from within itself.
  void probeInChild(std::vector<std::string> command);
  // Starts the child, unless a renderer is forced, known already or being probed.
  void start();
  // A child still running is killed.
  void stop();
  [[nodiscard]] RendererChoice choose();

 private:
  std::optional<bool> glIsSoftware_;  // probed once per process run
  std::vector<std::string> command_;
  std::unique_ptr<GlProbe> probe_;  // running from the start of the video until collected
};

}  // namespace tilvora
