// The installed launcher's choice of working folder, with a stand-in for
// the game that reports where it was started: the state file lands in the
// player's data folder, and a folder that cannot be had never stops the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child.h"
#include "support/scratch.h"

namespace {

struct FolderCase {
  const char* name;
  std::vector<std::string> set;    // environment; {home} and {scratch} are filled in
  std::vector<std::string> unset;
  const char* expected;            // the stand-in's working folder, same fill-ins
  bool warns;                      // a line on stderr says where scores go instead
};

std::string Fill(std::string s, const std::string& home, const std::string& root) {
  for (auto [key, value] : {std::pair<std::string, std::string>{"{home}", home}, {"{scratch}", root}})
    for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
  return s;
}

class LauncherTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    home = scratch.File("home dir's");  // a space and a quote in the name
    fs::create_directories(home);
    fs::create_directories(scratch.File("start"));
    // The stand-in prints its folder and arguments and ends with status 7.
    scratch.Write("game", "#!/bin/sh\npwd\nfor a in \"$@\"; do echo \"[$a]\"; done\nexit 7\n");
    std::ifstream in(KITEMOTH_SOURCE_DIR "/packaging/kitemoth.sh.in");
    std::stringstream text;
    text << in.rdbuf();
    std::string launcher = text.str();
    const std::string mark = "@KITEMOTH_PROGRAM@";
    ASSERT_NE(launcher.find(mark), std::string::npos);
    launcher.replace(launcher.find(mark), mark.size(), scratch.File("game"));
    scratch.Write("kitemoth", launcher);
    ASSERT_EQ(chmod(scratch.File("game").c_str(), 0755), 0);
    ASSERT_EQ(chmod(scratch.File("kitemoth").c_str(), 0755), 0);
  }
  ScratchDir scratch;
  std::string home;
};

TEST_P(LauncherTest, StartsTheGameInThePlayersDataFolder) {
  const FolderCase& c = GetParam();
  ChildOptions options;
  options.cwd = scratch.File("start");
  for (const std::string& pair : c.set) options.set.push_back(Fill(pair, home, scratch.path()));
  options.unset = c.unset;
  // A file where a folder of the path should be: no folder can be made.
  std::ofstream(scratch.File("blocked"));
  const ChildResult r = RunChild({scratch.File("kitemoth"), "one arg", "-x"}, options);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 7) << "the game's own status comes back";
  const std::string expected = Fill(c.expected, home, scratch.path());
  EXPECT_EQ(r.out, expected + "\n[one arg]\n[-x]\n") << r.err;
  EXPECT_EQ(!r.err.empty(), c.warns) << r.err;
  if (!c.warns) {
    struct stat st;
    ASSERT_EQ(stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a new data folder is the player's alone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherTest,
    ::testing::Values(
        FolderCase{"Home", {"HOME={home}"}, {"XDG_DATA_HOME"}, "{home}/.local/share/kitemoth", false},
        FolderCase{"XdgDataHome", {"HOME={home}", "XDG_DATA_HOME={scratch}/xdg data"}, {},
                   "{scratch}/xdg data/kitemoth", false},
        FolderCase{"EmptyXdgMeansHome", {"HOME={home}", "XDG_DATA_HOME="}, {}, "{home}/.local/share/kitemoth",
                   false},
        FolderCase{"RelativeXdgIsIgnored", {"HOME={home}", "XDG_DATA_HOME=relative/data"}, {},
                   "{home}/.local/share/kitemoth", false},
        FolderCase{"NoHomeAtAll", {}, {"HOME", "XDG_DATA_HOME"}, "{scratch}/start", true},
        FolderCase{"FolderCannotBeMade", {"HOME={home}", "XDG_DATA_HOME={scratch}/blocked/data"}, {},
                   "{scratch}/start", true}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
