// Whole runs through the headless driver: the same seed and inputs give the
// same run, and one recorded run pins the outcome of the random draws and
// the physics together.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/globals.h"
#include "replay/replay.h"
#include "host/globals.h"
#include "shell/globals.h"

namespace {

// A walk that sweeps the city: right and left in turns, jumps now and then.
int Keys(int update) {
  int held = 0;
  const int phase = update % 360;
  if (phase < 140) held |= REPLAY_RIGHT;
  if (phase >= 180 && phase < 320) held |= REPLAY_LEFT;
  if (update % 50 < 4 || update % 50 == 10) held |= REPLAY_JUMP;
  return held;
}

std::vector<int> Script(int updates) {
  std::vector<int> s;
  for (int u = 0; u < updates; ++u) s.push_back(Keys(u));
  return s;
}

// FNV-1a over the bits of the elements a run uses.
uint64_t WorldHash() {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](const auto& a, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i) {
      uint32_t bits;
      std::memcpy(&bits, &a[i], sizeof bits);
      for (int b = 0; b < 4; ++b) h = (h ^ ((bits >> (8 * b)) & 0xFF)) * 1099511628211ull;
    }
  };
  for (size_t row = 0; row < 25; ++row) add(vx_pell_grid, 500 * row, 320);
  add(vx_pell_plr, 0, 100);
  add(vx_pell_obj, 0, 1010);
  add(vx_pell_part, 0, 2510);
  add(vx_pell_astar, 0, 2510);
  return h;
}

struct Snapshot {
  std::vector<float> grid, plr, obj, part, astar;
  int seed, cursor;
};

Snapshot Take() {
  return {std::vector<float>(vx_pell_grid.begin(), vx_pell_grid.end()), vx_pell_plr, vx_pell_obj, vx_pell_part, vx_pell_astar, vx_random_Seed, vx_pell_PELL_Partto};
}

bool Same(const Snapshot& a, const Snapshot& b) {
  return a.grid == b.grid && a.plr == b.plr && a.obj == b.obj && a.part == b.part && a.astar == b.astar &&
         a.seed == b.seed && a.cursor == b.cursor;
}

TEST(Replay, TheSameSeedAndInputsGiveTheSameRun) {
  const std::vector<int> script = Script(1500);
  Snapshot first, second, otherKeys;
  {
    c_Replay run(4711, 2);
    run.p_Run(script);
    first = Take();
  }
  {
    c_Replay run(4711, 2);
    run.p_Run(script);
    second = Take();
  }
  EXPECT_TRUE(Same(first, second));
  {
    std::vector<int> changed = script;
    changed[700] ^= REPLAY_JUMP;
    c_Replay run(4711, 2);
    run.p_Run(changed);
    otherKeys = Take();
  }
  EXPECT_FALSE(Same(first, otherKeys));
  EXPECT_GT(first.plr[52], 0) << "the script collects something";
}

// Pinned from a run of this code. A change here means the order of random
// draws or the physics changed: find out which before updating the numbers.
TEST(Replay, RecordedRunOfAFixedSeedAndScript) {
  c_Replay run(7919, 2);
  int updates = 0;
  while (!run.m_recorded && updates < 6000) run.p_Update(Keys(updates++));
  ASSERT_TRUE(run.m_recorded);
  EXPECT_EQ(vx_pell_PELL_EndReason, 0);  // it fell out of the city
  EXPECT_EQ(updates, 2902);
  EXPECT_EQ(run.m_score, 110);
  EXPECT_EQ(run.m_collected, 11);
  EXPECT_EQ(WorldHash(), 2883099288918726204u);
}

}  // namespace
