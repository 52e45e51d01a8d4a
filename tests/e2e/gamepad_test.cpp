// The built game played with a gamepad alone. The game's own GLFW finds a
// virtual pad among the event devices it reads (support/virtual_pads.h),
// recognises it in its gamepad database by the id the pad reports, and the
// pad's buttons as that database names them drive the menus and a run.
// What the host makes of each standard button and stick is tested in
// process, through the joystick source (input and shell tests); this test
// covers what they cannot: that real pads reach that standard layout.
#include "support/real_game.h"
#include "support/virtual_pads.h"

namespace {

class GamepadGameTest : public RealGameTest {
 protected:
  // Like Tap: held until the game has drawn kSeen frames, then let go for
  // as many.
  void Press(int device, int code) { Hold(device, [&](bool down) { return pads->Key(device, code, down); }); }
  void Push(int device, int axis, int value, int rest) {
    Hold(device, [&](bool down) { return pads->Axis(device, axis, down ? value : rest); });
  }

  std::unique_ptr<VirtualDevices> pads;

 private:
  template <typename Change>
  void Hold(int device, const Change& change) {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(change(true)) << "could not write to virtual device " << device;
    const bool held = WaitForFrames(kSeen);
    ASSERT_TRUE(change(false)) << "could not write to virtual device " << device;
    ASSERT_TRUE(held && WaitForFrames(kSeen)) << "the game drew nothing while the pad was used";
  }
};

struct PadCase {
  const char* name;
  DeviceDescription pad;
  // How this test moves up a row on the pause overlay: the d-pad (a hat
  // on both pads) or the left stick.
  int upAxis, upValue, upRest;
};

// From the main menu the south button (A, Cross) opens the difficulty list
// and starts a run; Start (Options) pauses it, up moves to the quit row
// and the south button quits, so the run is recorded. A touchpad, which
// GLFW also lists as a joystick, comes first in the system's list.
TEST_F(GamepadGameTest, ASouthButtonConfirmsAndStartPauses) {
  const PadCase cases[] = {
      {"Xbox 360 pad, d-pad up", Xbox360Pad(), ABS_HAT0Y, -1, 0},
      {"DualShock 4, left stick up", DualShock4(), ABS_Y, 0, 128},
  };
  int runs = 0;
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    pads = std::make_unique<VirtualDevices>(scratch.File("input" + std::to_string(runs)));
    ASSERT_EQ(pads->Add(Touchpad()), 0);
    const int pad = pads->Add(c.pad);
    ASSERT_EQ(pad, 1) << "could not make the virtual pad's FIFO in " << scratch.path();
    ChildOptions options;
    options.set = pads->Environment();
    LaunchToTheMenu(options);
    if (HasFatalFailure()) return;

    X11Image menu, list, run;
    ASSERT_TRUE(x->Capture(window, &menu));
    ASSERT_TRUE(Near(Corner(menu), kMenuBackdrop)) << "the main list, with the triangle closed";
    Press(pad, BTN_SOUTH);
    ASSERT_TRUE(WaitForScreen([](const X11Image& s) { return Near(Corner(s), kMenuGreen); }, &list, 30))
        << "the south button did not open the difficulty list";
    ASSERT_TRUE(WaitForStill(&list)) << "the difficulty list never stopped moving";
    Press(pad, BTN_SOUTH);
    ASSERT_TRUE(WaitForChange(list, &run, 0.3)) << "the south button did not start a run";

    Press(pad, BTN_START);
    Push(pad, c.upAxis, c.upValue, c.upRest);
    Press(pad, BTN_SOUTH);
    ++runs;
    // The banner plays out before the run is recorded.
    ASSERT_TRUE(WaitForPlayCount(runs, 30))
        << "the run was not quit from the pause overlay (Start, up, then the south button)";
    EndByF4AtTheMenu();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
