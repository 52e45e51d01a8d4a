// The clears cover exactly the ranges the game uses, not the arrays' full
// lengths (the particle cursor survives a flush). Also the play field's
// geometry and the point-to-cell mapping every pass shares.
#include "game/world.h"

#include <algorithm>
#include <climits>

#include "game/game.h"
#include "game/globals.h"
#include "game/particles.h"
#include "shell/globals.h"
#include "toolkit/globals.h"

namespace {
template <class Array>
void Clear(Array& a, size_t count) {
  std::fill(a.begin(), a.begin() + count, 0.0f);
}
}  // namespace

// [SECTION] Clears

int vx_pell_ResetGrid() {
  // Only the rows the game writes: the rest of the first 5 000 000
  // elements is still zero, and clearing it would make it resident.
  Clear(vx_pell_grid, kGridUsed);
  return 0;
}

int vx_pell_ResetPlrs() {
  Clear(vx_pell_plr, 1024);
  return 0;
}

int vx_pell_ResetObjs() {
  Clear(vx_pell_obj, 5100);
  return 0;
}

int vx_pell_ResetParticles() {
  Clear(vx_pell_part, 2501);
  return 0;
}

int vx_pell_FlushGame() {
  vx_pell_ResetGrid();
  vx_pell_ResetPlrs();
  vx_pell_ResetObjs();
  vx_pell_ResetParticles();
  vx_pell_ResetStars();
  vx_pell_PELL_EndofGame = 0;
  vx_pell_PELL_EndReason = 0;
  return 0;
}

// [SECTION] The run's result

float vx_game_Score() { return vx_pell_plr[PLR_SCORE]; }

float vx_game_Collected() { return vx_pell_plr[PLR_COLLECTED]; }

// [SECTION] Geometry

c_Field vx_game_Field() {
  c_Field f;
  f.W = vx_pell_jscrw;
  f.H = vx_pell_jscrh;
  f.C = static_cast<float>(f.W * 0.03125L);
  f.half = f.C / 2;
  f.T = static_cast<float>(vx_num_Trunc(f.H - 23.0L * f.C));
  f.scale = f.C / 16;
  return f;
}

c_Field vx_game_StepField() {
  const c_Field f = vx_game_Field();
  const c_Field was = vx_game_runField;
  if (was.W > 0 && was.H > 0 && (was.W != f.W || was.H != f.H)) vx_game_Refit(was, f);
  vx_game_runField = f;
  return f;
}

// Positions keep their place relative to the grid (x from the left edge, y
// from the grid's top, both in cells); speeds scale with the cell, so an
// object still reaches the column it was aimed at. The character's own
// speeds are not field-relative (walking and jumping are in fixed units)
// and stay. Stars are a backdrop spread over the screen and keep their
// share of its width and height.
void vx_game_Refit(const c_Field& from, const c_Field& to) {
  const long double k = static_cast<long double>(to.C) / from.C;
  const auto scale = [&](float& v) { v = static_cast<float>(v * k); };  // an x, or a speed
  const auto y = [&](float& v) { v = static_cast<float>(to.T + (v - static_cast<long double>(from.T)) * k); };

  float* p = vx_pell_plr.data();
  scale(p[PLR_X]);
  y(p[PLR_Y]);
  for (size_t s = 0; s <= 100; ++s) {
    float* o = &vx_pell_obj[10 * s];
    if (o[OBJ_STATE] == OBJ_FREE) continue;
    scale(o[OBJ_X]);
    y(o[OBJ_Y]);
    scale(o[OBJ_DX]);
    scale(o[OBJ_DY]);
  }
  for (size_t s = 0; s <= 250; ++s) {
    float* q = &vx_pell_part[10 * s];
    if (q[PT_KIND] == 0) continue;
    scale(q[PT_X]);
    y(q[PT_Y]);
    scale(q[PT_DX]);
    scale(q[PT_DY]);
  }
  const long double kw = static_cast<long double>(to.W) / from.W, kh = static_cast<long double>(to.H) / from.H;
  for (size_t s = 0; s <= 250; ++s) {
    float* star = &vx_pell_astar[10 * s];
    star[STAR_X] = static_cast<float>(star[STAR_X] * kw);
    star[STAR_Y] = static_cast<float>(star[STAR_Y] * kh);
  }
}

int vx_game_Column(const c_Field& f, long double x) { return vx_num_Trunc(x / f.C); }

int vx_game_Row(const c_Field& f, long double y) { return vx_num_Trunc((y - f.T + f.half) / f.C); }

int vx_game_Cell(int row, int column) {
  if (row < 0 || row > 24 || column < 0 || column > 31) return -1;
  return 500 * row + 10 * column;
}

float vx_game_Strength(int row, int column) {
  const int cell = vx_game_Cell(row, column);
  return cell < 0 ? 0.0f : vx_pell_grid[static_cast<size_t>(cell) + CELL_STRENGTH];
}
