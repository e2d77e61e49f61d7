/*
 * Checks the steps that come before the game proper: working out its directories, creating them,
 * and forming the date and system code for the log. The string functions are compared with fixed
 * results, while the home and directory tests change the environment or the disk and put it back
 * themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "core/startup.h"

namespace tilvora {
namespace {

// A slash is added only where one is missing, and an empty home gives a relative path.
TEST(UserDir, FollowsTheHomeRules) {
  struct Case {
    const char* home;
    const char* userDir;
  } cases[] = {
      {"/home/ann", "/home/ann/.brackwyn game studio/Tilvora/"},
      {"/home/ann/", "/home/ann/.brackwyn game studio/Tilvora/"},
      {"/", "/.brackwyn game studio/Tilvora/"},
      {"", ".brackwyn game studio/Tilvora/"},
  };
  for (const Case& c : cases) EXPECT_EQ(userDirFor(c.home), c.userDir) << c.home;
}

TEST(UserDir, WithoutHomeUsesThePasswordDatabase) {
  const char* saved = std::getenv("HOME");
  // Copied because unsetenv may invalidate the pointer from getenv.
  std::string keep = saved ? saved : "";
  ::unsetenv("HOME");
  const std::string home = homeDirectory();
  if (saved) ::setenv("HOME", keep.c_str(), 1);
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home.front(), '/') << "an absolute home, not a path relative to the working directory";
}

TEST(EnsureDirectory, CreatesEveryMissingPartOwnerOnly) {
  const auto base = std::filesystem::temp_directory_path() /
                    ("tilvora-ensure-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  const std::string path = base.string() + "/a/b c/d";
  ensureDirectory(path);
  for (const char* part : {"/a", "/a/b c", "/a/b c/d"}) {
    struct stat st{};
    ASSERT_EQ(::stat((base.string() + part).c_str(), &st), 0) << part;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits, leaving the permissions alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << part;
  }
  ensureDirectory(path + "/");  // an existing path changes nothing
  std::filesystem::remove_all(base);
}

TEST(LogHeader, DateAndOperatingSystemCode) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 11 is December.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 14;
  t.tm_hour = 11;
  t.tm_min = 48;
  t.tm_sec = 20;
  EXPECT_EQ(formatLogDate(t), "2026-12-14--11-48-20");
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  t.tm_sec = 5;
  EXPECT_EQ(formatLogDate(t), "2026-01-02--03-04-05");

  EXPECT_EQ(operatingSystemCode("2.4.37"), 1100);
  EXPECT_EQ(operatingSystemCode("2.6.32-5"), 1200);
  EXPECT_EQ(operatingSystemCode("6.1.0-13-amd64"), 2000);
  // The second number is compared whole: 2.40 is not taken for 2.4.
  EXPECT_EQ(operatingSystemCode("2.40"), 2000);
  EXPECT_EQ(operatingSystemCode(""), 1000);
}

TEST(GameDir, IsTheExecutablesDirectoryWithItsSlash) {
  EXPECT_EQ(directoryOf("/opt/tilvora/Tilvora"), "/opt/tilvora/");
  EXPECT_EQ(directoryOf("/Tilvora"), "/");
}

}  // namespace
}  // namespace tilvora
