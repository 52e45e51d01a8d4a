// The start of a run: a cleared world, a fresh clock-derived random state,
// the city of 32 columns with its two towers, the character in the air and
// the dropper's start values. The city's random draws come in a fixed order:
// per column height, style, then one frame per block from the bottom up.
#include <cmath>
#include <cstdint>

#include "game/globals.h"
#include "game/game.h"
#include "game/world.h"
#include "host/app.h"
#include "host/random.h"
#include "shell/globals.h"
#include "shell/mygame.h"
#include "toolkit/globals.h"
#include "toolkit/sound.h"

int c_MyGame::p_GotoGame() {
  vx_pell_FlushGame();

  const int W = vx_pell_jscrw, H = vx_pell_jscrh;
  std::vector<float>& p = vx_pell_plr;
  p[PLR_X] = static_cast<float>(W / 2);
  p[PLR_Y] = static_cast<float>(H / 2);

  for (int c = 0; c < 32; ++c) {
    const int h = vx_num_Trunc(std::floor(vx_random_Rnd2(3, 8.99f)));
    const int g = vx_num_Trunc(std::floor(vx_random_Rnd2(0, 31.99f)));
    // The towers draw a height too, so every column takes the same draws.
    const int top = (c == 5 || c == 26) ? 10 : 24 - h;
    for (int r = 24; r >= top; --r) {
      const size_t cell = static_cast<size_t>(vx_game_Cell(r, c));
      vx_pell_grid[cell + CELL_STRENGTH] = 10;
      const int row = vx_num_Trunc(std::floor(vx_random_Rnd2(0, 31.99f)));
      vx_pell_grid[cell + CELL_FRAME] = static_cast<float>(g + 32 * row);
    }
  }

  p[PLR_SPAWN_TIMER] = 200;  // the first object drops on update 41
  p[PLR_SPAWN_INTERVAL] = 240;
  p[PLR_FUSE] = 240;

  vx_game_runField = vx_game_Field();
  vx_pell_PlayTune("Xcited", 1);
  vx_pell_PELL_GameMode = MODE_RUN;
  return 0;
}
