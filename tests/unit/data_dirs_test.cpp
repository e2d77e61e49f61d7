// data_dirs_test.cpp -- where the packs are looked for: the order of the folders, the choice of
// the first that holds a pack, and a whole game reading its packs from a folder of their own.
#include "core/data_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fake/test_game.h"

namespace tilvora {
namespace {

using Dirs = std::vector<std::string>;

TEST(DataDirs, BesideTheGameThenShareBesideItsFolderThenTheConfiguredOne) {
  struct Case {
    const char* executableDir;
    const char* configuredDir;
    Dirs want;
  } cases[] = {
      {"/usr/games/",
       "/usr/share/tilvora/",
       {"/usr/games/", "/usr/share/tilvora/"}},  // the installed folder is named once
      {"/opt/t/bin/",
       "/usr/local/share/tilvora/",
       {"/opt/t/bin/", "/opt/t/share/tilvora/", "/usr/local/share/tilvora/"}},
      {"/home/ann/build/",
       "/usr/local/share/tilvora",
       {"/home/ann/build/", "/home/ann/share/tilvora/", "/usr/local/share/tilvora/"}},
      {"/tilvora dir/", "", {"/tilvora dir/", "/share/tilvora/"}},
      {"/", "/usr/share/tilvora/", {"/", "/share/tilvora/", "/usr/share/tilvora/"}},
      {"bin/", "", {"bin/", "share/tilvora/"}},
      {"", "/usr/share/tilvora/", {"", "/usr/share/tilvora/"}},  // the working directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.executableDir) + " | " + c.configuredDir);
    EXPECT_EQ(dataDirCandidates(c.executableDir, c.configuredDir), c.want);
  }
}

TEST(DataDirs, TheFirstFolderHoldingAPackWinsAndNoneMeansBesideTheGame) {
  const std::string exe = "/opt/t/bin/";
  const std::string configured = "/usr/share/tilvora/";
  struct Case {
    std::set<std::string> holding;
    const char* want;
  } cases[] = {
      {{"/opt/t/bin/", "/opt/t/share/tilvora/", configured}, "/opt/t/bin/"},
      {{"/opt/t/share/tilvora/", configured}, "/opt/t/share/tilvora/"},
      {{configured}, "/usr/share/tilvora/"},
      {{}, "/opt/t/bin/"},
      {{"/somewhere/else/"}, "/opt/t/bin/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    Dirs asked;
    const std::string got = findDataDir(exe, configured, [&](const std::string& dir) {
      asked.push_back(dir);
      return c.holding.count(dir) != 0;
    });
    EXPECT_EQ(got, c.want);
    // Nothing past the chosen folder is looked at.
    ASSERT_FALSE(asked.empty());
    if (c.holding.count(got) != 0) EXPECT_EQ(asked.back(), got);
  }
}

TEST(DataDirs, PacksAreOpenedInTheDataFolderOnceOneIsChosen) {
  EXPECT_EQ(packFolder("/opt/t/bin/", ""), "/opt/t/bin/");
  EXPECT_EQ(packFolder("/opt/t/bin/", "/opt/t/share/tilvora/"), "/opt/t/share/tilvora/");
}

// An installed game: both packs live in a folder of their own, away from the executable. Every
// asset and the language load from there, while GameDir stays the executable's folder and the
// files are saved to the per-user folder.
TEST(DataDirs, AWholeGameReadsItsPacksFromTheDataFolder) {
  TestGame t;
  const std::filesystem::path share = t.root / "share" / "tilvora";
  std::filesystem::create_directories(share);
  for (const char* pack : {"Tilvora.data", "Tilvora.languages"})
    std::filesystem::rename(t.gameDir / pack, share / pack);
  t.game.dataDir = share.string() + "/";

  ASSERT_TRUE(t.start()) << t.logText();
  const std::string log = t.logText();
  EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
  EXPECT_NE(log.find("Language:\t\tSvenska\n"), std::string::npos) << "no languages scanned";
  EXPECT_NE(log.find("Load language ("), std::string::npos) << log;
  EXPECT_NE(log.find("Load asset (TitanOne-Regular.ttf):\t\tOK"), std::string::npos) << log;
  EXPECT_NE(log.find("GameDir:\t\t" + t.gameDir.string() + "/\n"), std::string::npos) << log;
  EXPECT_EQ(t.game.saveTo, t.userDir().string() + "/");
}

}  // namespace
}  // namespace tilvora
