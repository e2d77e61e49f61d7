// folders_test.cpp -- the game's folders at start-up and the walk that makes the player's one.
#include "core/folders.h"

#include <gtest/gtest.h>

#include "core/startup.h"
#include "fake/fake_platform.h"

namespace tilvora {
namespace {

// Exactly one slash joins the home and the folder, whether or not the home ends in one. An empty
// home gets no slash, so the result stays relative instead of landing in the root.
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
  FakePlatform platform;
  platform.passwordHomeDir = "/home/ann";
  // Both sources are set and differ, so the next check proves that HOME wins over the password
  // database.
  platform.environmentValues["HOME"] = "/srv/games";
  EXPECT_EQ(homeDirectory(platform), "/srv/games");
  platform.environmentValues.erase("HOME");
  EXPECT_EQ(homeDirectory(platform), "/home/ann")
      << "an absolute home, not a path relative to the working directory";
  // With neither source the result is an empty string, which userDirFor turns into a relative
  // path.
  platform.passwordHomeDir.reset();
  EXPECT_EQ(homeDirectory(platform), "");
}

TEST(EnsureDirectory, CreatesEveryMissingPartOwnerOnly) {
  FakePlatform platform;
  // The mode differs from the 0700 given to new parts, so a walk that reset existing directories
  // would show.
  platform.putDirectory("/base", 0755);
  const std::string path = "/base/a/b c/d";
  ensureDirectory(platform, path);
  for (const char* part : {"/a", "/a/b c", "/a/b c/d"}) {
    const PathInfo info = platform.pathInfo(std::string("/base") + part);
    EXPECT_EQ(info.kind, PathKind::Directory) << part;
    EXPECT_EQ(info.mode, 0700u) << part;
  }
  EXPECT_EQ(platform.pathInfo("/base").mode, 0755u) << "an existing part is left alone";
  // A copy, not a reference, so the comparison after the second call can reveal an added or
  // altered entry.
  const auto before = platform.directories;
  ensureDirectory(platform, path + "/");  // an existing path changes nothing
  EXPECT_EQ(platform.directories, before);
}

TEST(EnsureDirectory, UnwritableOrRelativePathsAreWalkedWithoutHarm) {
  FakePlatform platform;
  // Mode 0500 has no write bit, so the walk already fails at its first missing part.
  platform.putDirectory("/locked", 0500);
  ensureDirectory(platform, "/locked/a/b");  // nothing reported, nothing made
  EXPECT_FALSE(platform.exists("/locked/a"));
  EXPECT_FALSE(platform.exists("/locked/a/b"));
  ensureDirectory(platform, "relative/part");
  EXPECT_TRUE(platform.isDirectory("/relative/part")) << "from the working directory";
}

TEST(GameDir, IsTheExecutablesDirectoryWithItsSlash) {
  EXPECT_EQ(directoryOf("/opt/tilvora/Tilvora"), "/opt/tilvora/");
  // For a program in the root the slash itself is the directory and must not be stripped to an
  // empty string.
  EXPECT_EQ(directoryOf("/Tilvora"), "/");
}

}  // namespace
}  // namespace tilvora
