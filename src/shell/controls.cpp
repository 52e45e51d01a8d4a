// Per-update housekeeping (frame counters, F1/F2/F4/F11, background easing,
// pointer record, volumes) and the five blocks of control channels built
// from the keyboard and joysticks 0-3. Reads the input device through the
// vx_input_ functions; nothing here allocates.
#include "shell/controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/audio.h"
#include "host/app.h"
#include "host/errors.h"
#include "host/numeric.h"
#include "input/input.h"
#include "shell/globals.h"
#include "toolkit/frame.h"
#include "toolkit/globals.h"

namespace {

int SaturatedDifference(int a, int b) {
  const int64_t d = static_cast<int64_t>(a) - b;
  return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : static_cast<int>(d);
}

// 1 - flag, wrapping: a flag loaded from a hand-edited record can be any int.
int Toggle(int flag) { return static_cast<int>(1u - static_cast<unsigned>(flag)); }

// [SECTION] Channel table

// Keys end at 0, joystick buttons at -1 (button 0 is real).
struct Binding {
  int channel;
  int keys[5];
  int buttons[4];
};

const Binding kBindings[] = {
    {CH_UP, {KEY_UP, KEY_W, KEY_KP_8, 0}, {9, -1}},
    {CH_LEFT, {KEY_LEFT, KEY_A, KEY_KP_4, 0}, {8, -1}},
    {CH_RIGHT, {KEY_RIGHT, KEY_D, KEY_KP_6, 0}, {10, -1}},
    {CH_DOWN, {KEY_DOWN, KEY_S, KEY_KP_2, KEY_KP_5, 0}, {11, -1}},
    {CH_FIRST, {KEY_Z, KEY_J, KEY_SPACE, KEY_ENTER, 0}, {0, -1}},
    {CH_SECOND, {KEY_X, KEY_K, KEY_CONTROL, 0}, {1, -1}},
    {CH_THIRD, {KEY_C, KEY_L, KEY_SHIFT, 0}, {2, -1}},
    {CH_FOURTH, {KEY_V, KEY_I, 0}, {3, -1}},
    {CH_FIFTH, {KEY_B, KEY_U, 0}, {4, -1}},
    {CH_SIXTH, {KEY_N, KEY_O, 0}, {5, -1}},
    {CH_ESCAPE, {KEY_ESCAPE, KEY_GRAVE, KEY_DELETE, KEY_BACKSPACE, 0}, {6, 7, 14, -1}},
};
const int kDirections = 4;  // the first four bindings are up, left, right, down

// Channels rebuilt from scratch each update; the axes CH_X and CH_Y carry over.
const int kCleared[] = {CH_UP,    CH_LEFT, CH_RIGHT, CH_DOWN,  CH_FIRST, CH_SECOND, CH_THIRD,
                        CH_FOURTH, CH_FIFTH, CH_SIXTH, CH_ESCAPE, CH_RX,    CH_RY};

// pad -1 is the keyboard; 0-3 a joystick.
bool Held(const Binding& b, int pad) {
  if (pad < 0) {
    for (const int* k = b.keys; *k != 0; ++k)
      if (vx_input_KeyDown(*k)) return true;
    return false;
  }
  for (const int* n = b.buttons; *n != -1; ++n)
    if (vx_input_KeyDown(KEY_JOY_BASE + 32 * pad + *n)) return true;
  return false;
}

// Moves v 0.25 toward 0 without crossing it.
float Centre(float v) {
  if (v > 0) return v > 0.25f ? v - 0.25f : 0.0f;
  if (v < 0) return v < -0.25f ? v + 0.25f : 0.0f;
  return v;
}

void BuildBlock(int pad) {
  float* ch = &vx_pell_PELL_Control[static_cast<size_t>(100 * (pad + 1))];
  for (int k : kCleared) ch[k] = 0;

  bool dir[kDirections];
  for (int i = 0; i < kDirections; ++i) dir[i] = Held(kBindings[i], pad);
  for (const Binding& b : kBindings)
    if (b.channel >= CH_FIRST && Held(b, pad)) ch[b.channel] = 1;
  const bool up = dir[0], left = dir[1], right = dir[2], down = dir[3];

  float lx = 0, ly = 0;
  if (pad >= 0) {
    float rx = vx_input_JoyX(1, pad), ry = vx_input_JoyY(1, pad);
    if (vx_pell_PELL_Set[SET_INVERT_RIGHT] == 1) ry = -ry;
    if (std::fabs(rx) > 0.3f || std::fabs(ry) > 0.3f) {
      ch[CH_RX] = rx;
      ch[CH_RY] = ry;
    }
    lx = vx_input_JoyX(0, pad);
    ly = vx_input_JoyY(0, pad);
    if (vx_pell_PELL_Set[SET_INVERT_LEFT] == 1) ly = -ly;
    // The dead zone is a square: one axis outside keeps both as read.
    if (std::fabs(lx) < 0.3f && std::fabs(ly) < 0.3f) lx = ly = 0;
  }

  if (!left && !right && lx == 0) ch[CH_X] = Centre(ch[CH_X]);
  if (!up && !down && ly == 0) ch[CH_Y] = Centre(ch[CH_Y]);
  if (left) ch[CH_X] -= 0.4f;
  if (right) ch[CH_X] += 0.4f;
  if (up) ch[CH_Y] -= 0.4f;
  if (down) ch[CH_Y] += 0.4f;
  ch[CH_X] = std::clamp(ch[CH_X], -1.0f, 1.0f);
  ch[CH_Y] = std::clamp(ch[CH_Y], -1.0f, 1.0f);

  // x at exactly 0.3 already overrides, y only above it; kept as it is.
  if (std::fabs(lx) >= 0.3f || std::fabs(ly) > 0.3f) {
    ch[CH_X] = lx;
    ch[CH_Y] = ly;
  }

  ch[CH_UP] = (up || ly < -0.3f) ? 1.0f : 0.0f;
  ch[CH_LEFT] = (left || lx < -0.3f) ? 1.0f : 0.0f;
  ch[CH_RIGHT] = (right || lx > 0.3f) ? 1.0f : 0.0f;
  ch[CH_DOWN] = (down || ly > 0.3f) ? 1.0f : 0.0f;

  if (pad >= 0 && vx_pell_Joy_Disable[static_cast<size_t>(pad)] == 1)
    for (int k = 0; k <= 32; ++k) ch[k] = 0;
}

// [SECTION] Pointer

// Window pixels to virtual units. Before the first render has set the
// scale it is 0; positions are then taken as they are rather than as
// infinities.
float ToVirtual(float pixels) {
  const float scale = vx_pell_PELL_Scale;
  if (!(scale > 0)) return pixels;
  return static_cast<float>(static_cast<long double>(pixels) / scale);
}

void BuildPointer() {
  std::vector<float>& t = vx_pell_PELL_Touch;
  t[TOUCH_POINTER_DOWN] = vx_input_KeyDown(KEY_MOUSE_LEFT) ? 1.0f : 0.0f;
  t[TOUCH_POINTER_X] = ToVirtual(vx_input_MouseX());
  t[TOUCH_POINTER_Y] = ToVirtual(vx_input_MouseY());
  bool lowerDown = false;
  for (int i = 0; i < 10; ++i) {
    float* f = &t[static_cast<size_t>(10 * i)];
    f[TOUCH_DOWN] = 0;
    if (!vx_input_KeyDown(KEY_TOUCH_BASE + i)) continue;
    f[TOUCH_DOWN] = 1;
    f[TOUCH_X] = ToVirtual(vx_input_TouchX(i));
    f[TOUCH_Y] = ToVirtual(vx_input_TouchY(i));
    if (!lowerDown) {
      t[TOUCH_POINTER_DOWN] = 1;
      t[TOUCH_POINTER_X] = f[TOUCH_X];
      t[TOUCH_POINTER_Y] = f[TOUCH_Y];
      lowerDown = true;
    }
  }

  vx_pell_mdAll = vx_num_Trunc(t[TOUCH_POINTER_DOWN]);
  vx_pell_mx = vx_num_Trunc(t[TOUCH_POINTER_X]);
  vx_pell_my = vx_num_Trunc(t[TOUCH_POINTER_Y]);
  if (vx_pell_mdAll > 0) {
    // A position below -99 is taken for "up" too: no step is reported then.
    if (vx_pell_mwx >= -99) {
      vx_pell_msx = SaturatedDifference(vx_pell_mx, vx_pell_mwx);
      vx_pell_msy = SaturatedDifference(vx_pell_my, vx_pell_mwy);
    }
    vx_pell_mwx = vx_pell_mx;
    vx_pell_mwy = vx_pell_my;
  } else {
    vx_pell_mwx = vx_pell_mwy = -100;
    vx_pell_mdis[LOCK_PAUSE_BUTTON] = 0;
  }
}

bool FingerIn(long double left, long double top, long double right, long double bottom) {
  for (int i = 0; i < 10; ++i) {
    const float* f = &vx_pell_PELL_Touch[static_cast<size_t>(10 * i)];
    if (f[TOUCH_DOWN] != 0 && left <= f[TOUCH_X] && f[TOUCH_X] <= right && top <= f[TOUCH_Y] && f[TOUCH_Y] <= bottom)
      return true;
  }
  return false;
}

}  // namespace

// [SECTION] Housekeeping

int vx_pell_UpdateWorld() {
  vx_pell_CountFrame(DATA_UPDATES, DATA_UPDATE_COUNT, DATA_UPDATE_SINCE, DATA_UPDATE_RATE);

  if (vx_pell_PELL_GameMode != MODE_RUN) {
    vx_pell_PELL_Paused = 0;
    vx_pell_PELL_MenuPos[POS_PAUSE_ROW] = PAUSE_RESUME;
  }

  if (vx_input_KeyHit(KEY_F1)) {
    vx_pell_PELL_DebugMode = Toggle(vx_pell_PELL_DebugMode);
    vx_pell_PELL_Set[SET_FRAMERATE] = vx_pell_PELL_DebugMode;
  }
  if (vx_input_KeyHit(KEY_F2)) {
    vx_pell_PELL_ScreenshotMode = Toggle(vx_pell_PELL_ScreenshotMode);
    vx_pell_PELL_Set[SET_SCREENSHOT] = vx_pell_PELL_ScreenshotMode;
  }
  if (vx_input_KeyHit(KEY_F11)) vx_pell_FullscreenFlip();
  if (vx_input_KeyHit(KEY_F4)) vxError("");

  // The background eases a sixteenth of the way to its target.
  float* shown = &vx_pell_PELL_DrawStyle[STYLE_BACK_RED];
  const float* target = &vx_pell_PELL_DrawStyle[STYLE_BACK_TARGET];
  for (int k = 0; k < 3; ++k) {
    const long double c = shown[k];
    shown[k] = static_cast<float>(c - (c - target[k]) * 0.0625L);
  }

  BuildPointer();
  vx_pell_DoControls();

  // 0.999 at full volume, not 1.
  int* set = vx_pell_PELL_Set.data();
  set[SET_MUSIC] = std::clamp(set[SET_MUSIC], 0, 10);
  vx_audio_SetMusicVolume(static_cast<float>(set[SET_MUSIC] * 0.0999L));
  set[SET_SFX] = std::clamp(set[SET_SFX], 0, 10);
  return 0;
}

// [SECTION] Control channels

int vx_pell_DoControls() {
  for (int pad = -1; pad <= 3; ++pad) BuildBlock(pad);
  // The merged block keeps the keyboard's share in its 21 and 22, so the
  // next update's centring and ramp act on it again: held keys reach 1
  // sooner there and it lingers after release.
  if (vx_pell_PELL_MixControls == 1) {
    std::vector<float>& c = vx_pell_PELL_Control;
    for (size_t k = 0; k < 100; ++k) c[100 + k] += c[k];
    c[100 + CH_X] = std::clamp(c[100 + CH_X], -1.0f, 1.0f);
    c[100 + CH_Y] = std::clamp(c[100 + CH_Y], -1.0f, 1.0f);
  }
  return 0;
}

// Channels outside 0-99 read 0, like pads outside -2..3.
float vx_pell_PlayKey(int channel, int pad) {
  if (channel == CH_ESCAPE_TOO) channel = CH_ESCAPE;
  if (channel < 0 || channel > 99) return 0;
  const std::vector<float>& c = vx_pell_PELL_Control;
  if (pad == -2) {
    long double sum = 0;
    for (size_t block = 0; block < 5; ++block) sum += c[100 * block + static_cast<size_t>(channel)];
    return static_cast<float>(sum);
  }
  if (pad == -1 && vx_pell_PELL_MixControls == 1) pad = 0;
  if (pad < -1 || pad > 3) return 0;
  return c[static_cast<size_t>(100 * (pad + 1) + channel)];
}

// Only the two sticks exist; any other pad or stick reads a centred axis.
float vx_pell_ControlX(int pad, int stick) {
  if (pad < -1 || pad > 3 || stick < 0 || stick > 1) return 0;
  if (pad == -1 && vx_pell_PELL_MixControls == 1) pad = 0;
  return vx_pell_PELL_Control[static_cast<size_t>(100 * (pad + 1) + (stick == 0 ? CH_X : CH_RX))];
}

int vx_pell_LockKeys() {
  std::fill(vx_pell_kdis.begin(), vx_pell_kdis.end(), 1);
  std::fill(vx_pell_mdis.begin(), vx_pell_mdis.end(), 1);
  return 0;
}

int vx_pell_MixControls() {
  vx_pell_PELL_MixControls = 1;
  return 0;
}

int vx_pell_SetOUYA(int flag) {
  vx_pell_isOuya = flag;
  if (flag == 1) vx_pell_HasQuit = 1;
  return 0;
}

// [SECTION] Pointer tests

int vx_pell_MouseIn(float x, float y, float w, float h) {
  const long double left = x, top = y;
  return FingerIn(left, top, left + w, top + h) ? 1 : 0;
}

int vx_pell_MouseIn_Centered(float x, float y, float w, float h) {
  const long double left = x - w / 2.0L, top = y - h / 2.0L;
  return FingerIn(left, top, left + w, top + h) ? 1 : 0;
}

int vx_pell_MouseIn_Radius(float x, float y, float r) {
  for (int i = 0; i < 10; ++i) {
    const float* f = &vx_pell_PELL_Touch[static_cast<size_t>(10 * i)];
    if (f[TOUCH_DOWN] != 0 && vx_pell_Dist(f[TOUCH_X], f[TOUCH_Y], x, y) <= r) return 1;
  }
  return 0;
}

float vx_pell_Dist(float x1, float y1, float x2, float y2) {
  const long double dx = static_cast<long double>(x1) - x2, dy = static_cast<long double>(y1) - y2;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
