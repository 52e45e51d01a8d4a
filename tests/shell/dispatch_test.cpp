// The game application: recording a finished run in its difficulty's table
// (and in the state file), and the per-update dispatch between the screen
// modes, the overlays and the game-over banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/globals.h"
#include "game_fixture.h"
#include "shell/persist.h"

namespace {

class Dispatch : public GameTest {
 protected:
  // Every test begins with the application already started.
  void SetUp() override {
    GameTest::SetUp();
    Start();
  }
  // Each difficulty owns 20 ints starting at 20 * t. Offset 0 holds the five best scores, 5 the
  // five most recent, and 10 the counts paired with the best scores.
  static int* Table(int t) { return &vx_pell_PELL_Score[static_cast<size_t>(20 * t)]; }
  static std::vector<int> Part(int t, int from) { return std::vector<int>(Table(t) + from, Table(t) + from + 5); }
};

struct RankCase {
  const char* name;
  std::vector<int> best, tally;
  float score, eaten;
  // -1 means the run did not enter the best five.
  int rank;
  std::vector<int> bestAfter, tallyAfter;
  int stored;  // the score as it enters the recent list
};

TEST_F(Dispatch, GotoMenuRanksTheRunAndSavesIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A run enters only when strictly above the fifth place, and the comparison uses the untruncated
  // score: 12.5 beats a stored 12. What is stored is truncated toward zero, saturates at INT_MAX,
  // and is 0 for NaN. The recent list gains the stored score at its front and drops its oldest
  // entry.
  const RankCase cases[] = {
      {"equal to the fifth does not enter", {50, 40, 30, 20, 10}, {5, 4, 3, 2, 1}, 10, 9, -1,
       {50, 40, 30, 20, 10}, {5, 4, 3, 2, 1}, 10},
      {"a new best shifts all five", {50, 40, 30, 20, 10}, {5, 4, 3, 2, 1}, 99, 9, 0,
       {99, 50, 40, 30, 20}, {9, 5, 4, 3, 2}, 99},
      {"between places", {50, 40, 30, 20, 10}, {5, 4, 3, 2, 1}, 35, 9, 2,
       {50, 40, 35, 30, 20}, {5, 4, 9, 3, 2}, 35},
      {"a fraction is stored truncated", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 12.9f, 3.7f, 0,
       {12, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, 12},
      {"but compared untruncated", {12, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 12.5f, 2, 0,
       {12, 12, 0, 0, 0}, {2, 1, 0, 0, 0}, 12},
      {"negative scores truncate toward zero", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, -2.7f, 0, -1,
       {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, -2},
      {"a score past the int range is kept at its bound", {50, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3e9f, 1, 0,
       {2147483647, 50, 0, 0, 0}, {1, 0, 0, 0, 0}, 2147483647},
      {"no number", {50, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, nan, nan, -1, {50, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
  };
  for (const RankCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole table is cleared so that the other difficulties can be checked as untouched.
    vx_pell_PELL_Score.assign(10000, 0);
    std::copy(c.best.begin(), c.best.end(), Table(2));
    std::copy(c.tally.begin(), c.tally.end(), Table(2) + 10);
    const int recent[5] = {5, 4, 3, 2, 1};
    std::copy(recent, recent + 5, Table(2) + 5);
    vx_pell_PELL_Set[SET_PLAYS] = 7;
    vx_pell_PELL_GameType = 2;
    vx_pell_PELL_GameMode = MODE_RECORD_RUN;
    vx_pell_plr[50] = c.score;
    vx_pell_plr[52] = c.eaten;
    // The locks are cleared first, so the count of 50 shows what p_GotoMenu itself locked.
    std::fill(vx_pell_kdis.begin(), vx_pell_kdis.end(), 0);

    game->p_GotoMenu();
    EXPECT_EQ(vx_pell_PELL_GameMode, MODE_MENU);
    EXPECT_EQ(vx_pell_PELL_LastPlay, 2);
    EXPECT_EQ(vx_pell_PELL_LastRank, c.rank);
    EXPECT_EQ(Part(2, 0), c.bestAfter);
    EXPECT_EQ(Part(2, 10), c.tallyAfter);
    EXPECT_EQ(Part(2, 5), (std::vector<int>{c.stored, 5, 4, 3, 2}));
    EXPECT_EQ(vx_pell_PELL_Set[SET_PLAYS], 8) << "the play count";
    EXPECT_EQ(std::count(vx_pell_kdis.begin(), vx_pell_kdis.end(), 1), 50) << "every input locked";
    for (int other : {1, 3}) {
      EXPECT_EQ(Part(other, 0), std::vector<int>(5, 0)) << "difficulty " << other;
      EXPECT_EQ(Part(other, 5), std::vector<int>(5, 0)) << "difficulty " << other;
    }

    // What was saved is what a fresh start reads back.
    const std::vector<int> scores = vx_pell_PELL_Score;
    // Clearing the table and the play count means anything read back can only come from the saved
    // state.
    vx_pell_PELL_Score.assign(10000, 0);
    vx_pell_PELL_Set[SET_PLAYS] = 0;
    vx_pell_Load();
    EXPECT_EQ(vx_pell_PELL_Score, scores);
    EXPECT_EQ(vx_pell_PELL_Set[SET_PLAYS], 8);
  }
}

TEST_F(Dispatch, FinishedRunIsRecordedOnceThenTheMenuRuns) {
  FinishLoading();
  vx_pell_PELL_GameType = 1;
  vx_pell_plr[50] = 30;
  vx_pell_PELL_GameMode = MODE_RECORD_RUN;
  vx_pell_PELL_MenuPos[POS_INTRO] = 140;
  // A single update records the run, switches to the menu, counts the play, resets the intro and
  // writes the state file.
  Update();
  EXPECT_EQ(vx_pell_PELL_GameMode, MODE_MENU);
  EXPECT_EQ(vx_pell_PELL_Set[SET_PLAYS], 1);
  EXPECT_EQ(Table(1)[0], 30);
  EXPECT_EQ(vx_pell_PELL_MenuPos[POS_INTRO], -64) << "the intro starts over after a run";
  EXPECT_FALSE(scratch.Read(".quibexstate").empty());

  // The second update records nothing more, and the intro advances by 4 from -64.
  Update();
  EXPECT_EQ(vx_pell_PELL_Set[SET_PLAYS], 1);
  EXPECT_EQ(vx_pell_PELL_MenuPos[POS_INTRO], -60) << "the menu runs again";
}

// An open overlay stops the screen mode and the banner; the run's intro
// reset still happens on every update of a run.
TEST_F(Dispatch, OverlayFreezesTheRunAndItsBanner) {
  FinishLoading();
  vx_pell_PELL_GameType = 2;
  vx_pell_PELL_GameMode = MODE_START_RUN;
  Update();
  ASSERT_EQ(vx_pell_PELL_GameMode, MODE_RUN) << "the run started";

  vx_pell_PELL_EndofGame = 5;
  vx_pell_PELL_OptCred = OVERLAY_OPTIONS;
  vx_pell_PELL_MenuPos[POS_INTRO] = 140;
  // The banner counter holds at 5 while the overlay is open, but the intro is still reset.
  Update();
  EXPECT_EQ(vx_pell_PELL_EndofGame, 5);
  EXPECT_EQ(vx_pell_PELL_MenuPos[POS_INTRO], -64);

  vx_pell_PELL_OptCred = OVERLAY_NONE;
  vx_pell_PELL_Paused = 1;
  // With the overlay closed, the banner counts again and the pause is cleared.
  Update();
  EXPECT_EQ(vx_pell_PELL_EndofGame, 6) << "the banner counts again";
  EXPECT_EQ(vx_pell_PELL_Paused, 0) << "an ending run is never paused";
}

}  // namespace
