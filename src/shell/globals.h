// The game shell's module globals (screen selectors, settings and scores,
// controls, pointer, frame counters, camera, locks): declared here, defined
// in globals.cpp and given their start values by vx_shell_InitGlobals.
#pragma once

#include <vector>

#include "host/string.h"
// The settings, the frame-rate record, the camera and the shell state the
// toolkit acts on live with the toolkit.
#include "toolkit/globals.h"

// Screen selectors.
extern int vx_pell_PELL_Loader;         // loading step 1-61; 0 once everything is loaded
extern int vx_pell_PELL_GameMode;       // screen mode, below
extern int vx_pell_PELL_OptCred;        // overlay shown instead of the mode, below
enum { MODE_MENU = 0, MODE_RECORD_RUN = 1, MODE_RUN = 10, MODE_START_RUN = 11 };
enum { OVERLAY_NONE = 0, OVERLAY_OPTIONS = 1, OVERLAY_CREDITS = 2, OVERLAY_NAME = 3 };
extern int vx_pell_PELL_EndofGame;      // game-over banner counter, 0 when no run is ending
extern int vx_pell_PELL_EndReason;      // why: the banner's words, below
enum { END_FELL = 0, END_LEVEL = 1, END_QUIT = 2, END_CUDDLED = 3 };

// Other shell state.
enum { GAME_NUMBER = 507 };             // vx_pell_PELL_GameNum from the start: names the game's data folder
extern int vx_pell_PELL_GameType;       // difficulty of the current run: 1 Easy, 2 Normal, 3 Hard
extern int vx_pell_PELL_LastPlay;       // difficulty of the last recorded run
extern int vx_pell_PELL_LastRank;       // its place 0-4 in the top five, or -1
extern int vx_pell_HasQuit;             // 1 when the main menu offers "Quit"
extern int vx_pell_PELL_MixControls;    // 1: keyboard merged into pad 0
extern int vx_pell_PELL_ScreenshotMode; // screenshot mode on (setting 23)
extern int vx_pell_PELL_CredTickA, vx_pell_PELL_CredTickB;  // credits scroll state
extern int vx_pell_PELL_Creds;          // number of credit rows
extern int vx_pell_isOuya;              // console flag; always 0 here
extern std::vector<int> vx_pell_Joy_Disable;  // 10; element j = 1 silences joystick j

// Settings, name and scores (persisted as one record).
extern std::vector<int> vx_pell_PELL_Score;     // 10000; difficulty t owns a table from SCORE_TABLE t
// A difficulty's table: its best five (best first), its five most recent
// (newest first), and the collected count of each best.
enum { SCORE_TABLE = 20, SCORE_BEST = 0, SCORE_RECENT = 5, SCORE_COLLECTED = 10 };
extern std::vector<int> vx_pell_PELL_Username;  // 16 font frame numbers
extern int vx_pell_PELL_UserID;                 // user number carried in the record; 0 none
extern int vx_pell_PELL_Seed;                   // seed last given to the generator (123456 at start)

// Screen-local state and input locks.
extern std::vector<int> vx_pell_PELL_MenuPos;   // 50; each screen owns a few elements
extern std::vector<int> vx_pell_kdis;           // 50 key locks: 1 = used until released
extern std::vector<int> vx_pell_mdis;           // 50 pointer locks
// Elements of vx_pell_PELL_MenuPos, by the screen that owns them.
enum {
  POS_PAGE = 0,           // main menu: 1 the main list, 2 the difficulty list
  POS_MAIN_CURSOR = 1,    // the main list's cursor
  POS_LIST_CURSOR = 2,    // the difficulty list's cursor; the scoreboard shows its table
  POS_PARTING = 5,        // how far the menu's triangles have parted
  POS_INTRO = 10,         // the menu's intro counter; -64 while loading or in a run
  POS_LIST_LENGTH = 12,   // entries of the difficulty list
  POS_PAUSE_ROW = 40,     // the pause column's row: 0 quit, 1 resume, 2 options
  POS_PAUSE_COLUMN = 41,  // the pause column's x, -64..64
  POS_PAUSE_IDLE = 42,    // updates since the last press or key move
  POS_PAUSE_GEAR = 43,    // the options gear's angle
  POS_OPT_VELOCITY = 46,  // options: the list's fling velocity
  POS_OPT_TARGET = 47,    // options: the scroll target
  POS_NAME_CURSOR = 47,   // name entry: the cursor (the same element)
  POS_OPT_SCROLL = 48,    // options: the scroll position
  POS_OPT_ROW = 49,       // options: the highlighted row
};
// Elements of vx_pell_kdis, by the screen that owns them; vx_pell_LockKeys
// sets them all.
enum {
  LOCK_MENU = 0,           // the menus' shared lock
  LOCK_NAME_ONCE = 0,      // name entry: its one-shot lock,
  LOCK_NAME_COUNTDOWN = 1, // the repeat countdown
  LOCK_NAME_INTERVAL = 2,  // and the repeat interval (updates)
  LOCK_JUMP = 1,           // the game step
  LOCK_PAUSE_COLUMN = 1,   // the pause column's keys
  LOCK_ESCAPE = 20,        // the run's escape toggle
  LOCK_OPT_CONFIRM = 30,   // options
  LOCK_OPT_SIDEWAYS = 31,
  LOCK_OPT_UPDOWN = 32,
  LOCK_OPT_TOGGLE = 33,
  LOCK_OPT_POINTER = 34,   // also -1 while a drag scrolls, -2 while a slider is held
  LOCK_BACK = 38,          // options and credits: leaving
  LOCK_OPT_FLING = 47,     // options: the list is being flung
};
// Rows of the pause column and pages of the main menu.
enum { PAUSE_QUIT = 0, PAUSE_RESUME = 1, PAUSE_OPTIONS = 2 };
enum { PAGE_MAIN = 1, PAGE_DIFFICULTY = 2 };
// Element of vx_pell_mdis: the pause button.
enum { LOCK_PAUSE_BUTTON = 0 };
extern std::vector<String> vx_pell_PELL_Cred;   // 1024 credit texts
// The pause overlay's toy, below; hit h (1-899) of the rally keeps its trail
// point at 5h+10 (angle), 5h+11 (drift), 5h+12 (colour).
extern std::vector<float> vx_pell_paused;       // 5200
enum {
  TOY_ANGLE = 0,  // the ring's angle, degrees
  TOY_X = 1,      // the ball
  TOY_Y = 2,
  TOY_VX = 3,     // its velocity
  TOY_VY = 4,
  TOY_SPEED = 5,
  TOY_COOL = 6,   // hit cool-down, updates
  TOY_SPIN = 7,   // the ring's spin
  TOY_RALLY = 8,  // hits in this rally
  TOY_BEST = 9,   // the best rally of the program run
};

// Controls and pointer, rebuilt every update.
extern std::vector<float> vx_pell_PELL_Control; // 500: keyboard block, then joysticks 0-3
// Channels: element k of each block of 100.
enum {
  CH_UP = 0,  // held 0 or 1 (a merged block can read 2)
  CH_LEFT = 3,
  CH_RIGHT = 5,
  CH_DOWN = 8,
  CH_FIRST = 10,  // confirm, jump
  CH_SECOND = 11,
  CH_THIRD = 12,
  CH_FOURTH = 13,
  CH_FIFTH = 14,
  CH_SIXTH = 15,
  CH_ESCAPE = 20,  // escape, pause, back
  CH_X = 21,       // left stick or the arrow keys' ramp, -1..1
  CH_Y = 22,
  CH_RX = 31,      // right stick
  CH_RY = 32,
  CH_ESCAPE_TOO = 99,  // vx_pell_PlayKey reads channel 20 for it
};
extern std::vector<float> vx_pell_PELL_Touch;   // 128: finger i from 10i, then the pointer
enum { TOUCH_DOWN = 0, TOUCH_X = 1, TOUCH_Y = 2 };  // of finger i, from 10i
enum { TOUCH_POINTER_DOWN = 100, TOUCH_POINTER_X = 101, TOUCH_POINTER_Y = 102 };
extern int vx_pell_mdAll;                       // 1 while the pointer is down
extern int vx_pell_mwx, vx_pell_mwy;            // position at the previous update; -100 when up
extern int vx_pell_msx, vx_pell_msy;            // drag step since the previous update

// Image slots as the loading screen fills them (vx_pell_PELL_Img). Slots
// above 69 are shared "common/" files, the others the game's own.
enum {
  IMG_BLOCKS = 1,       // the city's blocks, 32 x 32 frames of 16 pixels
  IMG_CRACKED = 2,      // the same, cracked
  IMG_SPRITES = 3,      // objects and the character
  IMG_MENU_PANELS = 68, // the main menu's three sliding panels
  IMG_TITLE = 69,       // the game's title
  IMG_DEBRIS = 70,      // particle shapes
  IMG_SHAPES = 71,
  IMG_SMOKE = 72,       // sparkles and puffs
  IMG_CLUSTER = 73,
  IMG_STARS = 74,       // the star field and the scoreboard's chart
  IMG_BUTTONS = 80,
  IMG_OPTIONS = 81,     // option icons and the overlays' backdrop tile
  IMG_SCOREBOARD = 82,
  IMG_ICONS = 90,       // pause, quit, back, the pause column
  IMG_CIRCLE = 91,      // the pause and credits rings
  IMG_LOGO_TILES = 95,  // the loading screen's tile logo
  IMG_LOGO = 96,        // the same file as one frame; not drawn
  IMG_FONT = 99,
};
// Sound slots (vx_pell_PELL_SFX): 1-6 the game's own, above 69 shared.
enum {
  SFX_EXPLOSION = 1,
  SFX_JUMP = 2,
  SFX_TAKEN_IN = 3,
  SFX_LANDING = 4,
  SFX_GRAB = 5,
  SFX_CHIME = 6,    // a block settling, points scored
  SFX_JINGLE = 96,  // the loading jingle, again at the end of a run
  SFX_MOVE = 98,    // a cursor move
  SFX_CHOOSE = 99,  // a choice
};

void vx_shell_InitGlobals();
