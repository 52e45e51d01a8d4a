// Definitions and start values of the toolkit's module globals.
#include "toolkit/globals.h"

// Storage for the toolkit's globals, all empty or zero until vx_toolkit_InitGlobals sizes and
// fills them, so nothing may index a vector before that call. It gives the sprite list and the
// replay buffer 150000 floats each, which is 7500 records of 20 floats. It gives 150 image slots,
// 100 sound slots, 256 settings and a 50-entry frame-rate record, and starts the virtual screen at
// 800 x 600. The font advances come from KernTable.
std::vector<float> vx_pell_PELL_Draw;
int vx_pell_Sprtup = 0;
std::vector<float> vx_pell_PELL_DrawStyle;
// The slots own what they hold for the whole process; the arrays themselves
// are never destroyed, so nothing loaded looks leaked at exit.
std::vector<c_Image*>& vx_pell_PELL_Img = *new std::vector<c_Image*>;
std::vector<float> vx_pell_PELL_ImgW;
std::vector<float> vx_pell_PELL_ImgH;
std::vector<int> vx_pell_PELL_ImgD;
int vx_pell_PELL_TargetSize = 0;
float vx_pell_PELL_Scale = 0;
int vx_pell_jscrw = 0, vx_pell_jscrh = 0;
int vx_pell_RealW = 0, vx_pell_RealH = 0;
int vx_pell_WRealW = 0, vx_pell_WRealH = 0;
int vx_pell_PELL_Orientation = 0;
std::vector<float> vx_pell_PELL_Buffer;
bool vx_pell_BufferShown = false;
vx_FrameKey vx_pell_DrawnKey;
bool vx_pell_DrawnValid = false;
bool vx_pell_DrawnTwice = false;
int vx_pell_StillRenders = 0;
std::vector<float> vx_pell_PELL_Shown;
int vx_pell_Bufferup = 0;
int vx_pell_PELL_Fullscreen = 0;
int vx_pell_PELL_Font = 0;
std::vector<int> vx_pell_PELL_FontKern;
std::vector<c_Sound*>& vx_pell_PELL_SFX = *new std::vector<c_Sound*>;
int vx_pell_PELL_LChan = 0;
String vx_pell_PELL_LastTune;
int vx_pell_PELL_MusicPlaying = 0;
int vx_pell_PELL_GameNum = 0;
int vx_pell_PELL_Paused = 0;
int vx_pell_PELL_DebugMode = 0;
int vx_pell_mx = 0, vx_pell_my = 0;
std::vector<int> vx_pell_PELL_Set;
std::vector<float> vx_pell_PELL_Data;
float vx_pell_aimx = 0, vx_pell_aimy = 0;
float vx_pell_scrx = 0, vx_pell_scry = 0;
float vx_pell_PELL_ScrollX = 0, vx_pell_PELL_ScrollY = 0;
int (*vx_toolkit_particleStep)() = nullptr;

namespace {
// Advance widths in font pixels for codes 32-143.
std::vector<int> KernTable() {
  // Index c - 32 covers codes 32-143. The set calls stop at 126, so codes 127-143 keep an advance
  // of 0. For example, 'A' (65) falls in 60-90 and gets 22, and 'i' (105) gets 11.
  std::vector<int> k(112, 0);
  auto set = [&](int from, int to, int advance) {
    for (int c = from; c <= to; ++c) k[c - 32] = advance;
  };
  set(32, 32, 24);
  set(33, 33, 9);
  set(34, 34, 17);
  set(35, 38, 22);
  set(39, 39, 9);
  set(40, 41, 15);
  set(42, 42, 23);
  set(43, 43, 22);
  set(44, 44, 9);
  set(45, 45, 22);
  set(46, 46, 9);
  set(47, 57, 22);
  set(58, 59, 9);
  set(60, 90, 22);
  set(91, 91, 15);
  set(92, 92, 22);
  set(93, 93, 15);
  set(94, 95, 22);
  set(96, 96, 9);
  set(97, 104, 22);
  set(105, 105, 11);
  set(106, 106, 18);
  set(107, 107, 22);
  set(108, 108, 9);
  set(109, 122, 22);
  set(123, 123, 18);
  set(124, 124, 9);
  set(125, 125, 18);
  set(126, 126, 22);
  return k;
}
}  // namespace

void vx_toolkit_InitGlobals() {
  // This is 7500 records of kRecordFloats, the same count as the 7500 entries of PELL_Shown below.
  vx_pell_PELL_Draw.assign(150000, 0.0f);
  vx_pell_Sprtup = 0;
  vx_pell_PELL_DrawStyle.assign(50, 0.0f);
  // Empty slots hold null, which the frame key records for an empty slot.
  vx_pell_PELL_Img.assign(150, nullptr);
  vx_pell_PELL_ImgW.assign(150, 0.0f);
  vx_pell_PELL_ImgH.assign(150, 0.0f);
  vx_pell_PELL_ImgD.assign(150, 0);
  // The longer side targets 800, and 800 x 600 holds until vx_pell_FitScreen recomputes the
  // virtual screen size.
  vx_pell_PELL_TargetSize = 800;
  vx_pell_PELL_Scale = 0;
  vx_pell_jscrw = 800;
  vx_pell_jscrh = 600;
  vx_pell_RealW = vx_pell_RealH = vx_pell_WRealW = vx_pell_WRealH = 0;
  vx_pell_PELL_Orientation = 0;
  vx_pell_PELL_Buffer.assign(150000, 0.0f);
  vx_pell_Bufferup = 0;
  vx_pell_BufferShown = false;
  vx_pell_DrawnValid = false;
  vx_pell_DrawnTwice = false;
  vx_pell_StillRenders = 0;
  vx_pell_PELL_Shown.assign(7500, 0.0f);
  vx_pell_PELL_Fullscreen = 0;
  vx_pell_PELL_Font = 0;
  vx_pell_PELL_FontKern = KernTable();
  // Null slots make the delete in vx_pell_LoadSFX do nothing the first time a slot is loaded.
  vx_pell_PELL_SFX.assign(100, nullptr);
  vx_pell_PELL_LChan = 0;
  vx_pell_PELL_LastTune = String();
  vx_pell_PELL_MusicPlaying = 0;
  vx_pell_PELL_GameNum = 0;
  vx_pell_PELL_Paused = 0;
  vx_pell_PELL_DebugMode = 0;
  vx_pell_mx = vx_pell_my = 0;
  vx_pell_PELL_Set.assign(256, 0);
  vx_pell_PELL_Data.assign(50, 0.0f);
  vx_pell_aimx = vx_pell_aimy = vx_pell_scrx = vx_pell_scry = 0;
  vx_pell_PELL_ScrollX = vx_pell_PELL_ScrollY = 0;
  // While this is null, vx_pell_Buffer runs no particle step.
  vx_toolkit_particleStep = nullptr;
}
