// Per-update housekeeping and control channels, driven through the real
// input device and the host's joystick seam, one update at a time as the
// delegate brackets it.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "shell/controls.h"
#include "shell/persist.h"
#include "support/env.h"
#include "host_fixture.h"
#include "toolkit/globals.h"

namespace {

// Each test feeds input through the fixture's device and fed joystick state, then runs one Update.
// Results are read from flat global tables: the channel vector holds 100 floats per block, with
// the keyboard block first.
class ShellControls : public shell_fixture::HostFixture {
 protected:
  // One update in the same order the host uses: p_BeginUpdate, the world update, then p_EndUpdate.
  // Every check reads state only after the whole bracket, so housekeeping done in either half is
  // covered.
  void Update() {
    dev.p_BeginUpdate();
    vx_pell_UpdateWorld();
    dev.p_EndUpdate();
  }
  // A channel of the keyboard block (pad -1) or of joystick pad 0-3.
  static float Ch(int channel, int pad = -1) {
    // Block index is pad + 1, so pad -1 (keyboard) starts at 0, pad 0 at 100 and pad 3 at 400.
    // Tests therefore reset the vector to 500 floats. Example: Ch(CH_X, 1) reads element 200 +
    // CH_X.
    return vx_pell_PELL_Control[static_cast<size_t>(100 * (pad + 1) + channel)];
  }
};

// [SECTION] Axes

struct AxisCase {
  const char* name;
  int key;
  int channel;  // CH_X or CH_Y
  // +1 for keys that push the axis positive, -1 for negative ones; it multiplies both expected
  // tables.
  float sign;
};

// The merged block adds the keyboard's share into a value it carries over,
// so it climbs faster and lingers after the key is let go.
TEST_F(ShellControls, HeldKeyRampsTheKeyboardAxisAndLingersInTheMergedOne) {
  // While the key is held (updates 0-5) the keyboard axis climbs by 0.4 per update and caps at 1.
  // After release it falls by 0.25 per update and reaches 0 at update 9.
  const float keyboard[] = {0.4f, 0.8f, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0, 0, 0};
  // The merged block reaches 0.95 at update 1, where the keyboard is only at 0.8. It stays at 1
  // for three updates after release, then falls by 0.25 per update, reaching 0 at update 12.
  const float merged[] = {0.4f, 0.95f, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0};
  const AxisCase cases[] = {
      {"Right", KEY_RIGHT, CH_X, 1}, {"A", KEY_A, CH_X, -1}, {"S", KEY_S, CH_Y, 1}, {"keypad 8", KEY_KP_8, CH_Y, -1}};
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The axes carry over between updates, so each case starts from an all-zero table.
    vx_pell_PELL_Control.assign(500, 0.0f);
    for (int u = 0; u < 13; ++u) {
      // Held for updates 0-5 and released for 6-12, matching the split in the two tables.
      Key(c.key, u < 6);
      Update();
      EXPECT_FLOAT_EQ(Ch(c.channel), c.sign * keyboard[u]) << "update " << u;
      EXPECT_FLOAT_EQ(Ch(c.channel, 0), c.sign * merged[u]) << "update " << u;
      // CH_X + CH_Y - channel is the other axis: CH_Y when the case drives CH_X, and CH_X when it
      // drives CH_Y.
      EXPECT_EQ(Ch(CH_X + CH_Y - c.channel), 0) << "the other axis";
    }
  }
}

TEST_F(ShellControls, LeftAndRightTogetherHoldTheAxisWhereItWas) {
  Key(KEY_RIGHT, true);
  Update();
  Update();
  ASSERT_FLOAT_EQ(Ch(CH_X), 0.8f);
  // Right is still down. With both directions held, both direction channels read 1, but the axis
  // neither climbs nor falls.
  Key(KEY_LEFT, true);
  for (int u = 0; u < 3; ++u) {
    Update();
    EXPECT_FLOAT_EQ(Ch(CH_X), 0.8f) << "update " << u;
    EXPECT_EQ(Ch(CH_LEFT), 1);
    EXPECT_EQ(Ch(CH_RIGHT), 1);
  }
  Key(KEY_LEFT, false);
  Key(KEY_RIGHT, false);
  Update();
  // 0.8 - 0.25 = 0.55: releasing both keys gives the same single fall step as the keyboard table.
  EXPECT_FLOAT_EQ(Ch(CH_X), 0.55f);
}

struct StickCase {
  const char* name;
  float lx, ly, rx, ry;
  // Written into SET_INVERT_LEFT and SET_INVERT_RIGHT. In the cases only the y value is negated.
  int invert11, invert12;
  float x, y, rightX, rightY;  // CH_X, CH_Y, CH_RX, CH_RY
  std::vector<int> held;       // direction channels that are 1
};

TEST_F(ShellControls, SticksPassTheDeadZoneAndOverrideTheAxes) {
  // The cases show three things. While both axes stay inside the dead zone, every channel stays 0.
  // Once y leaves it (0.35), x is passed on as read even at 0.2. Exactly 0.3 overrides on x but
  // not on y, and a push of 0.3 lights no direction channel, while 0.35 or more does.
  const StickCase cases[] = {
      {"inside the dead zone", 0.2f, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, {}},
      {"y outside keeps x as read", 0.2f, 0.35f, 0, 0, 0, 0, 0.2f, 0.35f, 0, 0, {CH_DOWN}},
      {"x at the edge overrides", 0.3f, 0, 0, 0, 0, 0, 0.3f, 0, 0, 0, {}},
      // Outside the dead zone but not past the override: the axis stays.
      {"y at the edge does not", 0, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0, {}},
      {"full left", -0.9f, 0, 0, 0, 0, 0, -0.9f, 0, 0, 0, {CH_LEFT}},
      {"left stick y inverted", 0, 0.5f, 0, 0, 1, 0, 0, -0.5f, 0, 0, {CH_UP}},
      {"right stick", 0, 0, 0.5f, -0.1f, 0, 0, 0, 0, 0.5f, -0.1f, {}},
      {"right stick inside", 0, 0, 0.3f, 0.2f, 0, 0, 0, 0, 0, 0, {}},
      {"right stick y inverted", 0, 0, 0, 0.6f, 0, 1, 0, 0, 0, -0.6f, {}},
  };
  // Two pads are connected so that pad 1 exists. Its input belongs in block 200, and pad 0's block
  // must stay empty.
  Connect(2);
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.name);
    vx_pell_PELL_Control.assign(500, 0.0f);
    vx_pell_PELL_Set[SET_INVERT_LEFT] = c.invert11;
    vx_pell_PELL_Set[SET_INVERT_RIGHT] = c.invert12;
    // Stick index 0 feeds CH_X and CH_Y; index 1 feeds CH_RX and CH_RY.
    fed.Stick(1, 0, c.lx, c.ly);
    fed.Stick(1, 1, c.rx, c.ry);
    Update();
    const int pad = 1;
    EXPECT_FLOAT_EQ(Ch(CH_X, pad), c.x);
    EXPECT_FLOAT_EQ(Ch(CH_Y, pad), c.y);
    EXPECT_FLOAT_EQ(Ch(CH_RX, pad), c.rightX);
    EXPECT_FLOAT_EQ(Ch(CH_RY, pad), c.rightY);
    // A direction channel must read exactly 1 if it is listed in held, and 0 otherwise.
    for (int d : {CH_UP, CH_LEFT, CH_RIGHT, CH_DOWN}) {
      bool want = false;
      for (int h : c.held) want = want || h == d;
      EXPECT_EQ(Ch(d, pad), want ? 1.0f : 0.0f) << "direction channel " << d;
    }
    EXPECT_EQ(Ch(CH_X, 0), 0) << "joystick 1 stays out of the first player's block";
  }
}

// [SECTION] Buttons and pads

struct BindingCase {
  int channel;
  // The keys go to the keyboard block. The buttons are raw button indexes on pad 2, whose block
  // starts at 300.
  std::vector<int> keys, buttons;
};

TEST_F(ShellControls, EveryKeyAndButtonReachesItsChannel) {
  const BindingCase cases[] = {
      {CH_UP, {KEY_UP, KEY_W, KEY_KP_8}, {9}},
      {CH_LEFT, {KEY_LEFT, KEY_A, KEY_KP_4}, {8}},
      {CH_RIGHT, {KEY_RIGHT, KEY_D, KEY_KP_6}, {10}},
      {CH_DOWN, {KEY_DOWN, KEY_S, KEY_KP_2, KEY_KP_5}, {11}},
      {CH_FIRST, {KEY_Z, KEY_J, KEY_SPACE, KEY_ENTER}, {0}},
      {CH_SECOND, {KEY_X, KEY_K, KEY_CONTROL}, {1}},
      {CH_THIRD, {KEY_C, KEY_L, KEY_SHIFT}, {2}},
      {CH_FOURTH, {KEY_V, KEY_I}, {3}},
      {CH_FIFTH, {KEY_B, KEY_U}, {4}},
      {CH_SIXTH, {KEY_N, KEY_O}, {5}},
      {CH_ESCAPE, {KEY_ESCAPE, KEY_GRAVE, KEY_DELETE, KEY_BACKSPACE}, {6, 7}},
  };
  // Checks that, for the given pad, only the wanted channel of the table reads 1. Passing channel
  // -1 requires every listed channel of that block to be 0.
  auto expectOnly = [&](int pad, int channel) {
    for (const BindingCase& other : cases)
      EXPECT_EQ(Ch(other.channel, pad), other.channel == channel ? 1.0f : 0.0f) << "channel " << other.channel;
  };
  // Three pads are connected so that pad 2 exists.
  Connect(3);
  for (const BindingCase& c : cases) {
    for (int key : c.keys) {
      SCOPED_TRACE("key " + std::to_string(key));
      Key(key, true);
      Update();
      expectOnly(-1, c.channel);
      // Each key is released before the next one, so no two bindings are held in the same update.
      Key(key, false);
    }
    for (int b : c.buttons) {
      SCOPED_TRACE("button " + std::to_string(b));
      fed.Button(2, b, true);
      Update();
      expectOnly(2, c.channel);
      // A pad button must not leak into the keyboard block.
      expectOnly(-1, -1);
      fed.Button(2, b, false);
    }
  }
}

// A pad GLFW's gamepad database knows, behind a touchpad-like device the
// system lists first, with every setting at its default. At this seam an
// Xbox pad and a PlayStation pad are one and the same: GLFW's database has
// already turned the pad's own report into its standard layout (A / Cross
// south, B / Circle east ...). That it does so for the pads players have is
// shown by the end-to-end test, which lets real GLFW read a virtual Xbox 360
// pad and DualShock 4.
TEST_F(ShellControls, EveryPadButtonAndStickReachesItsChannelWithTheDefaultSettings) {
  // Defaults set SET_INVERT_LEFT to 1, which the final check confirms. The expectations show that
  // the mapped pad in slot 1 feeds the first player's block (pad 0) and m_joyStates[0]. The
  // unmapped device in slot 0 feeds nothing.
  vx_pell_SetDefaults();
  fed.pads[0] = MakePad({0, 0, 0, 0}, 5);  // unmapped, at rest
  fed.pads[1] = MakeGamepad();
  struct PadCase {
    const char* name;
    int button;  // GLFW's gamepad button held, or -1
    int axis;    // GLFW's gamepad axis pushed, or -1
    float value;
    std::vector<std::pair<int, float>> channels;  // the first player's channels that are not 0
    float leftTrigger = 0, rightTrigger = 0;      // the port's trigger values
  };
  // A d-pad press gives the same 0.4 first step as a held key. Guide and the stick clicks reach no
  // channel. The trigger pairs are worked values: left at 1 gives (1, -1), and right at 0 gives
  // (-0.5, 0.5).
  const PadCase cases[] = {
      {"A / Cross", GLFW_GAMEPAD_BUTTON_A, -1, 0, {{CH_FIRST, 1}}},
      {"B / Circle", GLFW_GAMEPAD_BUTTON_B, -1, 0, {{CH_SECOND, 1}}},
      {"X / Square", GLFW_GAMEPAD_BUTTON_X, -1, 0, {{CH_THIRD, 1}}},
      {"Y / Triangle", GLFW_GAMEPAD_BUTTON_Y, -1, 0, {{CH_FOURTH, 1}}},
      {"LB / L1", GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, -1, 0, {{CH_FIFTH, 1}}},
      {"RB / R1", GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, -1, 0, {{CH_SIXTH, 1}}},
      {"Back / Share", GLFW_GAMEPAD_BUTTON_BACK, -1, 0, {{CH_ESCAPE, 1}}},
      {"Start / Options", GLFW_GAMEPAD_BUTTON_START, -1, 0, {{CH_ESCAPE, 1}}},
      {"Guide / PS", GLFW_GAMEPAD_BUTTON_GUIDE, -1, 0, {}},
      {"left stick click / L3", GLFW_GAMEPAD_BUTTON_LEFT_THUMB, -1, 0, {}},
      {"right stick click / R3", GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, -1, 0, {}},
      {"d-pad up", GLFW_GAMEPAD_BUTTON_DPAD_UP, -1, 0, {{CH_UP, 1}, {CH_Y, -0.4f}}},
      {"d-pad down", GLFW_GAMEPAD_BUTTON_DPAD_DOWN, -1, 0, {{CH_DOWN, 1}, {CH_Y, 0.4f}}},
      {"d-pad left", GLFW_GAMEPAD_BUTTON_DPAD_LEFT, -1, 0, {{CH_LEFT, 1}, {CH_X, -0.4f}}},
      {"d-pad right", GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, -1, 0, {{CH_RIGHT, 1}, {CH_X, 0.4f}}},
      // The database gives a stick pushed up as -1.
      {"left stick up", -1, GLFW_GAMEPAD_AXIS_LEFT_Y, -1, {{CH_UP, 1}, {CH_Y, -1}}},
      {"left stick down", -1, GLFW_GAMEPAD_AXIS_LEFT_Y, 1, {{CH_DOWN, 1}, {CH_Y, 1}}},
      {"left stick left", -1, GLFW_GAMEPAD_AXIS_LEFT_X, -1, {{CH_LEFT, 1}, {CH_X, -1}}},
      {"left stick right", -1, GLFW_GAMEPAD_AXIS_LEFT_X, 1, {{CH_RIGHT, 1}, {CH_X, 1}}},
      {"left stick half up", -1, GLFW_GAMEPAD_AXIS_LEFT_Y, -0.5f, {{CH_UP, 1}, {CH_Y, -0.5f}}},
      {"right stick up", -1, GLFW_GAMEPAD_AXIS_RIGHT_Y, -1, {{CH_RY, -1}}},
      {"right stick down", -1, GLFW_GAMEPAD_AXIS_RIGHT_Y, 0.5f, {{CH_RY, 0.5f}}},
      {"right stick left", -1, GLFW_GAMEPAD_AXIS_RIGHT_X, -1, {{CH_RX, -1}}},
      {"right stick right", -1, GLFW_GAMEPAD_AXIS_RIGHT_X, 0.5f, {{CH_RX, 0.5f}}},
      // No channel reads the triggers; they reach the port's trigger values,
      // sharing one axis as on the pad the tables were written for.
      {"LT / L2", -1, GLFW_GAMEPAD_AXIS_LEFT_TRIGGER, 1, {}, 1, -1},
      {"RT / R2 half way", -1, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, 0, {}, -0.5f, 0.5f},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The pad is rebuilt for each case, so the previous case's button or axis is no longer
    // pressed.
    FedPad& pad = fed.pads.at(1);
    pad = MakeGamepad();
    if (c.button >= 0) pad.padButtons[c.button] = GLFW_PRESS;
    if (c.axis >= 0) pad.padAxes[c.axis] = c.value;
    vx_pell_PELL_Control.assign(500, 0.0f);  // the axes carry over between updates
    Update();
    // Every channel up to CH_RY is checked in three blocks: the first player's, the touchpad's and
    // the keyboard's.
    for (int k = 0; k <= CH_RY; ++k) {
      float want = 0;
      for (const auto& [channel, value] : c.channels)
        if (channel == k) want = value;
      EXPECT_FLOAT_EQ(Ch(k, 0), want) << "the first player's channel " << k;
      EXPECT_EQ(Ch(k, 1), 0) << "the touchpad's channel " << k;
      EXPECT_EQ(Ch(k), 0) << "the keyboard's channel " << k;
    }
    EXPECT_EQ(dev.m_joyStates[0].m_trigger[0], c.leftTrigger);
    EXPECT_EQ(dev.m_joyStates[0].m_trigger[1], c.rightTrigger);
  }
  // The d-pad and stick expectations above hold for this default inversion.
  EXPECT_EQ(vx_pell_PELL_Set[SET_INVERT_LEFT], 1) << "the default the table was written for";
}

// Space and pad 0's button 0 both press CH_FIRST. The keyboard block reads 1, and the merged pad-0
// block reads 2 because it adds the keyboard's 1 to the button's 1.
TEST_F(ShellControls, PadsReadTheirBlockAndMixingMergesTheKeyboardIntoTheFirst) {
  Connect(1);
  Key(KEY_SPACE, true);
  fed.Button(0, 0, true);
  Key(KEY_ESCAPE, true);
  Key(KEY_RIGHT, true);
  Update();
  EXPECT_EQ(Ch(CH_FIRST), 1);
  EXPECT_EQ(Ch(CH_FIRST, 0), 2);
  EXPECT_EQ(vx_pell_PlayKey(CH_FIRST), 3) << "keyboard 1 plus the merged block's 2";
  EXPECT_EQ(vx_pell_PlayKey(CH_FIRST, -1), 2) << "the merged player";
  EXPECT_EQ(vx_pell_PlayKey(CH_FIRST, 0), 2);
  EXPECT_EQ(vx_pell_PlayKey(CH_FIRST, 1), 0);
  EXPECT_EQ(vx_pell_PlayKey(CH_ESCAPE_TOO, -1), 1) << "99 reads channel 20";
  EXPECT_EQ(vx_pell_PlayKey(CH_ESCAPE_TOO), 2);
  // Keyboard right at its first step, 0.4.
  EXPECT_FLOAT_EQ(vx_pell_ControlX(-1, 0), 0.4f);
  EXPECT_EQ(vx_pell_ControlX(1, 0), 0);
  // Out-of-range pads, including INT_MIN (where 100 * (pad + 1) would leave the int range), read 0
  // rather than another block.
  for (int pad : {-3, 4, 1000, -2147483647 - 1}) EXPECT_EQ(vx_pell_PlayKey(CH_FIRST, pad), 0) << "pad " << pad;
  for (int channel : {-1, 100, 2147483647}) EXPECT_EQ(vx_pell_PlayKey(channel), 0) << "channel " << channel;
  EXPECT_EQ(vx_pell_ControlX(-2, 0), 0);
  EXPECT_EQ(vx_pell_ControlX(0, 2), 0);

  // With mixing off, block 0 holds only the button. PlayKey without a pad still reads 2, which is
  // keyboard 1 plus pad 1.
  vx_pell_PELL_MixControls = 0;
  // The merged axis would otherwise carry its old 0.4 into this update.
  vx_pell_PELL_Control.assign(500, 0.0f);
  Update();
  EXPECT_EQ(Ch(CH_FIRST, 0), 1);
  EXPECT_EQ(vx_pell_PlayKey(CH_FIRST, -1), 1) << "the keyboard alone";
  EXPECT_EQ(vx_pell_PlayKey(CH_FIRST), 2);
  EXPECT_FLOAT_EQ(vx_pell_ControlX(-1, 0), 0.4f);
  // Without mixing, the keyboard's axis no longer reaches pad 0's block.
  EXPECT_EQ(vx_pell_ControlX(0, 0), 0);

  // After this call the flag reads 1 again.
  vx_pell_MixControls();
  EXPECT_EQ(vx_pell_PELL_MixControls, 1);
}

TEST_F(ShellControls, ADisabledJoystickIsSilentAndTheOthersAreNot) {
  Connect(2);
  // Only pad 0 is disabled. Both pads get the same button and full stick pushes, so any difference
  // between them comes from the flag.
  vx_pell_Joy_Disable[0] = 1;
  for (int p : {0, 1}) {
    fed.Button(p, 0, true);
    fed.Stick(p, 0, 1, 0);
    fed.Stick(p, 1, 0, 1);
  }
  Update();
  for (int k = 0; k <= CH_RY; ++k) EXPECT_EQ(Ch(k, 0), 0) << "channel " << k;
  EXPECT_EQ(Ch(CH_FIRST, 1), 1);
  EXPECT_EQ(Ch(CH_X, 1), 1);
  EXPECT_EQ(Ch(CH_RY, 1), 1);
}

// [SECTION] Pointer

TEST_F(ShellControls, LowestFingerDownGivesThePointerAndALeftButtonIsFingerZero) {
  // Scale 2 halves window coordinates: touch (100, 100) lands at 50. Finger f's record starts at
  // 10 * f. A mouse move alone does not put finger 0 down, so finger 1 is the lowest finger down
  // and gives the pointer.
  vx_pell_PELL_Scale = 2;
  dev.p_MouseEvent(EVENT_MOUSE_MOVE, 0, 300, 300);
  dev.p_TouchEvent(EVENT_TOUCH_DOWN, 1, 100, 100);
  Update();
  const std::vector<float>& t = vx_pell_PELL_Touch;
  EXPECT_EQ(t[TOUCH_DOWN], 0);
  EXPECT_EQ(t[10 + TOUCH_DOWN], 1);
  EXPECT_EQ(t[10 + TOUCH_X], 50);
  EXPECT_EQ(t[10 + TOUCH_Y], 50);
  EXPECT_EQ(t[TOUCH_POINTER_DOWN], 1);
  EXPECT_EQ(t[TOUCH_POINTER_X], 50);
  EXPECT_EQ(t[TOUCH_POINTER_Y], 50);
  EXPECT_EQ(vx_pell_mdAll, 1);
  EXPECT_EQ(vx_pell_mx, 50);

  // The left button makes finger 0 go down at 300 / 2 = 150. Being lower than finger 1, it takes
  // over the pointer.
  dev.p_MouseEvent(EVENT_MOUSE_DOWN, 0, 300, 300);
  Update();
  EXPECT_EQ(t[TOUCH_DOWN], 1);
  EXPECT_EQ(t[TOUCH_POINTER_DOWN], 1);
  EXPECT_EQ(t[TOUCH_POINTER_X], 150);
  EXPECT_EQ(t[TOUCH_POINTER_Y], 150);

  // All three events arrive before one update.
  dev.p_MouseEvent(EVENT_MOUSE_UP, 0, 300, 300);
  dev.p_TouchEvent(EVENT_TOUCH_UP, 1, 100, 100);
  dev.p_MouseEvent(EVENT_MOUSE_MOVE, 0, 31, 41);
  Update();
  EXPECT_EQ(t[10 + TOUCH_DOWN], 0);
  EXPECT_EQ(t[10 + TOUCH_X], 50) << "a lifted finger keeps its last position";
  EXPECT_EQ(t[TOUCH_POINTER_DOWN], 0);
  EXPECT_FLOAT_EQ(t[TOUCH_POINTER_X], 15.5f);
  EXPECT_EQ(vx_pell_mdAll, 0);
  // 31 / 2 = 15.5 truncates to 15, and 41 / 2 = 20.5 truncates to 20.
  EXPECT_EQ(vx_pell_mx, 15) << "truncated";
  EXPECT_EQ(vx_pell_my, 20);
}

TEST_F(ShellControls, DragStepsBeginOnTheSecondUpdateOfAPressAndOutliveIt) {
  vx_pell_PELL_Scale = 1;
  // These start at 7 and 8 to show that the first update of a press leaves the step alone.
  vx_pell_msx = 7;
  vx_pell_msy = 8;
  // The lock is set by hand to show that a released pointer clears it.
  vx_pell_mdis[0] = 1;
  Update();
  EXPECT_EQ(vx_pell_mwx, -100);
  EXPECT_EQ(vx_pell_mdis[0], 0) << "released pointer clears its lock";

  dev.p_MouseEvent(EVENT_MOUSE_DOWN, 0, 50, 60);
  vx_pell_mdis[0] = 1;
  Update();
  EXPECT_EQ(vx_pell_msx, 7) << "no step on the first update";
  EXPECT_EQ(vx_pell_msy, 8);
  EXPECT_EQ(vx_pell_mwx, 50);
  EXPECT_EQ(vx_pell_mdis[0], 1) << "held pointer keeps its lock";

  dev.p_MouseEvent(EVENT_MOUSE_MOVE, 0, 55, 57);
  Update();
  // The step is the move from the press position: 55 - 50 = 5 and 57 - 60 = -3.
  EXPECT_EQ(vx_pell_msx, 5);
  EXPECT_EQ(vx_pell_msy, -3);

  dev.p_MouseEvent(EVENT_MOUSE_UP, 0, 55, 57);
  Update();
  EXPECT_EQ(vx_pell_mwx, -100);
  EXPECT_EQ(vx_pell_mwy, -100);
  // After release, mwx and mwy go back to -100, but the last step survives.
  EXPECT_EQ(vx_pell_msx, 5);
  EXPECT_EQ(vx_pell_msy, -3);
}

// Touch positions are whatever the window system sends; none may turn
// into undefined behaviour on the way to int.
TEST_F(ShellControls, PointerPositionsFarOutsideTheIntRangeAreBounded) {
  vx_pell_PELL_Scale = 1;
  struct Case {
    float x, y;
    int mx, my;
  } cases[] = {{1e30f, -1e30f, 2147483647, -2147483647 - 1}, {NAN, -2.9f, 0, -2}};
  for (const Case& c : cases) {
    dev.p_TouchEvent(EVENT_TOUCH_DOWN, 0, c.x, c.y);
    Update();
    EXPECT_EQ(vx_pell_mx, c.mx);
    EXPECT_EQ(vx_pell_my, c.my);
    dev.p_TouchEvent(EVENT_TOUCH_MOVE, 0, 10, 10);
    Update();  // a step from the bound back in saturates too
    // Lifting the finger makes the next case's touch a fresh press.
    dev.p_TouchEvent(EVENT_TOUCH_UP, 0, 0, 0);
    Update();
  }
}

TEST_F(ShellControls, PointerTestsSeeOnlyFingersThatAreDown) {
  // Finger 3 is down at (10, 20), with scale 1 so window and game coordinates match.
  vx_pell_PELL_Scale = 1;
  dev.p_TouchEvent(EVENT_TOUCH_DOWN, 3, 10, 20);
  Update();
  struct Case {
    const char* name;
    int got, want;
  } cases[] = {
      {"box edges are inside", vx_pell_MouseIn(10, 20, 0, 0), 1},
      {"box far edge", vx_pell_MouseIn(5, 15, 5, 5), 1},
      {"box left of the finger", vx_pell_MouseIn(10.5f, 20, 5, 5), 0},
      {"centred box", vx_pell_MouseIn_Centered(15, 25, 10, 10), 1},
      {"centred box just past", vx_pell_MouseIn_Centered(15.5f, 25, 10, 10), 0},
      {"radius at the distance", vx_pell_MouseIn_Radius(13, 24, 5), 1},
      {"radius short of it", vx_pell_MouseIn_Radius(13, 24, 4.99f), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(vx_pell_Dist(0, 0, 3, 4), 5);
  EXPECT_EQ(vx_pell_Dist(1, 1, 1, 1), 0);

  // The pointer record alone (elements 100-102) is not a finger.
  dev.p_TouchEvent(EVENT_TOUCH_UP, 3, 10, 20);
  Update();
  // With every finger up, the pointer record is written by hand. The pointer tests still answer 0
  // because they look only at fingers.
  vx_pell_PELL_Touch[TOUCH_POINTER_DOWN] = 1;
  vx_pell_PELL_Touch[TOUCH_POINTER_X] = 10;
  vx_pell_PELL_Touch[TOUCH_POINTER_Y] = 20;
  EXPECT_EQ(vx_pell_MouseIn(0, 0, 100, 100), 0);
  EXPECT_EQ(vx_pell_MouseIn_Radius(10, 20, 1), 0);
}

// [SECTION] Housekeeping

TEST_F(ShellControls, FunctionKeysToggleOnAHitNotWhileHeld) {
  // F1 turns debug mode on, and SET_FRAMERATE follows it.
  Key(KEY_F1, true);
  Update();
  EXPECT_EQ(vx_pell_PELL_DebugMode, 1);
  EXPECT_EQ(vx_pell_PELL_Set[SET_FRAMERATE], 1);
  Update();
  EXPECT_EQ(vx_pell_PELL_DebugMode, 1) << "still held: no new hit";
  Key(KEY_F1, false);
  // A tap counts as a fresh hit within one update, after the earlier hold was released.
  Tap(KEY_F1);
  Update();
  EXPECT_EQ(vx_pell_PELL_DebugMode, 0);
  EXPECT_EQ(vx_pell_PELL_Set[SET_FRAMERATE], 0);

  Tap(KEY_F2);
  Update();
  EXPECT_EQ(vx_pell_PELL_ScreenshotMode, 1);
  EXPECT_EQ(vx_pell_PELL_Set[SET_SCREENSHOT], 1);
  Tap(KEY_F2);
  Update();
  EXPECT_EQ(vx_pell_PELL_ScreenshotMode, 0);
  EXPECT_EQ(vx_pell_PELL_Set[SET_SCREENSHOT], 0);

  // A value loaded from a hand-edited record still toggles without overflow.
  vx_pell_PELL_DebugMode = -2147483647 - 1;
  Tap(KEY_F1);
  Update();
  EXPECT_EQ(vx_pell_PELL_DebugMode, -2147483647);
}

TEST_F(ShellControls, F4EndsTheProgramAtOnceWithStatusZero) {
  // The threadsafe style runs the statement in a fresh process. std::exit(3) is reached only if F4
  // did not end the program, so code 3 fails the test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Tap(KEY_F4);
        Update();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ShellControls, VolumesAreClampedAndTheMusicGainFollows) {
  // OpenAL Soft's null driver lets the music source exist without sound hardware.
  SetTestEnv("ALSOFT_DRIVERS", "null", false);
  gxtkAudio audio;
  vx_audio_SetAudioDevice(&audio);
  struct Case {
    int music, effects, musicAfter, effectsAfter;
    float gain;
  } cases[] = {{12, 11, 10, 10, 0.999f}, {10, 10, 10, 10, 0.999f}, {5, 0, 5, 0, 0.4995f}, {-3, -1, 0, 0, 0}};
  for (const Case& c : cases) {
    vx_pell_PELL_Set[SET_MUSIC] = c.music;
    vx_pell_PELL_Set[SET_SFX] = c.effects;
    Update();
    EXPECT_EQ(vx_pell_PELL_Set[SET_MUSIC], c.musicAfter) << c.music;
    EXPECT_EQ(vx_pell_PELL_Set[SET_SFX], c.effectsAfter) << c.effects;
    float gain = -1;
    alGetSourcef(audio.channels[VX_AUDIO_MUSIC].source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, c.gain) << c.music;
  }
  // The device pointer is cleared before the local audio object is destroyed.
  vx_audio_SetAudioDevice(nullptr);
}

TEST_F(ShellControls, UpdatesAreCountedPerSecondEvenWhenTheClockGoesBack) {
  const struct {
    double seconds;
    float perSecond, counting, start;
  } steps[] = {
      {0.2, 0, 1, 0}, {0.5, 0, 2, 0}, {1.0, 3, 0, 1000}, {1.5, 3, 1, 1000}, {0.0, 2, 0, 0},
  };
  for (const auto& s : steps) {
    host->now = s.seconds;
    Update();
    EXPECT_EQ(vx_pell_PELL_Data[1], s.perSecond) << s.seconds;
    EXPECT_EQ(vx_pell_PELL_Data[8], s.counting) << s.seconds;
    EXPECT_EQ(vx_pell_PELL_Data[6], s.start) << s.seconds;
  }
  // Five updates in total, counted across the clock jump.
  EXPECT_EQ(vx_pell_PELL_Data[48], 5);
}

// Elements 11-13 ease toward 15-17 by a sixteenth of the gap per update. 0 toward 160 gives 10,
// then 10 + 150 / 16 = 19.375. 255 toward 0 gives 255 - 255 / 16 = 239.0625. Element 13 is already
// at its target of 16 and stays there.
TEST_F(ShellControls, EachUpdateEasesTheBackgroundAndClosesPauseOutsideAGame) {
  std::vector<float>& style = vx_pell_PELL_DrawStyle;
  style[11] = 0;
  style[12] = 255;
  style[13] = 16;
  style[15] = 160;
  style[16] = 0;
  style[17] = 16;
  vx_pell_PELL_Paused = 1;
  vx_pell_PELL_GameMode = MODE_RUN;
  Update();
  EXPECT_EQ(vx_pell_PELL_Paused, 1) << "a running game keeps its pause";
  EXPECT_EQ(vx_pell_PELL_MenuPos[POS_PAUSE_ROW], 0);
  EXPECT_FLOAT_EQ(style[11], 10);
  EXPECT_FLOAT_EQ(style[12], 239.0625f);
  EXPECT_FLOAT_EQ(style[13], 16);
  // Outside a run, the pause is cleared and POS_PAUSE_ROW is set to 1.
  vx_pell_PELL_GameMode = MODE_MENU;
  Update();
  EXPECT_FLOAT_EQ(style[11], 19.375f);
  EXPECT_EQ(vx_pell_PELL_Paused, 0);
  EXPECT_EQ(vx_pell_PELL_MenuPos[POS_PAUSE_ROW], 1);
}

TEST_F(ShellControls, LockKeysLocksEveryInputAndOuyaOffersQuit) {
  // The first 50 key locks and the first 50 pointer locks all become 1.
  vx_pell_LockKeys();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(vx_pell_kdis[static_cast<size_t>(i)], 1);
    EXPECT_EQ(vx_pell_mdis[static_cast<size_t>(i)], 1);
  }
  // Passing 0 leaves HasQuit at 0; passing 1 sets both isOuya and HasQuit.
  vx_pell_SetOUYA(0);
  EXPECT_EQ(vx_pell_HasQuit, 0);
  vx_pell_SetOUYA(1);
  EXPECT_EQ(vx_pell_isOuya, 1);
  EXPECT_EQ(vx_pell_HasQuit, 1);
}

}  // namespace
