// Gameplay as the shell runs it: the one header the shell includes from
// game/. (The application object's p_GotoGame and p_Game, declared with it
// in shell/mygame.h, are defined in game/ too.)
#pragma once

// Clears the world arrays and the stars for a new run; no run is ending
// afterwards (the particle ring cursor stays).
int vx_pell_FlushGame();
// Starts the game-over banner with this reason unless one is running.
int vx_pell_EndGame(int reason);
// One banner update, while vx_pell_PELL_EndofGame counts: 160 updates, the
// shell takes over at 90, and the counter clears itself after 160.
int vx_pell_GameOver();
// Advances every particle one update and writes its sprite; the toolkit
// runs it at the end of every update, on every screen.
int vx_pell_DoParticles();
// Player 1's score and collected count, which the shell records when the
// run ends.
float vx_game_Score();
float vx_game_Collected();
