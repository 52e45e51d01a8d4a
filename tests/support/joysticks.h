// Joysticks fed to the desktop host in place of GLFW's, since no joystick
// exists on the test machines.
#pragma once

#include <GLFW/glfw3.h>

#include <map>
#include <vector>

#include "host/glfw_game.h"

struct FedPad {
  std::vector<float> axes;
  std::vector<unsigned char> buttons;
  bool gone = false;  // still listed, but its reads give nothing
  // A pad GLFW's gamepad database knows: its state in the database's
  // standard layout, which the host reads instead of the arrays above.
  bool mapped = false;
  float padAxes[GLFW_GAMEPAD_AXIS_LAST + 1] = {};
  unsigned char padButtons[GLFW_GAMEPAD_BUTTON_LAST + 1] = {};
};

inline FedPad MakePad(std::vector<float> axes, int buttonCount, const std::vector<int>& pressed = {}) {
  FedPad p;
  p.axes = std::move(axes);
  p.buttons.assign(static_cast<size_t>(buttonCount), GLFW_RELEASE);
  for (int b : pressed) p.buttons[static_cast<size_t>(b)] = GLFW_PRESS;
  return p;
}

// A mapped pad at rest (sticks centred, triggers released, which the
// database reports as -1), with raw arrays of the given lengths that the
// host must not read: every raw axis pushed and every raw button pressed.
inline FedPad MakeGamepad(int rawAxes = 6, int rawButtons = 15) {
  FedPad p;
  p.axes.assign(static_cast<size_t>(rawAxes), 0.9f);
  p.buttons.assign(static_cast<size_t>(rawButtons), GLFW_PRESS);
  p.mapped = true;
  p.padAxes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1;
  p.padAxes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1;
  return p;
}

// Arrays exactly as long as the pad reports, so a read past a count is
// caught by the address sanitizer. Like GLFW, a pad without axes or buttons
// still gives an (empty) array.
struct FedJoysticks : VxJoystickSource {
  std::map<int, FedPad> pads;

  bool Present(int id) override { return pads.count(id) != 0; }
  const float* Axes(int id, int* count) override { return Read(id, &FedPad::axes, count); }
  const unsigned char* Buttons(int id, int* count) override { return Read(id, &FedPad::buttons, count); }
  bool Gamepad(int id, float axes[6], unsigned char buttons[15]) override {
    auto it = pads.find(id);
    if (it == pads.end() || it->second.gone || !it->second.mapped) return false;
    for (int i = 0; i <= GLFW_GAMEPAD_AXIS_LAST; ++i) axes[i] = it->second.padAxes[i];
    for (int i = 0; i <= GLFW_GAMEPAD_BUTTON_LAST; ++i) buttons[i] = it->second.padButtons[i];
    return true;
  }

  // A pad in the host's default layout (4 axes, 16 buttons): stick 0 is
  // axes 0 and 1, stick 1 is axis 2 and axis 3 inverted; game button b
  // comes from device button kDeviceButton[b].
  static constexpr int kDeviceButton[14] = {1, 2, 0, 3, 4, 5, 8, 9, 15, 12, 13, 14, 10, 11};
  void Connect(int pad) { pads[pad] = MakePad({0, 0, 0, 0}, 16); }
  // What the input device will read as stick values and game buttons.
  void Stick(int pad, int stick, float x, float y) {
    std::vector<float>& a = pads.at(pad).axes;
    if (stick == 0) {
      a.at(0) = x;
      a.at(1) = y;
    } else {
      a.at(2) = x;
      a.at(3) = -y;
    }
  }
  void Button(int pad, int button, bool down) {
    pads.at(pad).buttons.at(kDeviceButton[button]) = down ? GLFW_PRESS : GLFW_RELEASE;
  }

 private:
  template <typename T>
  const T* Read(int id, std::vector<T> FedPad::*array, int* count) {
    static const T none{};
    auto it = pads.find(id);
    *count = 0;
    if (it == pads.end() || it->second.gone) return nullptr;
    const std::vector<T>& v = it->second.*array;
    *count = static_cast<int>(v.size());
    return v.empty() ? &none : v.data();
  }
};
