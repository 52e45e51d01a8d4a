// c_MyGame's hooks: start-up, the per-update screen dispatch and the render,
// plus the end-of-run step that records a run in its score table. The
// screens themselves live in loading.cpp, menu.cpp, the overlays of
// overlays.h and game/.
#include "shell/mygame.h"

#include "game/game.h"
#include "host/numeric.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/overlays.h"
#include "shell/persist.h"
#include "toolkit/draw.h"
#include "toolkit/frame.h"
#include "toolkit/globals.h"
#include "toolkit/sound.h"

c_MyGame* c_MyGame::m_new() {
  c_App::m_new();
  // The data folder is known from the start, so the largest sheet can be
  // decoded while the window opens (see loading.cpp).
  vx_pell_PELL_GameNum = GAME_NUMBER;
  p_DecodeEarly();
  return this;
}

// [SECTION] Start-up

int c_MyGame::p_OnCreate() {
  vx_pell_PELL_GameNum = GAME_NUMBER;
  vx_pell_HasQuit = 1;
  vx_pell_PELL_MixControls = 1;
  vx_app_SetUpdateRate(60);
  vx_pell_SetCLSCol(0, 0, 0, 1);
  vx_pell_ResetDraw();
  vx_pell_PELL_Loader = 1;
  vx_pell_PELL_GameMode = MODE_MENU;
  vx_pell_Load();
  vx_pell_LockKeys();
  vx_pell_PELL_OptCred = OVERLAY_NONE;
  vx_pell_PELL_MenuPos[POS_PAGE] = PAGE_MAIN;
  vx_pell_PELL_MenuPos[POS_LIST_CURSOR] = 1;
  vx_pell_PELL_MenuPos[POS_PARTING] = vx_pell_jscrw - 32;
  // The world's clears, the star field and no run ending: a flush.
  vx_pell_FlushGame();
  vx_pell_DefaultCredits();
  vx_pell_AddCredit("", "", "", "", "");
  for (int& j : vx_pell_Joy_Disable) j = 0;
  p_LoadEarly();
  return 0;
}

// [SECTION] Dispatch

int c_MyGame::p_OnUpdate() {
  vx_pell_Sprtup = 0;
  vx_pell_ResetDraw();
  vx_pell_UpdateWorld();
  if (vx_pell_PELL_Loader > 0) p_LoadScreen();

  // Not "else": the update that finishes loading already shows the menu.
  if (vx_pell_PELL_Loader == 0) {
    if (vx_pell_PELL_GameMode != MODE_MENU) vx_pell_PELL_MenuPos[POS_INTRO] = -64;
    // An open overlay freezes the screen mode and the game-over banner.
    if (vx_pell_PELL_OptCred == OVERLAY_NONE) {
      switch (vx_pell_PELL_GameMode) {
        case MODE_MENU:
          p_MainMenu();
          break;
        case MODE_RECORD_RUN:
          p_GotoMenu();
          break;
        case MODE_START_RUN:
          p_GotoGame();
          break;
        case MODE_RUN:
          // An ending run keeps playing under its banner, never paused.
          if (vx_pell_PELL_EndofGame > 0) {
            vx_pell_PELL_Paused = 0;
            p_Game();
          } else if (vx_pell_PELL_Paused == 0) {
            p_Game();
          }
          vx_pell_InGame();
          break;
      }
      if (vx_pell_PELL_EndofGame > 0) vx_pell_GameOver();
    }
    // Each test sees the value the previous overlay may have just changed.
    if (vx_pell_PELL_OptCred == OVERLAY_OPTIONS) vx_pell_Options();
    if (vx_pell_PELL_OptCred == OVERLAY_CREDITS) vx_pell_Credits();
    if (vx_pell_PELL_OptCred == OVERLAY_NAME) vx_pell_EnterName();
  }
  vx_pell_Buffer();
  return 0;
}

int c_MyGame::p_OnRender() {
  vx_pell_RenderWorld();
  return 0;
}

// [SECTION] End of a run

int c_MyGame::p_GotoMenu() {
  vx_pell_PELL_GameMode = MODE_MENU;
  vx_pell_StopTune();
  vx_pell_LockKeys();

  const int t = vx_pell_PELL_GameType;
  const float s = vx_game_Score();
  const float v = vx_game_Collected();
  vx_pell_PELL_LastPlay = t;
  vx_pell_PELL_LastRank = -1;

  // Only a started run's difficulty has a table; anything else would write
  // outside the score array, so the run is then just counted.
  const int base = SCORE_TABLE * t;
  if (t >= 1 && base + SCORE_TABLE - 1 < static_cast<int>(vx_pell_PELL_Score.size())) {
    int* best = &vx_pell_PELL_Score[static_cast<size_t>(base + SCORE_BEST)];
    int* recent = &vx_pell_PELL_Score[static_cast<size_t>(base + SCORE_RECENT)];
    int* tally = &vx_pell_PELL_Score[static_cast<size_t>(base + SCORE_COLLECTED)];
    for (int r = 0; r < 5; ++r) {
      // The float score against the stored int, untruncated (12.5 beats 12)
      // and exactly, as the extended-precision comparison it always was.
      if (static_cast<long double>(s) > best[r]) {
        vx_pell_PELL_LastRank = r;
        for (int k = 4; k > r; --k) {
          best[k] = best[k - 1];
          tally[k] = tally[k - 1];
        }
        best[r] = vx_num_Trunc(s);
        tally[r] = vx_num_Trunc(v);
        break;
      }
    }
    for (int k = 4; k > 0; --k) recent[k] = recent[k - 1];
    recent[0] = vx_num_Trunc(s);
  }

  // A count loaded from a hand-edited record may sit at the int limit.
  if (vx_pell_PELL_Set[SET_PLAYS] < 2147483647) vx_pell_PELL_Set[SET_PLAYS] += 1;
  vx_pell_Save();
  return 0;
}
