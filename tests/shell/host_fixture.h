// The shell's tests run on the real desktop host and a real input device.
// The host's clock is set by the test, and joysticks are fed through the
// host's joystick source, since no joystick exists on the test machines.
#pragma once

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "host/init.h"
#include "input/input.h"
#include "shell/globals.h"
#include "support/fake_host.h"
#include "support/joysticks.h"

namespace shell_fixture {

class HostFixture : public ::testing::Test {
 protected:
  // Joysticks are counted on the first update, so a test that uses them
  // plugs them in (Connect) before that.
  void SetUp() override {
    ASSERT_TRUE(glfwInit());
    host = new ClockHost();
    host->SetJoystickSource(&fed);
    vxInit();
    dev.m_new();
    vx_input_SetInputDevice(&dev);
    vx_pell_PELL_GameNum = 507;
  }
  void TearDown() override {
    vx_input_SetInputDevice(nullptr);
    delete host;
    glfwTerminate();
  }

  void Connect(int pads) {
    for (int p = 0; p < pads; ++p) fed.Connect(p);
  }
  void Key(int key, bool down) { dev.p_KeyEvent(down ? EVENT_KEY_DOWN : EVENT_KEY_UP, key); }
  void Tap(int key) {
    Key(key, true);
    Key(key, false);
  }

  FedJoysticks fed;
  ClockHost* host = nullptr;
  c_InputDevice dev;
};

}  // namespace shell_fixture
