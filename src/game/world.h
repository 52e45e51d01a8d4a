// The world arrays between runs (their clears) and the play field's
// geometry: how the grid of block cells maps onto the virtual screen.
#pragma once

#include "game/globals.h"
#include "host/numeric.h"

int vx_pell_ResetGrid();
int vx_pell_ResetPlrs();
int vx_pell_ResetObjs();
int vx_pell_ResetParticles();

c_Field vx_game_Field();

// The field of this step. When the window has changed the virtual screen
// since the last step of the run, every position the run holds is first
// carried from the old geometry into the new one (vx_game_Refit).
c_Field vx_game_StepField();
// Maps the run's positions, speeds and stars from one field onto another:
// the same scene, scaled, every point in the same cell as before.
void vx_game_Refit(const c_Field& from, const c_Field& to);

// Column and row of a point (a point up to a cell left of or above the grid
// still maps to 0).
int vx_game_Column(const c_Field& f, long double x);
int vx_game_Row(const c_Field& f, long double y);

// Element of vx_pell_grid holding the cell's strength (its frame follows),
// or -1 when the cell lies outside columns 0-31 and rows 0-24.
int vx_game_Cell(int row, int column);

// Strength of the cell, 0 for a cell outside the grid.
float vx_game_Strength(int row, int column);
