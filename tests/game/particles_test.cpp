// The particle ring and its kinds, the score number, the star field.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game.h"
#include "game/particles.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

// Starts from a cleared field. Part returns the 10-float record of a ring slot.
class Particles : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Clear();
  }
  float* Part(int slot) { return &vx_pell_part[static_cast<size_t>(10 * slot)]; }
  // One particle update alone, as the end of every update runs it.
  void Advance() {
    // Resetting the sprite count leaves only this call's records for Images to read.
    vx_pell_Sprtup = 0;
    vx_pell_DoParticles();
  }
};

// Each throw moves the cursor and then writes, modulo 250. From 17, the throws fill slots 18 to
// 249 and 0 to 17, and the 251st lands on 18 again, leaving the cursor at (17 + 251) % 250 = 18.
TEST_F(Particles, TheRingsTwoHundredAndFiftyFirstParticleOverwritesTheFirst) {
  vx_pell_PELL_Partto = 17;
  for (int i = 0; i < 251; ++i) vx_pell_ThrowParticle(static_cast<float>(i), 0, PART_DEBRIS, 1, 0, 0);
  EXPECT_EQ(vx_pell_PELL_Partto, 18);
  EXPECT_EQ(Part(18)[PT_X], 250);  // the first went here and is gone
  EXPECT_EQ(Part(19)[PT_X], 1);
  EXPECT_EQ(Part(250)[PT_KIND], 0);  // visited, never filled
}

// An angle in degrees is turned clockwise from straight up, giving dx = speed × sin and dy =
// -speed × cos. For example, 90 at speed 3 gives (3, 0) and 180 at speed 1 gives (0, 1).
TEST_F(Particles, AThrowSetsItsSpeedFromTheAngle) {
  struct Case {
    float angle, speed, dx, dy;
  } cases[] = {{0, 2, 0, -2}, {90, 3, 3, 0}, {180, 1, 0, 1}, {-90, 4, -4, 0}};
  for (const Case& c : cases) {
    vx_pell_ThrowParticle(10, 20, PART_PUFF, 9, c.angle, c.speed);
    // The cursor points at the slot just written.
    const float* p = Part(vx_pell_PELL_Partto);
    EXPECT_NEAR(p[3], c.dx, 1e-5) << c.angle;
    EXPECT_NEAR(p[4], c.dy, 1e-5) << c.angle;
    EXPECT_EQ(p[7], 1);
    EXPECT_EQ(p[9], 9);
    EXPECT_GE(p[5], 0);
    EXPECT_LT(p[5], 360);
    EXPECT_GE(p[6], -3);
    EXPECT_LE(p[6], 3);
    EXPECT_EQ(p[8], std::floor(p[8]));
  }
}

// A score of 10 at (400, 250) for player 1.
TEST_F(Particles, AScoreNumberRisesFasterUpToItsLimitAndEndsOnItsFiftyFirstUpdate) {
  vx_pell_Gimme(10, 400, 250, 1);
  const int slot = vx_pell_PELL_Partto;
  EXPECT_EQ(Part(slot)[PT_KIND], PART_NUMBER);
  EXPECT_EQ(Part(slot)[PT_VALUE], 10);
  EXPECT_EQ(Part(slot)[PT_COLOUR], 3);  // yellow
  for (int u = 1; u <= 51; ++u) {
    Advance();
    if (u == 10) {
      EXPECT_NEAR(Part(slot)[PT_DY], -0.2f, 1e-6);
    }
    if (u >= 18 && u <= 50) {
      ASSERT_EQ(Part(slot)[PT_DY], -0.35f) << u;
    }
    if (u == 50) {
      EXPECT_EQ(Part(slot)[PT_KIND], PART_NUMBER);
      EXPECT_GT(Part(slot)[PT_LIFE], 0);
    }
  }
  EXPECT_EQ(Part(slot)[PT_KIND], 0);
  // It is freed on the 51st update, risen more than 14 pixels by then.
  EXPECT_LT(Part(slot)[PT_Y], 250 - 14);
}

// Player p's score is element 50 + 100(p - 1) of the player array, and the element two after it
// counts one more. Players 0 and 8 change no element but still get a number. An x of
// kGimmeNoNumber throws no particle, so the cursor stays put.
TEST_F(Particles, GimmeScoresForPlayersOneToSevenAndShowsANumberUnlessAsked) {
  struct Case {
    int amount;
    float x;
    int player;
    bool number;
    int scoreElement;  // -1: no player's record changes
  } cases[] = {
      {10, 400, 1, true, 50},
      {25, kGimmeNoNumber, 1, false, 50},
      {5, 100, 7, true, 650},
      {5, 100, 0, true, -1},
      {5, 100, 8, true, -1},
  };
  for (const Case& c : cases) {
    const std::vector<float> before = vx_pell_plr;
    const int cursor = vx_pell_PELL_Partto;
    vx_pell_Gimme(c.amount, c.x, 50, c.player);
    EXPECT_EQ(vx_pell_PELL_Partto, c.number ? (cursor + 1) % 250 : cursor) << c.amount;
    for (size_t e = 0; e < before.size(); ++e) {
      float expected = before[e];
      if (c.scoreElement >= 0 && static_cast<int>(e) == c.scoreElement) expected += c.amount;
      if (c.scoreElement >= 0 && static_cast<int>(e) == c.scoreElement + 2) expected += 1;
      ASSERT_EQ(vx_pell_plr[e], expected) << "element " << e << " amount " << c.amount;
    }
  }
}

TEST_F(Particles, SparklesGrowAndDebrisBelowTheScreenIsFreed) {
  // The sparkle is thrown first, so it is the first smoke image.
  vx_pell_ThrowParticle(300, 300, PART_SPARKLE, 9, 0, 0);
  const int sparkle = vx_pell_PELL_Partto;
  // Thrown downward just above the lower limit, the debris passes it in one update.
  vx_pell_ThrowParticle(400, static_cast<float>(vx_pell_jscrh + 127), PART_DEBRIS, 2, 180, 2);
  const int debris = vx_pell_PELL_Partto;
  Advance();
  EXPECT_EQ(Images(IMG_SMOKE).front().sx, 1);
  EXPECT_EQ(Part(debris)[PT_KIND], 0) << "below the screen with life left";
  EXPECT_GT(Part(debris)[PT_LIFE], 0.9f);
  float last = 0;
  int updates = 1;
  while (Part(sparkle)[PT_KIND] != 0 && updates < 100) {
    Advance();
    last = Images(IMG_SMOKE).front().sx;
    ++updates;
  }
  // The sparkle grows from scale 1 to just under 5 and is freed after 51 updates.
  EXPECT_EQ(updates, 51);
  EXPECT_GT(last, 4.9f);
}

TEST_F(Particles, WithoutTheWorldArraysThereIsNothingToAdvance) {
  vx_pell_part.clear();  // as for a toolkit set up without the game
  vx_pell_Sprtup = 0;
  // An emptied particle array returns 0 and writes no sprite records.
  EXPECT_EQ(vx_pell_DoParticles(), 0);
  EXPECT_EQ(vx_pell_Sprtup, 0);
}

TEST_F(Particles, StarsDriftWithTheirDepthAndWrapRoundTheScreen) {
  const std::vector<float> before = vx_pell_astar;
  // Each star's x moves by the shift times its depth in element 3, and its y stays the same. Stars
  // that pass the right-hand limit are skipped by the check below.
  vx_pell_DoStars(0.25f, 0, 1);
  for (int s = 0; s < 251; ++s) {
    const float* was = &before[static_cast<size_t>(10 * s)];
    const float* star = &vx_pell_astar[static_cast<size_t>(10 * s)];
    if (was[1] + 0.25f * was[3] > vx_pell_jscrw + 128) continue;  // wrapped
    EXPECT_NEAR(star[1], was[1] + 0.25f * was[3], 1e-4) << s;
    EXPECT_EQ(star[2], was[2]);
  }
  EXPECT_EQ(Images(IMG_STARS).size(), 251u);

  vx_pell_DoStars(-5000, 0, 0);  // every star pushed off the left side
  for (int s = 0; s < 251; ++s) {
    const float* star = &vx_pell_astar[static_cast<size_t>(10 * s)];
    // A star pushed past the left edge restarts at the right-hand limit, with a new y on the
    // screen and a new depth from 0.25 to under 0.9.
    EXPECT_EQ(star[1], vx_pell_jscrw + 128);
    EXPECT_GE(star[2], 0);
    EXPECT_LT(star[2], vx_pell_jscrh);
    EXPECT_GE(star[3], 0.25f);
    EXPECT_LT(star[3], 0.9f);
  }
  EXPECT_NE(vx_pell_astar[2], before[2]);
}

}  // namespace
