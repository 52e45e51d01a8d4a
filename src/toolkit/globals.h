// The toolkit's module globals (sprite list, draw state, image and sound
// slots, virtual screen, font): declared here, defined in globals.cpp and
// given their start values by vx_toolkit_InitGlobals at vxInit.
#pragma once

#include <cstdint>
#include <vector>

#include "host/string.h"

class c_Image;
class c_Sound;

// Sprite list: 20-float records written during an update.
extern std::vector<float> vx_pell_PELL_Draw;     // 150000; record k at 20k..20k+19
extern int vx_pell_Sprtup;                       // records written since the list was emptied
constexpr int kRecordFloats = 20;
// Elements of a sprite record. 0-8 are the draw state's slots 0-8 as they
// stood; the rest depend on the kind.
enum {
  REC_ALPHA = 0,
  REC_RED = 1,
  REC_GREEN = 2,
  REC_BLUE = 3,
  REC_SCALE_X = 4,
  REC_SCALE_Y = 5,
  REC_ROTATION = 6,
  REC_KIND = 9,
  REC_SLOT = 10,   // image: its slot
  REC_X = 11,      // image: handle; rectangle: top-left corner; triangle, line: first point
  REC_Y = 12,
  REC_FRAME = 13,  // image
  REC_W = 13,      // rectangle
  REC_H = 14,
  REC_X2 = 13,     // triangle, line
  REC_Y2 = 14,
  REC_X3 = 15,     // triangle
  REC_Y3 = 16,
};
// Record kinds.
enum { SPRITE_IMAGE = 1, SPRITE_RECT = 2, SPRITE_TRIANGLE = 4, SPRITE_LINE = 5 };
// Draw state: 50 style slots; slots 0-8 are copied into every record.
extern std::vector<float> vx_pell_PELL_DrawStyle;
enum {
  STYLE_ALPHA = 0,
  STYLE_RED = 1,
  STYLE_GREEN = 2,
  STYLE_BLUE = 3,
  STYLE_SCALE_X = 4,
  STYLE_SCALE_Y = 5,
  STYLE_ROTATION = 6,
  STYLE_BACK_RED = 11,     // the background now shown, red, green, blue (11-13)
  STYLE_BACK_ALPHA = 14,
  STYLE_BACK_TARGET = 15,  // the colour it eases toward, red, green, blue (15-17)
};

// Image slots 0-149 (the loading screen fills them).
extern std::vector<c_Image*>& vx_pell_PELL_Img;  // none until loaded
extern std::vector<float> vx_pell_PELL_ImgW;     // frame width given at load
extern std::vector<float> vx_pell_PELL_ImgH;     // frame height given at load
extern std::vector<int> vx_pell_PELL_ImgD;       // frame count given at load

// Frame composition.
extern int vx_pell_PELL_TargetSize;              // virtual length of the longer side (800)
extern float vx_pell_PELL_Scale;                 // window pixels per virtual unit, each render
extern int vx_pell_jscrw, vx_pell_jscrh;         // virtual screen size (800 x 600 at start)
extern int vx_pell_RealW, vx_pell_RealH;         // window size seen by the last render
extern int vx_pell_WRealW, vx_pell_WRealH;       // the same values again
extern int vx_pell_PELL_Orientation;             // 1 while portrait
extern std::vector<float> vx_pell_PELL_Buffer;   // the handed-over list the render replays
extern int vx_pell_Bufferup;                     // records in it
extern bool vx_pell_BufferShown;                 // it has been replayed (and so consumed) once
extern std::vector<float> vx_pell_PELL_Shown;    // 7500: each record's alpha before it was consumed
extern int vx_pell_PELL_Fullscreen;              // 1 while the toolkit made the window full screen
// What decides a frame's pixels, kept for the last frame drawn: a render
// whose own is the same may leave the back buffer as it is, to be shown
// again (vx_pell_RenderWorld). Compared bit for bit.
struct vx_FrameKey {
  int window[4] = {0, 0, 0, 0};  // width, height, the host's screen count, the context's count
  unsigned changes = 0;          // vx_graphics_changes once the frame was drawn
  uint32_t clear = 0;            // the clear's colour as the renderer packs it
  float border = 0;
  std::vector<float> records;    // the list as drawn, each alpha as shown
  std::vector<const c_Image*> images;  // each record's image; null for a shape or an empty slot
};
extern vx_FrameKey vx_pell_DrawnKey;
extern bool vx_pell_DrawnValid;                  // false: the next frame is drawn whatever it is
extern bool vx_pell_DrawnTwice;                  // that frame was drawn twice in a row
extern int vx_pell_StillRenders;                 // renders since the last that drew

// Font.
extern int vx_pell_PELL_Font;                    // image slot of the font, 0 when none
extern std::vector<int> vx_pell_PELL_FontKern;   // 112 advances; entry k for code k + 32

// Sound slots and the tune.
extern std::vector<c_Sound*>& vx_pell_PELL_SFX;  // sound slots 0-99
extern int vx_pell_PELL_LChan;                   // sound channel used last (0-31)
extern String vx_pell_PELL_LastTune;             // name of the tune last started
extern int vx_pell_PELL_MusicPlaying;            // 0 none, 1 playing, 2 paused

// The shell's state that the toolkit acts on; the shell writes it.
extern int vx_pell_PELL_GameNum;                 // 507 after start; names the game's own files
extern int vx_pell_PELL_Paused;                  // 1 while the pause overlay is open: frames clear to black
extern int vx_pell_PELL_DebugMode;               // frame-rate display on (setting 22)
extern int vx_pell_mx, vx_pell_my;               // pointer position, virtual units (debug cursor)
// Settings by index (the shell persists them as one record; the toolkit
// reads the volumes and the border here). Indices 0-200 are persisted.
extern std::vector<int> vx_pell_PELL_Set;        // 256
enum {
  SET_MUSIC = 0,          // music volume 0-10
  SET_SFX = 1,            // sound-effect volume 0-10
  SET_PLAYS = 5,          // runs recorded
  SET_GAME = 6,           // the game number, stamped by every save and checked on load
  SET_INVERT_LEFT = 11,   // 1: the left stick's y is inverted
  SET_INVERT_RIGHT = 12,  // 1: the right stick's y is inverted
  SET_BORDER = 21,        // overscan border of the frame composition; forced to 0 on load
  SET_FRAMERATE = 22,     // frame-rate display
  SET_SCREENSHOT = 23,    // screenshot mode
  SET_UNUSED = 99,        // read by nothing: the options' button rows park their value here
  SET_LOADED = 100,       // 1 once the loading screen has run; read by nothing
};
// Frame-rate record.
extern std::vector<float> vx_pell_PELL_Data;     // 50
enum {
  DATA_UPDATE_RATE = 1,    // updates in the last whole second
  DATA_RENDER_RATE = 2,    // renders in the last whole second
  DATA_SPRITES = 3,        // records the last render replayed
  DATA_UPDATE_SINCE = 6,   // clock reading at which the second being counted began
  DATA_RENDER_SINCE = 7,
  DATA_UPDATE_COUNT = 8,   // counted so far in that second
  DATA_RENDER_COUNT = 9,
  DATA_UPDATES = 48,       // since start
  DATA_RENDERS = 49,
};

// Installed by the shell: gameplay's particle step, which vx_pell_Buffer
// runs first at the end of every update. Null runs nothing.
extern int (*vx_toolkit_particleStep)();

// Camera, eased toward its aim by each render (nothing aims it in this game).
extern float vx_pell_aimx, vx_pell_aimy;
extern float vx_pell_scrx, vx_pell_scry;
extern float vx_pell_PELL_ScrollX, vx_pell_PELL_ScrollY;  // the last render's step

void vx_toolkit_InitGlobals();
