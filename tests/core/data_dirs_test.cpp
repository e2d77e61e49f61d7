// data_dirs_test.cpp -- where the packs are looked for: the order of the folders, the choice of
// the first that holds a pack, and a whole game reading its packs from a folder of their own.
#include "core/data_dirs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/paths.h"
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
    if (c.holding.count(got) != 0) {
      EXPECT_EQ(asked.back(), got);
    }
  }
}

TEST(DataDirs, PacksAreOpenedInTheDataFolderOnceOneIsChosen) {
  Paths paths;
  paths.gameDir = "/opt/t/bin/";
  EXPECT_EQ(paths.packDir(), "/opt/t/bin/");
  paths.dataDir = "/opt/t/share/tilvora/";
  EXPECT_EQ(paths.packDir(), "/opt/t/share/tilvora/");
}

// An installed game: both packs live in a folder of their own, away from the executable. Every
// asset and the language load from there, while GameDir stays the executable's folder and the
// files are saved to the per-user folder.
TEST(DataDirs, AWholeGameReadsItsPacksFromTheDataFolder) {
  TestGame t;
  const std::string from = "/game/";
  const std::string share = "/share/tilvora/";
  for (auto it = t.fake.files.begin(); it != t.fake.files.end();) {
    if (it->first.rfind(from + "Tilvora.", 0) == 0) {
      t.fake.putFile(share + it->first.substr(from.size()), it->second.bytes);
      it = t.fake.files.erase(it);
    } else {
      ++it;
    }
  }
  t.fake.directories.erase(from + "Tilvora.languages");
  ASSERT_FALSE(t.fake.exists(from + "Tilvora.data"));
  t.game.paths.dataDir = share;

  ASSERT_TRUE(t.start()) << t.logText();
  const std::string log = t.logText();
  EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
  EXPECT_NE(log.find("Language:\t\tSvenska\n"), std::string::npos) << "no languages scanned";
  EXPECT_NE(log.find("Load language ("), std::string::npos) << log;
  EXPECT_NE(log.find("Load asset (TitanOne-Regular.ttf):\t\tOK"), std::string::npos) << log;
  EXPECT_NE(log.find("GameDir:\t\t/game/\n"), std::string::npos) << log;
  EXPECT_EQ(t.game.paths.saveTo, t.userDir().string() + "/");
}

}  // namespace
}  // namespace tilvora
