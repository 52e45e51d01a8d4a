// The Debian package as a player gets it: installed with dpkg, started from
// /usr/games by an ordinary user with a fresh home, a run played through X
// input and recorded in the player's data folder, then removed without a
// trace. It changes the system, so it is not part of ctest: `make
// test-package` runs it as root with KITEMOTH_DEB naming the package.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/real_game.h"

namespace {

const char kPackage[] = "kitemoth";
const char kLauncher[] = "/usr/games/kitemoth";
const char kProgramFolder[] = "/usr/lib/games/kitemoth";
const char kDataFolder[] = "/usr/share/games/kitemoth";
const char kDesktopEntry[] = "/usr/share/applications/kitemoth.desktop";
// nobody: an account every Debian system has, with no rights of its own.
const uid_t kPlayer = 65534;
const gid_t kPlayerGroup = 65534;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

std::string DesktopValue(const std::string& key) {
  std::ifstream in(kDesktopEntry);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

class InstalledPackage : public RealGameTest {
 protected:
  void SetUp() override {
    RealGameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(geteuid(), 0u) << "installing a package needs root";
    const char* deb = std::getenv("KITEMOTH_DEB");
    ASSERT_TRUE(deb && *deb) << "KITEMOTH_DEB names no package";
    const ChildResult r = RunChild({"/usr/bin/dpkg", "-i", deb}, Quiet());
    ASSERT_TRUE(r.exited && r.status == 0) << "dpkg -i " << deb << ":\n" << r.out << r.err;
    installed = true;
  }
  void TearDown() override {
    RealGameTest::TearDown();
    if (installed) RunChild({"/usr/bin/dpkg", "-r", kPackage}, Quiet());
  }
  static ChildOptions Quiet() {
    ChildOptions o;
    o.timeout = 120;
    o.set = {"DEBIAN_FRONTEND=noninteractive"};
    return o;
  }
  bool installed = false;
};

TEST_F(InstalledPackage, InstallsPlaysARunInThePlayersFolderAndRemovesCleanly) {
  const ChildResult listed = RunChild({"/usr/bin/dpkg-query", "-L", kPackage});
  ASSERT_TRUE(listed.exited && listed.status == 0) << listed.err;
  const std::vector<std::string> paths = Lines(listed.out);

  // The layout: the game beside a data link, the launcher on the path.
  char target[4096] = {};
  ASSERT_GT(readlink((std::string(kProgramFolder) + "/data").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), "../../../share/games/kitemoth");
  char* resolved = realpath((std::string(kProgramFolder) + "/data").c_str(), nullptr);
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(std::string(resolved), kDataFolder);
  std::free(resolved);
  EXPECT_EQ(access(kLauncher, X_OK), 0);
  const std::string wmClass = DesktopValue("StartupWMClass");
  EXPECT_FALSE(wmClass.empty()) << "the menu entry names the window's class";

  // A home of the player's own, reachable through the scratch folder.
  ASSERT_EQ(chmod(scratch.path().c_str(), 0711), 0);
  const std::string home = scratch.File("home");
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(chown(home.c_str(), kPlayer, kPlayerGroup), 0);
  folder = "home/.local/share/kitemoth";

  ChildOptions options;
  options.cwd = scratch.path();  // as a desktop might: anywhere but the data folder
  options.set = {"HOME=" + home, "USER=nobody", "LOGNAME=nobody"};
  options.unset = {"XDG_DATA_HOME", "XAUTHORITY"};
  LaunchCommand({"/usr/bin/setpriv", "--reuid=" + std::to_string(kPlayer), "--regid=" + std::to_string(kPlayerGroup),
                 "--clear-groups", "--", kLauncher},
                options);
  if (HasFatalFailure()) return;
  X11Image menu;
  ASSERT_TRUE(WaitForMenu(&menu)) << "no menu";
  EXPECT_EQ(x->WmClass(window), std::string(kPackage) + "/" + wmClass);
  EXPECT_FALSE(x->IconSizes(window).empty()) << "the window has the game's icon";
  SleepMs(500);  // the intro settles
  PlayARun();
  ASSERT_TRUE(WaitForPlayCount(1, 30)) << "the run was not recorded in " << folder;
  EndByF4AtTheMenu();
  if (HasFatalFailure()) return;

  const StateRecord record = State();
  EXPECT_EQ(record.problem, "");
  EXPECT_EQ(record.Setting(SET_PLAYS), 1) << "play count";
  struct stat st;
  ASSERT_EQ(stat(scratch.File(InFolder(".quibexstate")).c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kPlayer) << "the save belongs to the player";
  ASSERT_EQ(stat(scratch.File(folder).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the data folder is the player's alone";
  EXPECT_FALSE(Exists(scratch.File(".quibexstate"))) << "nothing saved where it was started";

  // Removed: every file and link of the package is gone, and every folder
  // left belongs to another package.
  const ChildResult removed = RunChild({"/usr/bin/dpkg", "-r", kPackage}, Quiet());
  ASSERT_TRUE(removed.exited && removed.status == 0) << removed.out << removed.err;
  installed = false;
  const ChildResult status = RunChild({"/usr/bin/dpkg-query", "-W", "-f=${db:Status-Status}", kPackage});
  EXPECT_TRUE(status.status != 0 || status.out == "not-installed") << status.out;
  for (const std::string& path : paths) {
    struct stat s;
    if (lstat(path.c_str(), &s) != 0) continue;
    EXPECT_TRUE(S_ISDIR(s.st_mode)) << path << " is left behind";
    if (!S_ISDIR(s.st_mode)) continue;
    const ChildResult owner = RunChild({"/usr/bin/dpkg-query", "-S", path});
    EXPECT_TRUE(owner.exited && owner.status == 0) << path << " is left behind, and no other package owns it";
  }
  for (const char* ours : {kProgramFolder, kDataFolder, "/usr/share/doc/kitemoth"})
    EXPECT_FALSE(Exists(ours)) << ours;
}

}  // namespace
