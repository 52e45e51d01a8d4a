// One update of a run (c_MyGame::p_Game): background, stars, the grid pass
// with settling and cracked blocks, the dropper and objects, the player
// character, the score. The character's tests read the grid as the grid and
// object passes of the same update left it.
#include <cmath>

#include "game/game.h"
#include "game/globals.h"
#include "game/objects.h"
#include "game/particles.h"
#include "game/world.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/mygame.h"
#include "toolkit/draw.h"
#include "toolkit/sound.h"

namespace {

constexpr int kJumpLock = 1;  // element of vx_pell_kdis

// [SECTION] Background and grid

void Background(const c_Field& f) {
  vx_pell_SetCLSCol(0, 0, 40, 1);
  for (int y = -64; y <= f.H + 64; y += 16) {
    vx_pell_SetCol(0, 0, y * 0.0625f, 1);  // SetCol clamps the blue into 0-255
    vx_pell_Rect(-64, static_cast<float>(y), static_cast<float>(f.W + 64), 16, 0, 0);
  }
}

// At most one block per column drops a row per update: the highest one with
// a gap below it. Only the strength moves; the picture stays with the cell.
void GridPass(const c_Field& f) {
  vx_GridArray& grid = vx_pell_grid;
  for (int c = 0; c < 32; ++c) {
    bool moved = false;
    for (int r = 0; r <= 24; ++r) {
      // vx_game_Cell gives the strength's element; the frame follows it.
      const size_t cell = static_cast<size_t>(vx_game_Cell(r, c));
      float s = grid[cell];
      if (r < 24 && !moved && s > 0) {
        const size_t below = static_cast<size_t>(vx_game_Cell(r + 1, c));
        if (grid[below] == 0) {
          grid[below] = s;
          grid[cell] = 0;
          moved = true;
          vx_pell_PlaySFX(SFX_CHIME);
          s = 0;
        }
      }
      if (s >= 1) {
        vx_pell_DrawImg(s >= 6 ? IMG_BLOCKS : IMG_CRACKED,
                        static_cast<float>(c * static_cast<long double>(f.C) + f.half),
                        static_cast<float>(f.T + r * static_cast<long double>(f.C)),
                        vx_num_Trunc(grid[cell + CELL_FRAME]));
      } else {
        grid[cell] = 0;  // also what an explosion left below 1 or negative
      }
    }
  }
}

// [SECTION] Player character

// The wall test's column: 6 pixels ahead of the feet in the direction of travel.
int WallColumn(const c_Field& f, const float* p) {
  if (p[PLR_DX] > 0) return vx_game_Column(f, p[PLR_X] + 6.0L);
  if (p[PLR_DX] < 0) return vx_game_Column(f, p[PLR_X] - 6.0L);
  return vx_game_Column(f, p[PLR_X]);
}

void Player(const c_Field& f, int busy) {
  float* p = vx_pell_plr.data();
  const bool ended = vx_pell_PELL_EndofGame != 0;
  const float g0 = p[PLR_GROUND];
  const float friction = g0 > 0 ? 0.15f : 0.05f;

  if (busy == 0) {
    p[PLR_DX] = ended ? 0.0f : 2 * vx_pell_ControlX(-1, 0);
  } else if (ended) {
    p[PLR_DX] = 0;
  } else {
    if (p[PLR_DX] > 0) p[PLR_DX] -= friction;
    if (p[PLR_DX] < 0) p[PLR_DX] += friction;
    if (std::fabs(p[PLR_DX]) < friction) p[PLR_DX] = 0;
  }

  // Landing on the cell 4 pixels below the feet, pushed up out of any block.
  float g = g0 - 1;
  const int column = vx_game_Column(f, p[PLR_X]);
  if (vx_game_Strength(vx_game_Row(f, p[PLR_Y] + 4.0L), column) > 0 && p[PLR_DY] > 0) {
    p[PLR_DY] = 0;
    if (g0 < 1) vx_pell_PlaySFX(SFX_LANDING);
    p[PLR_JUMPS] = 2;
    for (int i = 0; i <= 24; ++i) {
      // A row outside the grid counts as empty.
      if (vx_game_Strength(vx_game_Row(f, static_cast<long double>(p[PLR_Y]) - i), column) == 0) {
        p[PLR_Y] = static_cast<float>(static_cast<long double>(p[PLR_Y]) - i);
        break;
      }
    }
    g = 3;
  }

  // Walls, at the feet and 2 pixels higher, tested before this update's move.
  if (vx_game_Strength(vx_game_Row(f, p[PLR_Y]), WallColumn(f, p)) > 0) p[PLR_DX] = 0;
  if (vx_game_Strength(vx_game_Row(f, p[PLR_Y] - 2.0L), WallColumn(f, p)) > 0) p[PLR_DX] = 0;

  p[PLR_GROUND] = g;
  float x = static_cast<float>(p[PLR_X] + 2.0L * p[PLR_DX]);
  if (x < 8) x = 8;
  if (x > f.W - 8) x = static_cast<float>(f.W - 8);
  p[PLR_X] = x;

  if (p[PLR_Y] > f.H + 64 && !ended) vx_pell_EndGame(END_FELL);  // fell off the bottom

  p[PLR_WALK] = static_cast<float>(p[PLR_WALK] + std::fabs(0.8f * static_cast<long double>(p[PLR_DX])));
  if (p[PLR_WALK] > 19) p[PLR_WALK] -= 16;
  if (std::fabs(p[PLR_DX]) < 0.3f) p[PLR_WALK] = 0;
  if (p[PLR_DX] < -0.3f) p[PLR_FACING] = -1;
  if (p[PLR_DX] > 0.3f) p[PLR_FACING] = 1;

  p[PLR_Y] += p[PLR_DY];
  p[PLR_DY] += 0.75f;

  // The lock is cleared only by a release, so a button held through a
  // landing does not jump again; a refused press leaves it unlocked. The
  // end of the run is read afresh: falling out above ends it too.
  if (vx_pell_PlayKey(CH_FIRST) == 0) {
    vx_pell_kdis[kJumpLock] = 0;
  } else if ((g > 0 || p[PLR_JUMPS] > 0) && busy == 0 && vx_pell_kdis[kJumpLock] == 0 &&
             vx_pell_PELL_EndofGame == 0) {
    vx_pell_kdis[kJumpLock] = 1;
    p[PLR_DY] = -14;
    p[PLR_JUMPS] -= 1;
    vx_pell_PlaySFX(SFX_JUMP);
  }

  int frame;
  if (busy == 1)
    frame = 19;
  else if (busy == 2)
    frame = 20;
  else if (g < 1)
    frame = 21;
  else
    frame = 14 + vx_num_Trunc(std::floor(p[PLR_WALK] * 0.25L));
  vx_pell_SetSize(p[PLR_FACING] == -1 ? -f.scale : f.scale, f.scale);
  vx_pell_DrawImg(IMG_SPRITES, p[PLR_X], static_cast<float>(p[PLR_Y] - 0.9f * static_cast<long double>(f.C)), frame);
}

}  // namespace

int c_MyGame::p_Game() {
  const c_Field f = vx_game_StepField();
  Background(f);
  vx_pell_DoStars(0.25f, 0, 1);
  vx_pell_SetSize(f.scale, f.scale);
  GridPass(f);
  vx_game_Dropper(f);
  vx_pell_ResetDraw();
  const int busy = vx_game_ObjectPass(f);
  Player(f, busy);
  vx_pell_ShowScores(1, 1, 0, 0, 0, 0);
  return 0;
}
