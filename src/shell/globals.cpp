// Definitions and start values of the game shell's module globals.
#include "shell/globals.h"

#include "game/game.h"
#include "toolkit/globals.h"

// Zero until vx_shell_InitGlobals runs, and the vectors stay empty until then, so it must run
// before any update indexes them.
int vx_pell_PELL_Loader = 0;
int vx_pell_PELL_GameMode = 0;
int vx_pell_PELL_OptCred = 0;
int vx_pell_PELL_EndofGame = 0;
int vx_pell_PELL_EndReason = 0;
int vx_pell_PELL_GameType = 0;
int vx_pell_PELL_LastPlay = 0;
int vx_pell_PELL_LastRank = 0;
int vx_pell_HasQuit = 0;
int vx_pell_PELL_MixControls = 0;
int vx_pell_PELL_ScreenshotMode = 0;
int vx_pell_PELL_CredTickA = 0, vx_pell_PELL_CredTickB = 0;
int vx_pell_PELL_Creds = 0;
int vx_pell_isOuya = 0;
std::vector<int> vx_pell_Joy_Disable;
std::vector<int> vx_pell_PELL_Score;
std::vector<int> vx_pell_PELL_Username;
int vx_pell_PELL_UserID = 0;
int vx_pell_PELL_Seed = 0;
std::vector<int> vx_pell_PELL_MenuPos;
std::vector<int> vx_pell_kdis;
std::vector<int> vx_pell_mdis;
std::vector<String> vx_pell_PELL_Cred;
std::vector<float> vx_pell_paused;
std::vector<float> vx_pell_PELL_Control;
std::vector<float> vx_pell_PELL_Touch;
int vx_pell_mdAll = 0;
int vx_pell_mwx = 0, vx_pell_mwy = 0;
int vx_pell_msx = 0, vx_pell_msy = 0;

void vx_shell_InitGlobals() {
  vx_toolkit_particleStep = vx_pell_DoParticles;
  // Step 1 is the loading screen's first step, which loads the font and jingle; 0 would mean
  // loading has finished.
  vx_pell_PELL_Loader = 1;
  vx_pell_PELL_GameMode = 0;
  vx_pell_PELL_OptCred = 0;
  vx_pell_PELL_EndofGame = 0;
  vx_pell_PELL_EndReason = 0;
  vx_pell_PELL_GameType = 0;
  vx_pell_PELL_LastPlay = 0;
  vx_pell_PELL_LastRank = 0;
  vx_pell_HasQuit = 0;
  // Mixing starts on, so pad -1 reads the merged block at 100.
  vx_pell_PELL_MixControls = 1;
  vx_pell_PELL_ScreenshotMode = 0;
  vx_pell_PELL_CredTickA = vx_pell_PELL_CredTickB = 0;
  vx_pell_PELL_Creds = 0;
  vx_pell_isOuya = 0;
  vx_pell_Joy_Disable.assign(10, 0);
  vx_pell_PELL_Score.assign(10000, 0);
  vx_pell_PELL_Username.assign(16, 0);
  vx_pell_PELL_UserID = 0;
  vx_pell_PELL_Seed = 123456;
  vx_pell_PELL_MenuPos.assign(50, 0);
  vx_pell_kdis.assign(50, 0);
  vx_pell_mdis.assign(50, 0);
  // With 1024 texts, vx_pell_AddCredit accepts at most 204 rows of five.
  vx_pell_PELL_Cred.assign(1024, String());
  // Room for the toy's ten fields and trail points up to hit 899 (5 * 899 + 12 = 4507).
  vx_pell_paused.assign(5200, 0.0f);
  // Five blocks of 100: the keyboard at 0, joystick j at 100(j + 1).
  vx_pell_PELL_Control.assign(500, 0.0f);
  // Ten fingers of ten elements (0-99), then the pointer at 100-102.
  vx_pell_PELL_Touch.assign(128, 0.0f);
  vx_pell_mdAll = 0;
  vx_pell_mwx = vx_pell_mwy = 0;
  vx_pell_msx = vx_pell_msy = 0;
}
