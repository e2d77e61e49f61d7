// sdl_gl_probe_test.cpp -- the OpenGL probe's child: what counts as its answer, and children that
// fail, crash, say too much or never end giving no answer at all.
#include "platform/sdl_gl_probe.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tilvora {
namespace {

TEST(GlProbeAnswer, IsOneLineOfPrintableText) {
  const struct {
    std::string printed;
    std::optional<std::string> answer;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)\n", "llvmpipe (LLVM 15.0.6, 256 bits)"},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)\n", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"llvmpipe", std::nullopt},  // cut short: no line end
      {"llvmpipe\nand more\n", std::nullopt},
      {"llvm\tpipe\n", std::nullopt},
      {std::string(2000, 'x') + "\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(glProbeAnswer(c.printed), c.answer);
  }
}

TEST(GlProbeChild, AnswersOnlyWhenItEndsWellInTime) {
  using namespace std::chrono_literals;
  const struct {
    const char* what;
    std::vector<std::string> command;
    std::optional<std::string> answer;
  } cases[] = {
      {"answers", {"/bin/sh", "-c", "echo 'Mesa Radeon'"}, "Mesa Radeon"},
      {"answers, then fails", {"/bin/sh", "-c", "echo 'Mesa Radeon'; exit 3"}, std::nullopt},
      {"crashes", {"/bin/sh", "-c", "echo 'Mesa Radeon'; kill -SEGV $$"}, std::nullopt},
      {"says nothing", {"/bin/true"}, std::nullopt},
      {"says too much", {"/bin/sh", "-c", "yes llvmpipe"}, std::nullopt},
      {"hangs", {"/bin/sh", "-c", "exec sleep 60"}, std::nullopt},
      {"hangs after answering",
       {"/bin/sh", "-c", "echo 'Mesa Radeon'; exec sleep 60"},
       std::nullopt},
      {"closes its output and hangs", {"/bin/sh", "-c", "exec >&-; exec sleep 60"}, std::nullopt},
      {"cannot start", {"/nonexistent/probe"}, std::nullopt},
      {"has no command", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Far more time than any of them needs to end by itself; the hanging ones are killed at it.
    GlProbe probe(c.command, 1500ms);
    EXPECT_EQ(probe.collect(), c.answer);
    EXPECT_EQ(probe.collect(), std::nullopt) << "an answer is given once";
  }
}

TEST(GlProbeChild, OneNeverCollectedIsKilledAndReapedWithIt) {
  using namespace std::chrono_literals;
  { GlProbe forgotten({"/bin/sh", "-c", "exec sleep 60"}, 60s); }
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child left running or unreaped";
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace tilvora
