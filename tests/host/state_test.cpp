// The state file through the host's real file calls on real files and real
// processes: what a save writes and where, what it never touches, how it
// fails and says so, what a load reads, refuses and sweeps up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "host/game.h"
#include "host/limits.h"
#include "support/child.h"
#include "support/scratch.h"
#include "support/state_record.h"

// Links, modes, special files, mounts and signals are the POSIX side's; on
// Windows the tests below cover writing, reading, limits and the lock.
#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/mounts.h"
#endif

namespace {

namespace fs = std::filesystem;

// Names in the folder that look like the state file's temporaries.
std::vector<std::string> Temporaries(const ScratchDir& dir, const std::string& folder = "") {
  std::vector<std::string> found;
  for (const std::string& name : dir.Names(folder))
    if (name.find(".tmp") != std::string::npos) found.push_back(name);
  return found;
}

// The lock a save in progress holds on the state file's folder, held
// here as another process's save would hold it.
class SaveLock {
 public:
  explicit SaveLock(const ScratchDir& dir) {
#if defined(_WIN32)
    // Windows locks files, not folders: the save locks a file beside the
    // state file.
    const std::wstring name = std::filesystem::path(dir.File(".quibexstate.lock")).wstring();
    handle_ = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED at{};
    held_ = handle_ != INVALID_HANDLE_VALUE && LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at);
#else
    fd_ = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    held_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
#endif
  }
  ~SaveLock() {
#if defined(_WIN32)
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
    if (fd_ >= 0) close(fd_);
#endif
  }
  bool held() const { return held_; }

 private:
#if defined(_WIN32)
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
  bool held_ = false;
};

#if !defined(_WIN32)
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A read that blocks would hang the test instead of failing it.
struct Watchdog {
  Watchdog() { alarm(60); }
  ~Watchdog() { alarm(0); }
};

// The lines a child printed on standard error about failed saves.
std::vector<std::string> SaveFailures(const std::string& err) {
  std::vector<std::string> lines;
  std::stringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("cannot save", 0) == 0) lines.push_back(line);
  return lines;
}
#endif

// [SECTION] Writing and reading

TEST(State, SaveWritesPerUnitUtf8AndLoadReadsItBack) {
  ScratchDir dir;
  VxGame host;
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"", ""},
      {u"PELL_v2.0|1|", "PELL_v2.0|1|"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(host.SaveState(String(c.text)), 0);
    EXPECT_EQ(dir.Read(".quibexstate"), c.bytes);
    EXPECT_EQ(host.LoadState().Units(), c.text);
  }
  EXPECT_EQ(Temporaries(dir), std::vector<std::string>());
}

TEST(State, MissingOrHandEditedStateFiles) {
  ScratchDir dir;
  VxGame host;
  EXPECT_EQ(host.LoadState(), String());
  dir.Write(".quibexstate", "\xE9");
  EXPECT_EQ(host.LoadState().Units(), u"\u00E9");
}

#if !defined(_WIN32)
// The old file's mode survives a save; a new file gets 0644 less the umask.
TEST(State, SaveKeepsTheModeOrFollowsTheUmask) {
  ScratchDir dir;
  VxGame host;
  const mode_t umaskBefore = umask(022);
  struct Case {
    mode_t umask, existing, expected;  // existing 0: no file before the save
  } cases[] = {
      {022, 0, 0644}, {077, 0, 0600}, {027, 0, 0640}, {022, 0600, 0600}, {077, 0664, 0664}, {022, 0400, 0400},
  };
  for (const Case& c : cases) {
    fs::remove(dir.File(".quibexstate"));
    if (c.existing) {
      dir.Write(".quibexstate", "old");
      ASSERT_EQ(chmod(dir.File(".quibexstate").c_str(), c.existing), 0);
    }
    umask(c.umask);
    ASSERT_EQ(host.SaveState("PELL_v2.0|new"), 0);
    EXPECT_EQ(ModeOf(dir.File(".quibexstate")) & 07777, c.expected) << std::oct << c.umask << " " << c.existing;
    EXPECT_EQ(dir.Read(".quibexstate"), "PELL_v2.0|new");
  }
  umask(umaskBefore);
}

// [SECTION] Links and special files

// A player's state file kept elsewhere through a link: the file the link
// leads to is replaced, in its own folder, and the link stays a link.
TEST(State, ASymlinkedStateFileIsSavedThrough) {
  ScratchDir dir;
  VxGame host;
  const mode_t umaskBefore = umask(022);
  ASSERT_TRUE(fs::create_directory(dir.File("synced")));
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, where it leads
    const char* target;
    bool exists;
  } cases[] = {
      {"relative", {{".quibexstate", "synced/kept"}}, "synced/kept", true},
      {"absolute", {{".quibexstate", dir.File("synced/kept")}}, "synced/kept", true},
      {"a chain", {{".quibexstate", "hop"}, {"hop", "synced/kept"}}, "synced/kept", true},
      {"leading to nothing yet", {{".quibexstate", "synced/new"}}, "synced/new", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir.File(c.target));
    if (c.exists) {
      dir.Write(c.target, "old");
      ASSERT_EQ(chmod(dir.File(c.target).c_str(), 0600), 0);
    }
    for (const auto& [name, to] : c.links) {
      fs::remove(dir.File(name));
      fs::create_symlink(to, dir.File(name));
    }
    ASSERT_EQ(host.SaveState("PELL_v2.0|through"), 0);
    for (const auto& [name, to] : c.links) {
      EXPECT_TRUE(S_ISLNK(ModeOf(dir.File(name)))) << name;
      EXPECT_EQ(fs::read_symlink(dir.File(name)).string(), to);
    }
    EXPECT_EQ(dir.Read(c.target), "PELL_v2.0|through");
    EXPECT_EQ(ModeOf(dir.File(c.target)) & 0777, c.exists ? 0600u : 0644u);
    EXPECT_EQ(host.LoadState(), String("PELL_v2.0|through"));
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>());
    EXPECT_EQ(Temporaries(dir, "synced"), std::vector<std::string>());
  }
  umask(umaskBefore);
}

// Whatever a link at the old fixed temporary name leads to is left alone,
// by saves and by the sweep at start.
TEST(State, ALinkAtTheTemporaryNameLeavesItsVictimUntouched) {
  ScratchDir dir;
  VxGame host;
  dir.Write("victim", "precious");
  ASSERT_EQ(chmod(dir.File("victim").c_str(), 0600), 0);
  fs::create_symlink(dir.File("victim"), dir.File(".quibexstate.tmp"));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(host.SaveState(String::FromInt(i)), 0);
    EXPECT_EQ(host.LoadState(), String::FromInt(i));
  }
  EXPECT_EQ(dir.Read("victim"), "precious");
  EXPECT_EQ(ModeOf(dir.File("victim")) & 0777, 0600u);
  EXPECT_TRUE(S_ISREG(ModeOf(dir.File(".quibexstate"))));
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File(".quibexstate.tmp")))) << "the link is not the game's to remove";
}

// A FIFO, a device or a folder as the state file: a load reads nothing
// without blocking, and a save leaves it as it is and fails.
TEST(State, SpecialFilesAreNeitherReadNorReplaced) {
  Watchdog watchdog;
  ScratchDir dir;
  VxGame host;
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<bool(mode_t)> stillThere;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(dir.File(".quibexstate").c_str(), 0644), 0); },
       [](mode_t m) { return S_ISFIFO(m); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", dir.File(".quibexstate")); },
       [](mode_t m) { return S_ISLNK(m); }},
      {"a folder", [&] { fs::create_directory(dir.File(".quibexstate")); }, [](mode_t m) { return S_ISDIR(m); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.File(".quibexstate"));
    c.make();
    EXPECT_EQ(host.LoadState(), String());
    EXPECT_EQ(host.SaveState("PELL_v2.0|new"), -1);
    EXPECT_TRUE(c.stillThere(ModeOf(dir.File(".quibexstate"))));
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>());
  }
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/zero")));
}

#else
// A folder under the state file's name is neither read nor replaced.
TEST(State, AFolderAsTheStateFileIsNeitherReadNorReplaced) {
  ScratchDir dir;
  VxGame host;
  fs::create_directory(dir.File(".quibexstate"));
  EXPECT_EQ(host.LoadState(), String());
  EXPECT_EQ(host.SaveState("PELL_v2.0|new"), -1);
  EXPECT_TRUE(fs::is_directory(dir.File(".quibexstate")));
  EXPECT_EQ(Temporaries(dir), std::vector<std::string>());
}
#endif

// The real record is about 22 KB: past 1 MiB a state file reads as a
// damaged record, whose defaults the game then uses.
TEST(State, LoadReadsUpToTheSizeLimitAndALargerFileAsDamaged) {
  ScratchDir dir;
  VxGame host;
  dir.Write(".quibexstate", std::string(kVxMaxStateFileBytes, 'x'));
  EXPECT_EQ(host.LoadState().Length(), kVxMaxStateFileBytes);
  dir.Write(".quibexstate", std::string(kVxMaxStateFileBytes + 1, 'x'));
  EXPECT_EQ(host.LoadState(), String());
  // 1 GiB without the disk space: only its size is ever looked at.
  fs::resize_file(dir.File(".quibexstate"), 1ll << 30);
#if !defined(_WIN32)
  ResetPeakMemory();
  const long before = PeakMemoryKiB();
#endif
  EXPECT_EQ(host.LoadState(), String());
#if !defined(_WIN32)
  EXPECT_LT(PeakMemoryKiB() - before, 16 * 1024) << "KiB more at the peak";
#endif
}

// [SECTION] Failures

#if !defined(_WIN32)
// Real filesystems that refuse the save: -1 where no temporary can be made,
// -2 where it is made but cannot be written. The old file stays, no
// temporary is left, and once the obstacle goes the next save lands.
TEST(State, ASaveThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    TestMount::Kind kind;
    int result;
  } cases[] = {
      {"the folder bound read-only over itself", TestMount::kReadOnly, -1},
      {"a small tmpfs filled to its last block", TestMount::kTmpfs, -2},
  };
  const std::string old = "PELL_v2.0|old";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ASSERT_TRUE(fs::create_directory(dir.File("f")));
    if (c.kind == TestMount::kReadOnly) dir.Write("f/.quibexstate", old);
    TestMount mount(dir.File("f"), c.kind);
    if (mount.notAllowed()) GTEST_SKIP() << "this machine allows no mount namespace here: " << mount.refused();
    ASSERT_EQ(mount.refused(), "");
    if (c.kind == TestMount::kTmpfs) {
      dir.Write("f/.quibexstate", old);
      ASSERT_TRUE(mount.Fill());
    }
    fs::current_path(dir.File("f"));
    VxGame host;
    EXPECT_EQ(host.SaveState(String(std::u16string(30000, u'x'))), c.result);
    EXPECT_EQ(dir.Read("f/.quibexstate"), old);
    EXPECT_EQ(host.LoadState(), String(old.c_str()));
    EXPECT_EQ(Temporaries(dir, "f"), std::vector<std::string>());
    if (c.kind == TestMount::kReadOnly)
      ASSERT_TRUE(mount.SetWritable(true));
    else
      mount.Free();
    EXPECT_EQ(host.SaveState("PELL_v2.0|new"), 0);
    EXPECT_EQ(dir.Read("f/.quibexstate"), "PELL_v2.0|new");
  }
}

// Each failing save says why, once, on standard error; the process goes on.
TEST(State, AFailedSaveSaysWhyOnStandardErrorOncePerSave) {
  ScratchDir dir;
  ASSERT_TRUE(fs::create_directory(dir.File("ro")));
  TestMount mount(dir.File("ro"), TestMount::kReadOnly);
  if (mount.notAllowed()) GTEST_SKIP() << "this machine allows no mount namespace here: " << mount.refused();
  ASSERT_EQ(mount.refused(), "");
  ChildOptions o;
  o.cwd = dir.File("ro");
  const ChildResult r = RunChild({BuiltProgram("save_probe"), "save", "3", "1"}, o);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "saved 3\n");
  const std::string line = "cannot save .quibexstate: Read-only file system";
  EXPECT_EQ(SaveFailures(r.err), std::vector<std::string>(3, line)) << r.err;
}

#endif

// Another process holding the folder's lock for ever (stopped mid-save,
// say) costs a save, not the game: it fails after a bounded wait.
TEST(State, ASaveWaitsForTheFoldersLockButNotForEver) {
  ScratchDir dir;
  VxGame host;
  ASSERT_EQ(host.SaveState("PELL_v2.0|old"), 0);
  {
    const SaveLock held(dir);
    ASSERT_TRUE(held.held());
    EXPECT_EQ(host.SaveState("PELL_v2.0|new"), -1);
    EXPECT_EQ(dir.Read(".quibexstate"), "PELL_v2.0|old");
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>());
  }
  EXPECT_EQ(host.SaveState("PELL_v2.0|new"), 0);
  EXPECT_EQ(dir.Read(".quibexstate"), "PELL_v2.0|new");
}

// [SECTION] Other processes

#if !defined(_WIN32)
// Two processes save the real record in a loop in one folder while this
// one reads the file and now and then stops one of them for a moment,
// mid-save or not. Every read is a whole valid record; no save fails.
TEST(State, TwoProcessesSavingAtOnceAlwaysLeaveOneWholeRecord) {
  ScratchDir dir;
  const int kSaves = 1000;
  ChildOptions o;
  o.cwd = dir.path();
  o.timeout = 110;
  ChildProcess a({BuiltProgram("save_probe"), "save", std::to_string(kSaves), "1"}, o);
  ChildProcess b({BuiltProgram("save_probe"), "save", std::to_string(kSaves), "2"}, o);
  std::mt19937 random(7);
  int reads = 0, stops = 0;
  bool seen[3] = {false, false, false};
  for (bool running = true; running;) {
    // One more read after both have ended, of the file as they left it.
    running = a.Running() || b.Running();
    const std::string text = dir.Read(".quibexstate");
    if (!text.empty() || reads > 0) {
      const StateRecord record = ReadRecord(text);
      ASSERT_EQ(record.problem, "") << "read " << reads << ": " << text.size() << " bytes";
      const int mark = record.Score(0);
      ASSERT_TRUE(mark == 1 || mark == 2) << mark;
      seen[mark] = true;
      ++reads;
    }
    if (running && random() % 8 == 0) {
      ChildProcess& which = random() % 2 ? a : b;
      if (which.Running() && kill(which.pid(), SIGSTOP) == 0) {
        ++stops;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(which.pid(), SIGCONT);
      }
    }
  }
  const ChildResult ra = a.Finish(), rb = b.Finish();
  ASSERT_TRUE(ra.exited && rb.exited) << ra.signal << " " << rb.signal;
  EXPECT_EQ(ra.out, "saved " + std::to_string(kSaves) + "\n");
  EXPECT_EQ(rb.out, "saved " + std::to_string(kSaves) + "\n");
  EXPECT_EQ(SaveFailures(ra.err + rb.err), std::vector<std::string>()) << "saves that failed";
  EXPECT_TRUE(seen[1] && seen[2]) << "both processes' records were seen";
  const StateRecord last = ReadRecord(dir.Read(".quibexstate"));
  ASSERT_EQ(last.problem, "");
  EXPECT_EQ(last.Setting(5), kSaves) << "the last save of whichever finished last";
  EXPECT_EQ(Temporaries(dir), std::vector<std::string>());
  std::printf("%d reads, %d stops\n", reads, stops);
}

// Saves killed at random moments, many of them mid-write or mid-sync: the
// file is a whole record after every kill, and the next start (each probe
// loads first, as the game does) sweeps up what they left.
TEST(State, SavesKilledAtAnyMomentLeaveAWholeRecordAndTheNextStartSweepsUp) {
  ScratchDir dir;
  ChildOptions o;
  o.cwd = dir.path();
  ASSERT_EQ(RunChild({BuiltProgram("save_probe"), "save", "1", "1"}, o).status, 0);
  std::mt19937 random(3);
  size_t leftBehind = 0;
  for (int kill_ = 0; kill_ < 25; ++kill_) {
    ChildProcess saver({BuiltProgram("save_probe"), "save", "1000000", "1"}, o);
    // Once it is saving (its first save counts one play), at a random moment.
    for (int i = 0; i < 2000 && saver.Running() && ReadRecord(dir.Read(".quibexstate")).Setting(5) < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    kill(saver.pid(), SIGKILL);
    const ChildResult r = saver.Finish();
    ASSERT_EQ(r.signal, SIGKILL) << r.err;
    ASSERT_EQ(ReadRecord(dir.Read(".quibexstate")).problem, "") << "after kill " << kill_;
    leftBehind += Temporaries(dir).size();
  }
  const ChildResult load = RunChild({BuiltProgram("save_probe"), "load"}, o);
  ASSERT_EQ(load.status, 0) << load.err;
  EXPECT_EQ(Temporaries(dir), std::vector<std::string>());
  EXPECT_EQ(ReadRecord(dir.Read(".quibexstate")).problem, "");
  std::printf("%zu temporaries left by 25 kills\n", leftBehind);
}

#endif

// Only regular files of the temporaries' own names go, never a link, and
// nothing while a save in progress holds the folder's lock.
TEST(State, StartSweepsOnlyTheTemporariesOfKilledSaves) {
  ScratchDir dir;
  VxGame host;
  dir.Write("victim", "precious");
  const std::vector<std::string> stale = {".quibexstate.tmp", ".quibexstate.tmp.Ab3dE6gH"};
  const std::vector<std::string> others = {".quibexstate.tmp.short", ".quibexstate.tmp.Ab3dE6gHi",
                                           ".quibexstate.tmp.Ab3dE6g-", "other.tmp.Ab3dE6gH"};
  for (const std::string& name : stale) dir.Write(name, "half a record");
  for (const std::string& name : others) dir.Write(name, "someone else's");
#if !defined(_WIN32)
  fs::create_symlink(dir.File("victim"), dir.File(".quibexstate.tmp.Zz9Zz9Zz"));
#endif
  fs::create_directory(dir.File(".quibexstate.tmp.Dir00000"));
  std::vector<std::string> all;
  {
    const SaveLock held(dir);
    ASSERT_TRUE(held.held());
    all = dir.Names();
    host.LoadState();
    EXPECT_EQ(dir.Names(), all) << "a save in progress keeps its temporary";
  }

  host.LoadState();
  std::vector<std::string> kept;
  for (const std::string& name : all)
    if (std::find(stale.begin(), stale.end(), name) == stale.end()) kept.push_back(name);
  EXPECT_EQ(dir.Names(), kept);
  EXPECT_EQ(dir.Read("victim"), "precious");
}

}  // namespace
