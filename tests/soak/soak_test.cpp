// The whole game in this process, driven through menus, overlays and runs by
// random keys for a long stretch: it must neither end nor report an error,
// and the heap must not grow from one run to the next. `make soak` runs it
// for 200 000 updates (KITEMOTH_SOAK_UPDATES); `make test` for 20 000.
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "shell/game_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Keys a player might press; F4 and F11 are left out (the one ends the
// process, the other only flips the window).
const int kKeys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_Z, KEY_X,  KEY_C,
                     KEY_SPACE, KEY_ENTER, KEY_ESCAPE, KEY_A, KEY_D, KEY_F1, KEY_F2};
const int kConfirm[] = {KEY_Z, KEY_SPACE, KEY_ENTER};
// Options confirm with the second button too.
const int kOptionsConfirm[] = {KEY_Z, KEY_SPACE, KEY_ENTER, KEY_X};

class Soak : public GameTest {
 protected:
  bool held[512] = {};
  void Set(int key, bool down) {
    if (held[key] == down) return;
    held[key] = down;
    Key(key, down);
  }
  // The main list's "Quit" ends the program, so confirm is never held on
  // it, nor while a move down could reach it in the same update.
  static bool OnMainList() {
    return vx_pell_PELL_GameMode == MODE_MENU && vx_pell_PELL_OptCred == OVERLAY_NONE &&
           vx_pell_PELL_MenuPos[POS_PAGE] == 1;
  }
  void KeepOffQuit() {
    if (!OnMainList()) return;
    const int row = vx_pell_PELL_MenuPos[POS_MAIN_CURSOR];
    if (row >= 2 && held[KEY_DOWN])
      for (int k : kConfirm) Set(k, false);
    if (row == 3)
      for (int k : kConfirm) Set(k, false);
  }
  // In options, confirm (either button) on "Fullscreen" re-creates the
  // window, after which the new context holds only the textures drawn
  // since: heap figures on either side of it do not compare, so it is left
  // out as F11 is. Options are also left by C, Escape or confirm on "Back",
  // which random keys would do within a few updates: while a tour plays
  // there, those stay up.
  void KeepInOptions(long i) {
    if (vx_pell_PELL_OptCred != OVERLAY_OPTIONS) return;
    const int row = vx_pell_PELL_MenuPos[POS_OPT_ROW];
    const bool stayInOptions = PlayingInOverlay(i);
    if (row == 1 || (stayInOptions && row == 0))
      for (int k : kOptionsConfirm) Set(k, false);
    if (stayInOptions) {
      Set(KEY_C, false);
      Set(KEY_ESCAPE, false);
    }
  }

  // Random keys hardly ever take the menu's cursor to options or credits
  // (the difficulty list starts a run first), nor leave name entry soon
  // (any held key keeps its lock), and nothing in the game opens name
  // entry. So every 2500 updates or so the driver tours one of them: it
  // steers there (back from the difficulty list if need be; name entry is
  // opened the way its tests open it), lets random keys play in it for a
  // while, leaves with Escape and starts the next run (runs are what most
  // of the soak should be). Returns true while it steers.
  enum { kOptionsRow = 1, kCreditsRow = 2, kNameEntry = 4 };
  int target = -1;
  long tours = 0, tourStart = 0, lastTour = 0, arrived = -1;
  static bool OnMenu() { return vx_pell_PELL_GameMode == MODE_MENU && vx_pell_PELL_OptCred == OVERLAY_NONE; }
  // The tour's stretch of random play inside the overlay it reached.
  bool PlayingInOverlay(long i) const {
    return target >= 0 && arrived >= 0 && vx_pell_PELL_OptCred != OVERLAY_NONE && i - arrived < 400;
  }
  // A press every other update, everything released between.
  void PressNow(long i, int key) {
    if (i % 2 == 1)
      for (int k = 0; k < 512; ++k) Set(k, false);
    else
      Set(key, true);
  }
  bool Tour(long i, std::mt19937& random) {
    if (target < 0) {
      if (i - lastTour < 2500 || !OnMenu()) return false;
      static const int kTargets[] = {kOptionsRow, kCreditsRow, kNameEntry};
      target = kTargets[tours++ % 3];
      tourStart = i;
      arrived = -1;
    }
    const bool inOverlay = vx_pell_PELL_OptCred != OVERLAY_NONE;
    if (arrived < 0 && inOverlay) arrived = i;
    const bool left = arrived >= 0 && !inOverlay;
    if (vx_pell_PELL_GameMode != MODE_MENU || i - tourStart > 2000) {  // a run began: done
      target = -1;
      lastTour = i;
      return false;
    }
    if (inOverlay) {
      if (PlayingInOverlay(i)) return false;
      PressNow(i, KEY_ESCAPE);
    } else if (left) {  // "Start Game", then the difficulty list's first row
      PressNow(i, OnMainList() && vx_pell_PELL_MenuPos[POS_MAIN_CURSOR] > 0 ? KEY_UP : KEY_ENTER);
    } else if (!OnMainList()) {
      PressNow(i, KEY_ESCAPE);
    } else if (target == kNameEntry) {
      vx_pell_PELL_MenuPos[POS_NAME_CURSOR] = static_cast<int>(random() % 13);
      Open(3);
    } else {
      const int row = vx_pell_PELL_MenuPos[POS_MAIN_CURSOR];
      PressNow(i, row < target ? KEY_DOWN : row > target ? KEY_UP : KEY_ENTER);
    }
    return true;
  }
};

TEST_F(Soak, RandomPlayThroughMenusAndRuns) {
  const char* asked = std::getenv("KITEMOTH_SOAK_UPDATES");
  const long updates = asked ? std::atol(asked) : 20000;
  Start();
  FinishLoading();
  std::mt19937 random(507);
  // The heap is compared run by run at its lowest point during the run,
  // sampled every 50 updates: the renderer's working memory (Mesa's scene
  // bins and compiled shader variants) comes and goes by megabytes from
  // frame to frame, but settles back to the same floor in every run.
  std::vector<size_t> runFloors;
  size_t floor = SIZE_MAX;
  int recorded = vx_pell_PELL_Set[SET_PLAYS];
  long paused = 0, overlay[4] = {};  // updates seen in each, for the log
  for (long i = 0; i < updates; ++i) {
    if (Tour(i, random)) {
    } else if (random() % 6 == 0) {
      int key = kKeys[random() % (sizeof kKeys / sizeof kKeys[0])];
      // Random keys would nearly always choose "Start Game" first; half the
      // presses of confirm there become a move toward options and credits.
      if (OnMainList() && vx_pell_PELL_MenuPos[POS_MAIN_CURSOR] == 0 && !held[key] && random() % 2 == 0)
        for (int k : kConfirm)
          if (key == k) key = KEY_DOWN;
      Set(key, !held[key]);
    }
    KeepOffQuit();
    KeepInOptions(i);
    host->now += 1.0 / 60;
    Update();
    // Some frames drawn as the loop draws them; without the swap Mesa would
    // keep queueing them.
    if (i % 16 == 0) {
      host->RenderGame();
      glfwSwapBuffers(host->Window());
    }
    paused += vx_pell_PELL_Paused != 0;
    if (vx_pell_PELL_OptCred >= 1 && vx_pell_PELL_OptCred <= 3) ++overlay[vx_pell_PELL_OptCred];
    if (vx_pell_PELL_GameMode == MODE_RUN && i % 50 == 0) floor = std::min(floor, HeapInUse());
    if (vx_pell_PELL_Set[SET_PLAYS] != recorded) {
      recorded = vx_pell_PELL_Set[SET_PLAYS];
      runFloors.push_back(floor);
      floor = SIZE_MAX;
    }
  }
  std::printf("%ld updates, %zu runs; updates paused %ld, in options %ld, credits %ld, name entry %ld\n", updates,
              runFloors.size(), paused, overlay[1], overlay[2], overlay[3]);
  std::printf("lowest heap in each run (bytes):");
  for (size_t f : runFloors) std::printf(" %zu", f);
  std::printf("\nresident at the end %ld KB\n", ResidentKb());
  ASSERT_GE(runFloors.size(), 2u) << "random play gets through more than one run";
  EXPECT_GT(overlay[1], 0) << "options";
  EXPECT_GT(overlay[2], 0) << "credits";
  EXPECT_GT(overlay[3], 0) << "name entry";
  // Slack for the pools OpenAL and Mesa grow to their busiest moment so
  // far: about 20 KB over 200 000 updates while a frame was one llvmpipe
  // scene; drawn in up to four, the floor rises by about 110 KB after the
  // first run, then stays flat over 200 000 updates.
  for (size_t run = 1; run < runFloors.size(); ++run)
    EXPECT_LT(runFloors[run], runFloors[0] + 256 * 1024) << "the heap grows from run to run; run " << run + 1;
}

}  // namespace
