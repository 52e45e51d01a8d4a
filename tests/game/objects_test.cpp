// Objects: the dropper and its intervals, grabbing, the collection
// timeline, fuses, sinking and explosions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "game/particles.h"
#include "game_fixture.h"

namespace {

using game_fixture::RoofTest;

// Runs on the RoofTest world, with the character at x 400 on the roof of row 20, which is column
// 16. The grab point is the character's x and one cell above its y. Count checks 251 records of 10
// floats whose element 0 holds the particle kind.
class Objects : public RoofTest {
 protected:
  float GrabX() { return P()[PLR_X]; }
  float GrabY() { return P()[PLR_Y] - f.C; }
  int State(int slot) { return static_cast<int>(Obj(slot)[OBJ_STATE]); }
  int Count(int kind) {
    int n = 0;
    for (int s = 0; s < 251; ++s) n += vx_pell_part[static_cast<size_t>(10 * s)] == kind;
    return n;
  }
};

// The dropper starts with 200 on its timer and an interval of 240. Each gap counts the calls up to
// and including the drop, so a drop after n earlier ones comes interval + 1 calls after the last.
// For type 1 the interval goes 240 - 8n, which reaches 35 at n = 26 (240 - 208 = 32, raised to
// 35). Type 2 gets there at 13 and type 3 at 9.
TEST_F(Objects, DropIntervalsShrinkPerDifficultyDownTo35) {
  struct Case {
    int type, dropsToFloor;
  } cases[] = {{1, 26}, {2, 13}, {3, 9}};
  for (const Case& c : cases) {
    vx_pell_PELL_GameType = c.type;
    P()[PLR_SPAWN_TIMER] = 200;
    P()[PLR_SPAWN_INTERVAL] = 240;
    std::vector<int> gaps;
    int since = 0, floorAt = 0;
    while (gaps.size() < 40) {
      vx_game_Dropper(f);
      ++since;
      if (State(0) == OBJ_FALLING) {
        const float* o = Obj(0);
        // A new object enters above the screen at y -64, with an x from -64 to 864. Its sideways
        // speed is chosen so that 120 updates later it is over 32 to 768, and it falls at 2 to
        // just under 3.
        EXPECT_EQ(o[2], -64);
        EXPECT_GE(o[1], -64);
        EXPECT_LE(o[1], 864);
        const float target = o[1] + 120 * o[3];  // where it would be after 120 updates
        EXPECT_GE(target, 32 - 1e-3);
        EXPECT_LE(target, 768 + 1e-3);
        EXPECT_GE(o[4], 2);
        EXPECT_LT(o[4], 3);
        gaps.push_back(since);
        since = 0;
        // Freeing slot 0 lets every drop reuse it, so State(0) finds each one.
        Obj(0)[OBJ_STATE] = OBJ_FREE;
        if (floorAt == 0 && P()[PLR_SPAWN_INTERVAL] == 35) floorAt = static_cast<int>(gaps.size());
      }
    }
    EXPECT_EQ(floorAt, c.dropsToFloor) << "type " << c.type;
    EXPECT_EQ(gaps[0], 41);
    for (size_t n = 1; n < gaps.size(); ++n) {
      const int interval = std::max(35, 240 - 8 * c.type * static_cast<int>(n));
      EXPECT_EQ(gaps[n], interval + 1) << "type " << c.type << " drop " << n;
    }
  }
}

// A fresh run with no fixture world. Element 0 is slot 0's state and element 10 is slot 1's, since
// each object has 10 floats.
TEST(Dropper, TheFirstObjectOfARunDropsOnUpdate41) {
  c_Replay run(99, 2);
  for (int u = 1; u <= 40; ++u) {
    run.p_Update(0);
    ASSERT_EQ(vx_pell_obj[0], OBJ_FREE) << "update " << u;
  }
  run.p_Update(0);
  EXPECT_EQ(vx_pell_obj[0], OBJ_FALLING);
  EXPECT_EQ(vx_pell_obj[10], OBJ_FREE);
}

// Slots 0 to 100 hold armed objects whose fuses outlast the test, so FreeObj finds no slot.
TEST_F(Objects, AFullTableDelaysTheDropToTheFirstFreeSlot) {
  for (int s = 0; s <= 100; ++s) Place(s, OBJ_ARMED, 0, 0, 1000);
  EXPECT_EQ(vx_pell_FreeObj(100, 10), -1);
  P()[PLR_SPAWN_TIMER] = 0;
  P()[PLR_SPAWN_INTERVAL] = 240;
  for (int i = 0; i < 300; ++i) vx_game_Dropper(f);
  // The timer keeps counting while no slot is free. The first call that finds one drops into it
  // and resets the timer to 0.
  EXPECT_EQ(P()[PLR_SPAWN_TIMER], 300);  // the timer ran on
  Obj(7)[OBJ_STATE] = OBJ_FREE;
  vx_game_Dropper(f);
  EXPECT_EQ(State(7), OBJ_FALLING);
  EXPECT_EQ(P()[PLR_SPAWN_TIMER], 0);

  vx_pell_ResetObjs();
  for (int s = 0; s < 5; ++s) Obj(s)[OBJ_STATE] = OBJ_FALLING;
  // With only slots 0 to 4 taken, the same search returns 50 and not 5.
  EXPECT_EQ(vx_pell_FreeObj(100, 10), 50);
  // A search past the array finds nothing instead of reading beyond it.
  for (int s = 0; s <= 100; ++s) Obj(s)[OBJ_STATE] = OBJ_FALLING;
  EXPECT_EQ(vx_pell_FreeObj(10, 1 << 30), -1);
  EXPECT_EQ(vx_pell_FreeObj(10, -10), -1);
}

// Offsets are in cells from the grab point. 1.4 cells away is grabbed and 1.6 is not, and exactly
// 1.5 straight below is also refused. A grab keeps the fuse at 100, while an object out of reach
// ticks down to 99.
TEST_F(Objects, AnObjectWithinOneAndAHalfCellsIsGrabbedAndItsFuseStops) {
  struct Case {
    float dx, dy;
    bool grabbed;
  } cases[] = {
      {1.4f, 0, true}, {-1.4f, 1.4f, true}, {1.6f, 0, false}, {0, -1.6f, false}, {0, 1.5f, false},
  };
  Listen(SFX_GRAB);
  for (const Case& c : cases) {
    Place(0, OBJ_ARMED, GrabX() + c.dx * f.C, GrabY() + c.dy * f.C, 100);
    Plays();
    Step();
    EXPECT_EQ(State(0), c.grabbed ? OBJ_GRABBED : OBJ_ARMED) << c.dx << "," << c.dy;
    EXPECT_EQ(Plays(), c.grabbed ? 1 : 0);
    EXPECT_EQ(Obj(0)[OBJ_TIMER], c.grabbed ? 100 : 99);
    if (c.grabbed) {
      EXPECT_EQ(CharacterSprite().frame, 19);
      Step(0, 300);  // long past its fuse: pulled in and collected, never exploded
      // Column 16 lies under the character, so full strength there shows that no blast went off.
      EXPECT_EQ(Strength(20, 16), 10);
    }
    // Each case starts from an empty table, after one update with nothing held.
    vx_pell_ResetObjs();
    Step();
  }
}

// Intake is the update on which the state turns to collected. From then on, k counts further
// updates. The score and count rise on the 19th, and the slot is freed on the 30th. The character
// shows frame 19 before the 16th, then frame 20 through the 30th, then frame 14.
TEST_F(Objects, ACollectedObjectIsScored19UpdatesAfterIntakeAndFreed11Later) {
  Place(0, OBJ_GRABBED, GrabX(), GrabY() - 10);
  Listen(SFX_TAKEN_IN);
  int intake = -1;
  for (int u = 0; u < 40 && intake < 0; ++u) {
    Step();
    EXPECT_EQ(CharacterSprite().frame, 19);
    if (State(0) == OBJ_COLLECTED) intake = u;
  }
  ASSERT_GE(intake, 0);
  EXPECT_EQ(Plays(), 1);
  EXPECT_EQ(Obj(0)[OBJ_TIMER], 1);  // counts its first update at once

  for (int k = 1; k <= 31; ++k) {
    Step();
    EXPECT_EQ(P()[PLR_SCORE], k >= 19 ? 10 : 0) << k;
    EXPECT_EQ(P()[PLR_COLLECTED], k >= 19 ? 1 : 0) << k;
    EXPECT_EQ(Images(IMG_SPRITES).size(), 1u) << "only the character: a collected object is not drawn";
    const int busyFrame = k < 16 ? 19 : k <= 30 ? 20 : -1;
    if (busyFrame > 0) {
      EXPECT_EQ(CharacterSprite().frame, busyFrame) << k;
    }
    if (k == 19) {
      EXPECT_EQ(Count(PART_NUMBER), 1);
      EXPECT_EQ(Count(PART_SPARKLE), 4);
    }
    EXPECT_EQ(State(0), k < 30 ? OBJ_COLLECTED : OBJ_FREE) << k;
  }
  EXPECT_EQ(CharacterSprite().frame, 14);  // standing again
}

TEST_F(Objects, AnObjectHeldAtTheGrabPointInTheAirIsTakenInOnTheFirstUpdateAfterLanding) {
  // A negative ground value means the character is in the air. It lands in the first update, and
  // the object is taken in only on the next one.
  P()[PLR_GROUND] = -12;  // just arriving from a fall
  Place(0, OBJ_GRABBED, GrabX(), GrabY());
  Step();
  EXPECT_EQ(State(0), OBJ_GRABBED);
  EXPECT_EQ(P()[PLR_GROUND], 3);  // landed in this update
  Step();
  EXPECT_EQ(State(0), OBJ_COLLECTED);
}

TEST_F(Objects, WhilePullingInTheCharacterNeitherSteersNorJumpsAndSlidesToAStop) {
  Step(REPLAY_RIGHT, 5);
  ASSERT_EQ(P()[PLR_DX], 2);
  Place(0, OBJ_GRABBED, GrabX() + 20, GrabY() - 30);
  std::vector<float> speeds;
  for (int i = 0; i < 16; ++i) {
    Step(REPLAY_LEFT | REPLAY_JUMP);
    speeds.push_back(P()[PLR_DX]);
    EXPECT_NE(P()[PLR_DY], -14);
  }
  // The speed drops by 0.15 each update from 2: 1.85 after one, 2 - 6 × 0.15 = 1.1 after six. It
  // is clamped at 0 once the steps would pass below it.
  EXPECT_NEAR(speeds[0], 1.85f, 1e-5);  // 0.15 less per update on a roof
  EXPECT_NEAR(speeds[5], 1.1f, 1e-5);
  EXPECT_EQ(speeds[15], 0);
}

TEST_F(Objects, ArmedObjectsBurnFor240UpdatesThenExplode) {
  Listen(SFX_EXPLOSION);
  Place(0, OBJ_FALLING, CentreX(25), Top(20) - 1);
  Obj(0)[OBJ_DY] = 2;
  Step();  // lands
  ASSERT_EQ(State(0), OBJ_ARMED);
  // The landing update already counts one off the fuse.
  EXPECT_EQ(Obj(0)[OBJ_TIMER], 239);
  std::set<int> frames;
  for (int u = 1; u < 240; ++u) {
    Step();
    ASSERT_EQ(State(0), OBJ_ARMED) << u;
    // The object is the first image from the sprite sheet and the character the last. Frames 1 to
    // 4 show the burning fuse, and 8 to 11 appear in its last 30 updates.
    const int frame = Images(IMG_SPRITES).front().frame, timer = static_cast<int>(Obj(0)[OBJ_TIMER]);
    frames.insert(frame);
    if (timer == 31) {
      EXPECT_EQ(frame, 4);
    }
    if (timer == 29) {
      EXPECT_EQ(frame, 11);  // the warning frames in the last half second
    }
    if (timer == 0) {
      EXPECT_EQ(frame, 8);
    }
  }
  EXPECT_EQ(frames, (std::set<int>{1, 2, 3, 4, 8, 9, 10, 11}));
  EXPECT_EQ(Plays(), 0);
  Step();
  EXPECT_EQ(State(0), OBJ_FREE);
  EXPECT_EQ(Plays(), 1);
  // The block right under the blast is at distance 0 and keeps 1 + 0.
  EXPECT_EQ(Strength(20, 25), 1);
}

TEST_F(Objects, AnArmedObjectSinksIntoAGapThreePixelsPerUpdate) {
  Place(0, OBJ_ARMED, CentreX(25), CentreY(15), 200);
  for (int k = 1; k <= 50; ++k) {
    Step();
    const float expected = std::min(CentreY(15) + 3 * k, 514.0f);  // stops once its point lies in row 20
    ASSERT_EQ(Obj(0)[OBJ_Y], expected) << k;
    // The fuse keeps counting while the object sinks.
    ASSERT_EQ(Obj(0)[OBJ_TIMER], 200 - k);
  }
}

// Rows 8 to 24 are all filled, so every cell starts at 10. With timer 0, each placed object
// explodes on its first update.
TEST_F(Objects, ExplosionStrengthFallsOffWithDistance) {
  Floor(8, 0, 31);
  Stand(CentreX(31), 8);
  Listen(SFX_EXPLOSION);
  const int rr = 16, cc = 15;
  for (int blast = 1; blast <= 2; ++blast) {
    Place(0, OBJ_ARMED, CentreX(cc), CentreY(rr), 0);
    Plays();
    Step();
    ASSERT_EQ(State(0), OBJ_FREE);
    EXPECT_EQ(Plays(), 1);
    for (int r = rr - 5; r <= rr + 5; ++r) {
      for (int c = cc - 5; c <= cc + 5; ++c) {
        const int d = std::abs(r - rr) + std::abs(c - cc);
        // A blast reaches cells at most 4 rows and 4 columns away with a row-plus-column distance
        // d of at most 6, and takes 9 - d off each. Example d = 5: 10 becomes 6, then 2; d = 4: 5,
        // then 0, which is cleared.
        const bool reached = std::abs(r - rr) <= 4 && std::abs(c - cc) <= 4 && d <= 6;
        // A new block keeps 1 + d; a second blast leaves 2d - 8, nothing at d <= 4.
        const float expected = !reached ? 10.0f : blast == 1 ? 1.0f + d : 2.0f * d - 8;
        EXPECT_EQ(Strength(r, c), expected) << "blast " << blast << " row " << r << " column " << c;
      }
    }
  }
}

TEST_F(Objects, EachBlastedBlockThrowsThreeDebrisAndAPuffAtItsCentre) {
  Clear();
  Floor(24, 30, 31);
  Stand(CentreX(31), 24);
  // In the bottom row nothing settles before the blast.
  Block(24, 15);
  Block(23, 15);
  Block(24, 18);
  Block(24, 20);  // five columns away: out of reach
  vx_pell_PELL_Partto = 240;  // the throws wrap round the ring's end
  // The blast lands 3 pixels right of and above the centre of cell (24, 15). The distances are 0
  // for (24, 15), 1 for (23, 15), 3 for (24, 18) and 5 for (24, 20).
  vx_game_Explode(f, CentreX(15) + 3, CentreY(24) - 3);
  // Three cells give 4 particles each, and the cursor moves 12 from 240, wrapping to 2.
  EXPECT_EQ(vx_pell_PELL_Partto, (240 + 12) % 250);
  EXPECT_EQ(Count(PART_DEBRIS), 9);
  EXPECT_EQ(Count(PART_PUFF), 3);
  EXPECT_EQ(Strength(24, 15), 1);
  EXPECT_EQ(Strength(23, 15), 2);
  EXPECT_EQ(Strength(24, 18), 4);
  EXPECT_EQ(Strength(24, 20), 10);
  // Columns outer, rows inner: each cell's three debris, then its puff.
  const int cells[3][2] = {{23, 15}, {24, 15}, {24, 18}};
  for (int k = 0; k < 12; ++k) {
    // The cursor moves before each write, so the first particle goes to slot 241 and the twelfth
    // to (241 + 11) % 250 = 2.
    const float* p = &vx_pell_part[static_cast<size_t>(10 * ((241 + k) % 250))];
    EXPECT_EQ(p[0], k % 4 < 3 ? PART_DEBRIS : PART_PUFF) << k;
    EXPECT_EQ(p[1], CentreX(cells[k / 4][1])) << k;
    EXPECT_EQ(p[2], CentreY(cells[k / 4][0])) << k;
  }
}

}  // namespace
