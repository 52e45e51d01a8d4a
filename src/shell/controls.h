// Per-update housekeeping and control mixing: frame counters, the function
// keys, background easing, the pointer record and the control channels that
// every screen reads instead of the input device. The globals are in
// shell/globals.h.
#pragma once

int vx_pell_UpdateWorld();
int vx_pell_DoControls();

// CH_ESCAPE_TOO stands for CH_ESCAPE. pad -2 sums all five blocks, -1 is the
// keyboard (the merged player while mixing is on), 0-3 a joystick.
float vx_pell_PlayKey(int channel, int pad = -2);
// stick 0: CH_X (left stick or keys), stick 1: CH_RX.
float vx_pell_ControlX(int pad, int stick);
// Any value but 0 counts as held: a merged block can read 2.
inline bool vx_shell_Held(int channel) { return vx_pell_PlayKey(channel) != 0; }
int vx_pell_LockKeys();
int vx_pell_MixControls();
int vx_pell_SetOUYA(int flag);

// Pointer tests over the ten fingers (a held left button is finger 0).
int vx_pell_MouseIn(float x, float y, float w, float h);
int vx_pell_MouseIn_Centered(float x, float y, float w, float h);
int vx_pell_MouseIn_Radius(float x, float y, float r);
float vx_pell_Dist(float x1, float y1, float x2, float y2);
