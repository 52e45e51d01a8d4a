// Whole sessions of the built game played through X input events: a run
// from the loading screen to the menu and out, read back by a second start,
// and the same under the faults a player's machine can have.
#include <sys/stat.h>

#include <random>

#include "support/mounts.h"
#include "support/real_game.h"

namespace {

// Loading, menu, run, pause; back at the menu with the run recorded; out by
// F4. Then a second start in the same folder plays again, the first run's
// score is still in the table one place down, the play count has carried
// on, and this time the menu's own "Quit" ends it.
TEST_F(RealGameTest, PlaysARunAndTheNextStartReadsItBack) {
  int firstScore = 0;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    Launch();
    if (HasFatalFailure()) return;
    X11Image loading, menu, run, paused;
    if (start == 1) {
      ASSERT_TRUE(WaitForLoading(&loading)) << "no loading screen";
    }
    ASSERT_TRUE(WaitForMenu(&menu)) << "no menu";
    ASSERT_TRUE(WaitForStill(&menu)) << "the menu never stopped moving";
    StartNormalRun();
    ASSERT_TRUE(WaitForChange(menu, &run, 0.3)) << "no run on screen";
    Play();
    ASSERT_TRUE(x->Capture(window, &run));
    Tap(XK_Escape);
    // The pause column slides in over 16 updates.
    ASSERT_TRUE(WaitForFrames(20)) << "the game stopped drawing when paused";
    ASSERT_TRUE(x->Capture(window, &paused));
    if (start == 1) {
      EXPECT_GT(Difference(loading, menu), 0.3);
      EXPECT_GT(Difference(loading, run), 0.3);
    }
    EXPECT_GT(Difference(menu, run), 0.3);
    EXPECT_GT(Difference(run, paused), 0.02) << "the pause overlay shows";

    Tap(XK_Up);  // resume row to quit row
    Tap(XK_Return);
    // The banner plays out before the run is recorded and the menu returns.
    ASSERT_TRUE(WaitForPlayCount(start, 30)) << "the run was not recorded";
    if (start == 1) {
      EndByF4AtTheMenu();
    } else {
      ASSERT_TRUE(WaitForMenu(&menu)) << "back in the menu after the run";
      const ChildResult r = QuitFromTheDifficultyList();
      ASSERT_TRUE(r.exited) << "Quit did not end it";
      EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
    if (HasFatalFailure()) return;

    const StateRecord record = State();
    ASSERT_EQ(record.problem, "");
    EXPECT_EQ(record.Setting(SET_PLAYS), start) << "play count, carried on from the last start";
    EXPECT_EQ(record.Setting(SET_GAME), 507);
    EXPECT_EQ(record.Setting(SET_LOADED), 1) << "loading screen's mark";
    // Normal owns scores 40-59: best five, then the recent five.
    const int newest = record.Score(45);
    EXPECT_GE(newest, 0);
    EXPECT_GE(record.Score(40), newest) << "the best is at least the newest";
    if (start == 1) firstScore = newest;
    if (start == 2) {
      EXPECT_EQ(record.Score(46), firstScore) << "the first run, one place down";
    }
    for (int m : {25, 26, 65, 66}) EXPECT_EQ(record.Score(m), 0) << "Easy and Hard were not played";
  }
}

// [SECTION] Faults

// No data folder beside the program: nothing loads, yet the screens'
// backdrops are drawn, and F4 ends it.
TEST_F(RealGameTest, RunsWithoutADataFolder) {
  Launch(InstallCopy(false));
  if (HasFatalFailure()) return;
  X11Image loading, menu;
  ASSERT_TRUE(WaitForLoading(&loading)) << "the loading backdrop";
  ASSERT_TRUE(WaitForMenu(&menu)) << "the menu backdrop";
  const ChildResult r = PressToEnd(XK_F4);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// OpenAL finds no device: the game plays silently, records the run and
// quits from its own menu.
TEST_F(RealGameTest, PlaysWithoutAnAudioDevice) {
  ChildOptions options;
  options.set = {"ALSOFT_DRIVERS=no-such-driver"};
  LaunchToTheMenu(options);
  if (HasFatalFailure()) return;
  PlayARun();
  X11Image menu;
  ASSERT_TRUE(WaitForPlayCount(1, 30));
  ASSERT_TRUE(WaitForMenu(&menu));
  const ChildResult r = QuitFromTheDifficultyList();
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// Minimised and restored through a window manager in the middle of a run.
// After a restore twm leaves the keyboard following the pointer rather than
// on the window (GLFW's window sets no input hint), and the game stays
// suspended while it is not the focus, so the test gives it the focus.
TEST_F(RealGameTest, SurvivesBeingMinimisedAndRestored) {
  // twm's default font, "variable", comes with a font package the machine
  // need not have; "fixed" is built into every X server.
  scratch.Write("twmrc",
                "RandomPlacement\nUsePPosition \"on\"\nNoTitle\nIconifyByUnmapping\n"
                "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\n"
                "IconManagerFont \"fixed\"\n");
  WindowManager twm(scratch.File("twmrc"));
  ASSERT_TRUE(twm.ok()) << "twm did not start on the test's X server (Debian package twm)";
  LaunchToTheMenu();
  if (HasFatalFailure()) return;
  X11Image menu, run;
  ASSERT_TRUE(x->Capture(window, &menu));
  StartNormalRun();
  ASSERT_TRUE(WaitForChange(menu, &run, 0.3)) << "no run on screen";
  const auto waitForState = [&](int wanted) {
    WaitFor([&] { return x->WmState(window) == wanted; }, 10, 50);
    return x->WmState(window);
  };
  x->Iconify(window);
  ASSERT_EQ(waitForState(3), 3) << "iconic while minimised";
  // Minimised for as long as it takes the game to see it and stop.
  ASSERT_TRUE(WaitForIdle(30)) << "the game went on working while minimised";
  x->Restore(window);
  ASSERT_EQ(waitForState(1), 1) << "normal once restored";
  X11Image back;
  ASSERT_TRUE(WaitForScreen([](const X11Image&) { return true; }, &back, 10)) << "the window came back";
  x->Focus(window);
  ASSERT_TRUE(WaitForFrames(kSeen)) << "the game did not go on once it had the focus";
  Play();
  QuitTheRun();
  ASSERT_TRUE(WaitForPlayCount(1, 30)) << "the run went on and was recorded";
  EndByF4AtTheMenu();
}

// [SECTION] Saves that cannot be written

const char kOldRecord[] = "an older record, kept as it is";

// The game's folder bound read-only over itself: no temporary can be made.
// Writable again, the next run's save carries both runs.
TEST_F(RealGameTest, ASaveInAReadOnlyFolderLeavesTheOldFileAndKeepsTheRun) {
  folder = "readonly";
  ASSERT_EQ(mkdir(scratch.File(folder).c_str(), 0755), 0);
  scratch.Write(InFolder(".quibexstate"), kOldRecord);
  TestMount fs(scratch.File(folder), TestMount::kReadOnly);
  if (fs.notAllowed()) GTEST_SKIP() << "this machine allows no mount namespace here: " << fs.refused();
  ASSERT_EQ(fs.refused(), "");
  FailASaveThenSaveAgain(kOldRecord, "Read-only file system", [&] { ASSERT_TRUE(fs.SetWritable(true)); });
}

// A real filesystem that fills up: a small tmpfs filled to the last block
// before the game starts in it. The temporary is made, its writing fails.
TEST_F(RealGameTest, ASaveOnAFullFilesystemLeavesTheOldFileAndKeepsTheRun) {
  folder = "small";
  ASSERT_EQ(mkdir(scratch.File(folder).c_str(), 0755), 0);
  TestMount fs(scratch.File(folder), TestMount::kTmpfs);
  if (fs.notAllowed()) GTEST_SKIP() << "this machine allows no mount namespace here: " << fs.refused();
  ASSERT_EQ(fs.refused(), "");
  scratch.Write(InFolder(".quibexstate"), kOldRecord);
  ASSERT_TRUE(fs.Fill()) << "the filesystem did not fill";
  FailASaveThenSaveAgain(kOldRecord, "No space left on device", [&] { fs.Free(); });
}

// Random bytes where the record should be: the game starts on defaults and
// writes a sound record over it after the run.
TEST_F(RealGameTest, StartsOverAStateFileOfRandomBytes) {
  std::mt19937 random(11);
  std::string junk(20000, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  scratch.Write(".quibexstate", junk);
  LaunchToTheMenu();
  if (HasFatalFailure()) return;
  PlayARun();
  ASSERT_TRUE(WaitForPlayCount(1, 30));
  EndByF4AtTheMenu();
  if (HasFatalFailure()) return;
  const StateRecord record = State();
  EXPECT_EQ(record.problem, "");
  EXPECT_EQ(record.Setting(SET_MUSIC), 7) << "default music volume";
}

}  // namespace
