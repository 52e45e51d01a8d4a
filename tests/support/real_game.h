// The built game binary on an X server of its own, driven only through X
// input events and watched through its window's pixels, the frames it
// draws and the state file it leaves; shared by the end-to-end tests and
// the shell's.
//
// Nothing here waits a fixed time. The game reads its input once a pass,
// before that pass's updates, and draws once a pass after them, so frames
// are its clock: a key held while the game draws kSeen frames has been seen
// by an update, and so has its release. Every other step waits for what it
// stands for (pixels, the state file, the process ending) within a deadline
// that also stays inside the test's own time, so a test on a slow machine
// takes longer instead of failing, and one that fails says where.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child.h"
#include "toolkit/globals.h"
#include "support/scratch.h"
#include "support/state_record.h"
#include "support/x11.h"
#include "support/xtest.h"

// CTest's timeout for the test program, from the build.
#ifndef KITEMOTH_TEST_TIMEOUT
#define KITEMOTH_TEST_TIMEOUT 120
#endif

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Rgb {
  int r, g, b;
};
inline bool Near(const unsigned char* p, const Rgb& c, int tolerance = 6) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}
const Rgb kLoadingBackdrop = {180, 160, 120};
// The menu's left edge: the backdrop under the closed triangle on the main
// list, bare green once they have parted for the difficulty list.
const Rgb kMenuBackdrop = {95, 110, 20};
const Rgb kMenuGreen = {80, 140, 80};

// Share of pixels that differ by more than a little between two shots.
inline double Difference(const X11Image& a, const X11Image& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
  size_t differ = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    if (!Near(&a.rgb[i], {b.rgb[i], b.rgb[i + 1], b.rgb[i + 2]}, 8)) ++differ;
  return static_cast<double>(differ) / static_cast<double>(a.rgb.size() / 3);
}

// Share of pixels within `tolerance` of a colour.
inline double ShareNear(const X11Image& s, const Rgb& c, int tolerance = 8) {
  if (s.rgb.empty()) return 0;
  size_t n = 0;
  for (size_t i = 0; i < s.rgb.size(); i += 3) n += Near(&s.rgb[i], c, tolerance);
  return static_cast<double>(n) / static_cast<double>(s.rgb.size() / 3);
}

// Seconds of CPU a process has used so far (user and system), from /proc.
inline double CpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string f;
  long long ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i)
    if (i == 14 || i == 15) ticks += std::atoll(f.c_str());
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The lines of a game's standard error that tell of a failed save.
inline std::vector<std::string> SaveFailures(const std::string& err) {
  std::vector<std::string> lines;
  std::stringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("cannot save", 0) == 0) lines.push_back(line);
  return lines;
}

// [SECTION] Fixture

class RealGameTest : public ::testing::Test {
 protected:
  using Clock = std::chrono::steady_clock;
  // Frames drawn after an input change before an update is sure to have
  // seen it: the first may have been asked for before the change, the
  // second comes from a pass that read it; one more for good measure.
  static constexpr int kSeen = 3;
  // What is left of CTest's timeout once the test's own time has run out:
  // enough to print why and close the game.
  static constexpr double kMarginSeconds = 15;

  void SetUp() override {
    server = std::make_unique<PrivateXServer>(screenWidth, screenHeight);
    ASSERT_TRUE(server->ok()) << "could not start Xvfb";
  }
  // A test that stopped half-way leaves the game running: it is asked to
  // close rather than waited out. One that had ended by itself says how.
  void TearDown() override {
    if (game) {
      const bool gone = !game->Running();
      if (!gone && x) x->RequestClose(window);
      const ChildResult r = game->Finish(10);
      if (gone)
        ADD_FAILURE() << "the game had ended: " << (r.exited ? "status " + std::to_string(r.status)
                                                             : "signal " + std::to_string(r.signal))
                      << "\n" << r.out << r.err;
    }
    Forget();
    server.reset();
  }

  // Starts the game in the scratch folder and puts the pointer over its
  // window's right edge, where no button lies, so typed keys reach it.
  void Launch(const std::string& program = BuiltProgram("kitemoth"), const ChildOptions& extra = {}) {
    LaunchCommand({program}, extra);
  }
  // The same with a command line: a program and its arguments, or a
  // launcher that starts it. The options' working folder, when they name
  // one, stands instead of the game's folder.
  void LaunchCommand(const std::vector<std::string>& argv, const ChildOptions& extra = {}) {
    ChildOptions options = extra;
    if (options.cwd.empty()) options.cwd = folder.empty() ? scratch.path() : scratch.File(folder);
    options.timeout = SecondsLeft();
    game = std::make_unique<ChildProcess>(argv, options);
    x = std::make_unique<X11Session>();
    ASSERT_TRUE(x->ok()) << "no connection to the test's X server " << server->display();
    ASSERT_TRUE(x->FindWindow("Kitemoth", &window, std::min(60.0, SecondsLeft()))) << "no window";
    ASSERT_TRUE(x->WatchFrames(window)) << "the test's X server has no DAMAGE extension";
    keys = std::make_unique<XTestInput>();
    ASSERT_TRUE(keys->ok()) << "no XTEST extension on the test's X server";
    keys->MoveTo(window.x + window.width - 8, window.y + window.height / 2);
  }
  // Launched and waited for until the menu has come in and stands still.
  void LaunchToTheMenu(const ChildOptions& extra = {}, const std::string& program = BuiltProgram("kitemoth")) {
    Launch(program, extra);
    if (HasFatalFailure()) return;
    X11Image menu;
    ASSERT_TRUE(WaitForMenu(&menu)) << "no menu";
    ASSERT_TRUE(WaitForStill(&menu)) << "the menu never stopped moving";
  }
  // Waits for the game to end, killing it after `seconds`; its X
  // connections go with it, for the next start's.
  // A game already collected (by PressToEnd) gives what it gave then.
  ChildResult Finish(double seconds = 30) {
    if (game) ended = game->Finish(std::min(seconds, std::max(SecondsLeft(), 1.0)));
    Forget();
    return ended;
  }
  void Forget() {
    game.reset();
    keys.reset();
    x.reset();
  }

  // [SECTION] Waiting for evidence

  double SecondsLeft() const {
    return std::chrono::duration<double>(testEnd - Clock::now()).count();
  }
  // Polls `done` until it holds or `seconds` pass, cut short by the test's
  // own end, or by the game's: nothing it shows or writes changes after
  // that. A test that has already failed fatally waits for nothing, so it
  // ends at once with its first reason.
  bool WaitFor(const std::function<bool()>& done, double seconds, int pollMs = 20) {
    if (HasFatalFailure()) return false;
    const auto end = std::min(Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000)), testEnd);
    for (;;) {
      const bool gone = game && !game->Running();
      if (done()) return true;
      if (gone || Clock::now() >= end) break;
      SleepMs(pollMs);
    }
    if (Clock::now() >= testEnd && !outOfTime) {
      outOfTime = true;
      ADD_FAILURE() << "the test's own " << kTestSeconds << " s ran out (CTest allows " << KITEMOTH_TEST_TIMEOUT
                    << ")";
    }
    return false;
  }

  bool WaitForScreen(const std::function<bool(const X11Image&)>& wanted, X11Image* shot, double seconds) {
    return WaitFor(
        [&] { return x->Capture(window, shot) && shot->width > 8 && shot->height > 12 && wanted(*shot); }, seconds);
  }
  static const unsigned char* Corner(const X11Image& s) { return s.At(4, s.height - 10); }
  bool WaitForLoading(X11Image* shot, double seconds = 30) {
    return WaitForScreen([](const X11Image& s) { return Near(Corner(s), kLoadingBackdrop); }, shot, seconds);
  }
  bool WaitForMenu(X11Image* shot, double seconds = 60) {
    return WaitForScreen(
        [](const X11Image& s) { return Near(Corner(s), kMenuBackdrop) || Near(Corner(s), kMenuGreen); }, shot,
        seconds);
  }
  // A screen that has stopped matching `before` by at least this share.
  bool WaitForChange(const X11Image& before, X11Image* shot, double share = 0.2, double seconds = 30) {
    return WaitForScreen([&](const X11Image& s) { return Difference(s, before) > share; }, shot, seconds);
  }
  // `n` more frames drawn: as many passes, each with at least one update.
  // Counted from now, or from a count taken before something was done that
  // draws only a frame or two (while suspended, say), which could come
  // before the count if it were taken after.
  bool WaitForFrames(int n, double seconds = 30, long from = -1) {
    if (HasFatalFailure()) return false;
    const long target = (from < 0 ? x->Frames() : from) + n;
    return WaitFor([&] { return x->Frames() >= target; }, seconds, 2);
  }
  // Two shots a few frames apart that hardly differ: whatever was sliding
  // or fading in has arrived.
  bool WaitForStill(X11Image* shot, double seconds = 30) {
    X11Image before;
    return WaitFor(
        [&] {
          if (!x->Capture(window, &before) || !WaitForFrames(kSeen) || !x->Capture(window, shot)) return false;
          return Difference(before, *shot) < 0.01;
        },
        seconds);
  }

  // [SECTION] Keys

  // Held until the game has drawn `frames` frames, then released for as
  // many: each is seen by at least one update, whatever the machine's pace.
  // A key that ends the game is seen by its ending, which Finish collects.
  void Tap(unsigned long keysym, int frames = kSeen) {
    if (HasFatalFailure()) return;
    keys->Key(keysym, true);
    bool seen = WaitForFrames(frames);
    keys->Key(keysym, false);
    seen = seen && WaitForFrames(frames);
    if (!seen && !game->Running()) return;
    ASSERT_TRUE(seen) << "the game drew nothing while " << KeyName(keysym) << " was tapped";
  }
  // A key that ends the game: held until the process has ended.
  ChildResult PressToEnd(unsigned long keysym, double seconds = 30) {
    keys->Key(keysym, true);
    ended = game->Finish(std::min(seconds, std::max(SecondsLeft(), 1.0)));
    keys->Key(keysym, false);  // the server would keep it down for the next start
    Forget();
    return ended;
  }

  // A few seconds of play: walking both ways and jumping twice in the air.
  void Play() {
    keys->Key(XK_Right, true);
    for (int i = 0; i < 3; ++i) {
      Tap(XK_space, 7);
      Tap(XK_space, 7);
    }
    keys->Key(XK_Right, false);
    keys->Key(XK_Left, true);
    for (int i = 0; i < 3; ++i) Tap(XK_space, 12);
    keys->Key(XK_Left, false);
  }
  // From the main list: "Start Game", then "Normal", where the difficulty
  // list's cursor starts.
  void StartNormalRun() {
    Tap(XK_Return);
    Tap(XK_Return);
  }
  // Down the main list to "Quit", which ends the game.
  ChildResult QuitFromTheMainList() {
    for (int i = 0; i < 3; ++i) Tap(XK_Down);
    if (HasFatalFailure()) return {};
    return PressToEnd(XK_Return);
  }
  // Back from the difficulty list to the main list, down to "Quit".
  ChildResult QuitFromTheDifficultyList() {
    Tap(XK_Escape);
    return QuitFromTheMainList();
  }
  // Pause, up from the resume row to the quit row, confirm.
  void QuitTheRun() {
    Tap(XK_Escape);
    Tap(XK_Up);
    Tap(XK_Return);
  }
  // A run started from the main list, played and quit from the pause
  // overlay; the banner plays out and the menu returns on its own.
  void PlayARun() {
    StartNormalRun();
    Play();
    QuitTheRun();
  }
  // Once the menu is back, F4 must end the game with status 0.
  void EndByF4AtTheMenu() {
    X11Image menu;
    ASSERT_TRUE(WaitForMenu(&menu)) << "back at the menu";
    const ChildResult r = PressToEnd(XK_F4);
    ASSERT_TRUE(r.exited) << "F4 did not end it";
    EXPECT_EQ(r.status, 0) << r.out << r.err;
  }

  // A copy of the game in a folder inside the scratch one, with a copy of
  // the data folder beside it or none, for tests that change what it finds
  // there or where it lies. Returns the program's path.
  std::string InstallCopy(bool withData, const std::string& folderName = "bin") {
    const std::string bin = scratch.File(folderName);
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(BuiltProgram("kitemoth"), bin + "/kitemoth",
                               std::filesystem::copy_options::overwrite_existing);
    if (withData)
      std::filesystem::copy(BuiltProgram("data"), bin + "/data", std::filesystem::copy_options::recursive);
    return bin + "/kitemoth";
  }

  // [SECTION] The state file

  std::string InFolder(const std::string& name) const { return folder.empty() ? name : folder + "/" + name; }
  bool HasState() const { return access(scratch.File(InFolder(".quibexstate")).c_str(), F_OK) == 0; }
  StateRecord State() const {
    return ReadRecord(HasState() ? scratch.Read(InFolder(".quibexstate")) : std::string());
  }
  int PlayCount() const { return HasState() ? State().Setting(SET_PLAYS) : 0; }
  bool WaitForPlayCount(int count, double seconds) {
    return WaitFor([&] { return PlayCount() == count; }, seconds, 50);
  }
  // Whether the play count reaches `count` before the game has drawn
  // `frames` more frames (at least as many updates) and `seconds` have
  // passed: the frames for a slow machine, the time for a fast one.
  bool RecordedWithin(int count, int frames, double seconds) {
    if (HasFatalFailure()) return false;
    const long end = x->Frames() + frames;
    const auto after = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    const bool decided = WaitFor(
        [&] { return PlayCount() == count || (x->Frames() >= end && Clock::now() >= after); }, seconds + 120);
    EXPECT_TRUE(decided) << "the game drew fewer than " << frames << " frames";
    return PlayCount() == count;
  }

  // Temporaries of the state file's saves left in the game's folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> left;
    for (const std::string& name : scratch.Names(folder))
      if (name.rfind(".quibexstate.tmp", 0) == 0) left.push_back(name);
    return left;
  }

  // A run whose save cannot be written, then one whose save can once
  // `makeRoom` has taken the obstacle away. The old file must stay byte for
  // byte with no temporary left beside it, the failure must be told once on
  // standard error with its reason, and the second save must carry both
  // runs, the first kept in memory.
  void FailASaveThenSaveAgain(const std::string& old, const std::string& reason,
                              const std::function<void()>& makeRoom) {
    LaunchToTheMenu();
    if (HasFatalFailure()) return;
    PlayARun();
    X11Image menu;
    // The update that brings the menu back tries the save, so once the menu
    // shows it has been tried.
    ASSERT_TRUE(WaitForMenu(&menu, 30)) << "back at the menu after the failed save";
    EXPECT_EQ(scratch.Read(InFolder(".quibexstate")), old);
    EXPECT_EQ(Temporaries(), std::vector<std::string>()) << "a temporary was left";
    makeRoom();
    PlayARun();
    ASSERT_TRUE(WaitForPlayCount(2, 30)) << "both runs counted";
    EndByF4AtTheMenu();
    if (HasFatalFailure()) return;
    EXPECT_EQ(State().problem, "");
    EXPECT_EQ(SaveFailures(ended.err), std::vector<std::string>{"cannot save .quibexstate: " + reason}) << ended.err;
  }

  // Waits until the game has used almost no CPU over half a second: its
  // loop is blocked, as while it is suspended.
  bool WaitForIdle(double seconds) {
    double before = CpuSeconds(game->pid());
    return WaitFor(
        [&] {
          SleepMs(500);
          const double now = CpuSeconds(game->pid());
          const bool idle = now >= 0 && now - before < 0.02;
          before = now;
          return idle;
        },
        seconds, 0);
  }

  static constexpr double kTestSeconds = KITEMOTH_TEST_TIMEOUT - kMarginSeconds;
  const Clock::time_point testEnd =
      Clock::now() + std::chrono::milliseconds(static_cast<long>(kTestSeconds * 1000));
  bool outOfTime = false;

  int screenWidth = 1280, screenHeight = 1024;  // the test's X screen; set before SetUp
  ScratchDir scratch;
  std::string folder;  // the game's working folder inside the scratch one; "" is the scratch folder
  std::unique_ptr<PrivateXServer> server;
  std::unique_ptr<ChildProcess> game;
  ChildResult ended;  // how the last game to end did
  std::unique_ptr<X11Session> x;
  std::unique_ptr<XTestInput> keys;
  X11Window window;
};
