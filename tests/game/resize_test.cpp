// A window that changes size in the middle of a run (F11, a resize, a
// portrait window): the scene follows the new virtual screen, scaled, and
// nothing lands, falls or explodes because of the change.
#include <gtest/gtest.h>

#include <vector>

#include "game/objects.h"
#include "game/particles.h"
#include "game_fixture.h"
#include "toolkit/frame.h"

namespace {

using game_fixture::GameTest;

struct Cell {
  int column, row;
  bool operator==(const Cell& o) const { return column == o.column && row == o.row; }
};
std::ostream& operator<<(std::ostream& out, const Cell& c) { return out << "(" << c.column << ", " << c.row << ")"; }

class Resize : public GameTest {
 protected:
  Cell At(float x, float y) const { return {vx_game_Column(f, x), vx_game_Row(f, y)}; }
  Cell Feet() { return At(P()[PLR_X], P()[PLR_Y]); }
  Cell Roof() { return At(P()[PLR_X], P()[PLR_Y] + 4); }  // the cell the landing test stands on
  bool OnTheRoof(const Cell& roof) {
    return P()[PLR_GROUND] > 0 && Roof() == roof && Strength(roof.row, roof.column) > 0;
  }

  // The window's new size reaches the game the way a render passes it on,
  // and the next step takes the field over.
  void Window(int w, int h) {
    vx_pell_FitScreen(w, h);
    f = vx_game_StepField();
  }
};

// The character on a roof, objects falling and armed, debris flying; the
// window is switched between the sizes a player meets, at several moments.
TEST_F(Resize, TheSceneFollowsTheWindowAndTheRunGoesOn) {
  Clear();
  Floor(18);
  for (int r = 10; r < 18; ++r) Block(r, 5);  // a tower
  Stand(400, 18);
  Step();
  const Cell roof = Roof();
  ASSERT_TRUE(OnTheRoof(roof));

  const struct Size {
    int w, h;
  } windows[] = {{1920, 1080}, {1280, 720}, {600, 960}, {640, 480}, {600, 960}, {1920, 1080}, {640, 480}};
  for (const Size& w : windows) {
    SCOPED_TRACE(testing::Message() << w.w << "x" << w.h);
    // Objects in the air well away from the character and one armed on the
    // floor's roof far from it; debris in flight.
    Place(0, OBJ_FALLING, f.W * 0.11f, f.T + 1.3f * f.C);
    Obj(0)[OBJ_DX] = 0.4f * f.C / 25;
    Obj(0)[OBJ_DY] = 2.5f * f.C / 25;
    Place(1, OBJ_FALLING, f.W * 0.83f, f.T + 5.7f * f.C);
    Place(2, OBJ_ARMED, f.W * 0.95f, Top(18) + 0.3f * f.C, 400);
    for (int i = 0; i < 5; ++i) vx_pell_ThrowParticle(f.W * 0.2f + 37 * i, f.T + 7.4f * f.C, PART_DEBRIS, 2, 90, 0);

    const Cell feet = Feet(), feetRoof = Roof();
    std::vector<Cell> objects, particles;
    for (int s = 0; s < 3; ++s) objects.push_back(At(Obj(s)[OBJ_X], Obj(s)[OBJ_Y]));
    for (int s = 0; s < 250; ++s)
      if (vx_pell_part[10 * s] > 0) particles.push_back(At(vx_pell_part[10 * s + 1], vx_pell_part[10 * s + 2]));

    Window(w.w, w.h);
    EXPECT_EQ(Feet(), feet);
    EXPECT_EQ(Roof(), feetRoof);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(At(Obj(s)[OBJ_X], Obj(s)[OBJ_Y]), objects[s]) << "object " << s;
    size_t k = 0;
    for (int s = 0; s < 250; ++s) {
      if (vx_pell_part[10 * s] == 0) continue;
      EXPECT_EQ(At(vx_pell_part[10 * s + 1], vx_pell_part[10 * s + 2]), particles[k++]) << "particle " << s;
    }

    // The next updates play on in the new geometry.
    for (int i = 0; i < 30; ++i) {
      Step();
      ASSERT_EQ(vx_pell_PELL_EndofGame, 0) << "update " << i;
      ASSERT_TRUE(OnTheRoof(roof)) << "update " << i;
    }
    EXPECT_EQ(Obj(2)[OBJ_STATE], OBJ_ARMED) << "the armed object stays where it landed";
    EXPECT_EQ(At(Obj(2)[OBJ_X], Obj(2)[OBJ_Y]), objects[2]);
  }

  // Ten seconds more: objects land and explode, the character stays put.
  for (int i = 0; i < 600; ++i) {
    Step();
    ASSERT_EQ(vx_pell_PELL_EndofGame, 0) << "update " << i;
  }
  EXPECT_TRUE(OnTheRoof(roof));
}

}  // namespace
