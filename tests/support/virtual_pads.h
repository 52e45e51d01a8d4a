// Virtual joysticks that the real game's GLFW reads as it reads the kernel's
// event devices: a folder of FIFOs and descriptions shown to GLFW in place
// of /dev/input by a preloaded stand-in (support/fake_evdev.c). The test
// holds each FIFO open and writes the kernel's input_event records into it.
// Devices are found when the game starts, so they are added before.
#pragma once

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The stand-in, built beside the tests.
#ifndef KITEMOTH_FAKE_EVDEV
#error "KITEMOTH_FAKE_EVDEV names the preloaded stand-in"
#endif

// What the kernel tells about a device. GLFW builds its id from bus,
// vendor, product and version, and finds its gamepad mapping by that id.
struct DeviceDescription {
  std::string name;
  unsigned bus, vendor, product, version;
  std::vector<int> keys;  // key and button codes, in any order
  struct Axis {
    int code, minimum, maximum, rest;
  };
  std::vector<Axis> axes;
};

// A wired Xbox 360 pad as Linux's xpad driver reports it.
inline DeviceDescription Xbox360Pad() {
  return {"Microsoft X-Box 360 pad", BUS_USB, 0x045e, 0x028e, 0x0114,
          {BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR},
          {{ABS_X, -32768, 32767, 0}, {ABS_Y, -32768, 32767, 0}, {ABS_Z, 0, 255, 0},
           {ABS_RX, -32768, 32767, 0}, {ABS_RY, -32768, 32767, 0}, {ABS_RZ, 0, 255, 0},
           {ABS_HAT0X, -1, 1, 0}, {ABS_HAT0Y, -1, 1, 0}}};
}

// A DualShock 4 on USB as the kernel's PlayStation driver reports it:
// Cross is BTN_SOUTH, Circle BTN_EAST, Triangle BTN_NORTH, Square BTN_WEST,
// Share BTN_SELECT, Options BTN_START; sticks from 0 to 255.
inline DeviceDescription DualShock4() {
  return {"Sony Interactive Entertainment Wireless Controller", BUS_USB, 0x054c, 0x05c4, 0x8111,
          {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_TL2, BTN_TR2, BTN_SELECT, BTN_START,
           BTN_MODE, BTN_THUMBL, BTN_THUMBR},
          {{ABS_X, 0, 255, 128}, {ABS_Y, 0, 255, 128}, {ABS_Z, 0, 255, 0},
           {ABS_RX, 0, 255, 128}, {ABS_RY, 0, 255, 128}, {ABS_RZ, 0, 255, 0},
           {ABS_HAT0X, -1, 1, 0}, {ABS_HAT0Y, -1, 1, 0}}};
}

// A touchpad: it has keys and absolute axes, so GLFW lists it as a
// joystick, but its database has no mapping for it. It rests with its
// axes in the middle, where it holds no direction.
inline DeviceDescription Touchpad() {
  return {"SynPS/2 Synaptics TouchPad", BUS_I8042, 0x0002, 0x0007, 0x01b1,
          {BTN_LEFT, BTN_TOOL_FINGER, BTN_TOUCH, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP},
          {{ABS_X, 1472, 5472, 3472}, {ABS_Y, 1408, 4448, 2928}, {ABS_PRESSURE, 0, 255, 0}}};
}

class VirtualDevices {
 public:
  explicit VirtualDevices(const std::string& folder) : folder_(folder) { mkdir(folder.c_str(), 0755); }
  ~VirtualDevices() {
    for (int fd : fds_) close(fd);
  }
  VirtualDevices(const VirtualDevices&) = delete;
  VirtualDevices& operator=(const VirtualDevices&) = delete;

  // Becomes event0, event1 ... in the order added; GLFW numbers the
  // joysticks it finds in that order. Returns its index, or -1.
  int Add(const DeviceDescription& d) {
    const std::string path = folder_ + "/event" + std::to_string(fds_.size());
    std::ofstream out(path + ".device");
    out << "name " << d.name << "\n" << std::hex << "id " << d.bus << " " << d.vendor << " " << d.product << " "
        << d.version << "\n" << std::dec << "key";
    for (int k : d.keys) out << " " << k;
    out << "\n";
    for (const DeviceDescription::Axis& a : d.axes)
      out << "abs " << a.code << " " << a.minimum << " " << a.maximum << " " << a.rest << "\n";
    out.close();
    if (!out || mkfifo(path.c_str(), 0644) != 0) return -1;
    // Read and write, so the open does not wait for a reader; kept open so
    // the game's reads of an empty FIFO say "nothing yet".
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    fds_.push_back(fd);
    return static_cast<int>(fds_.size()) - 1;
  }

  // One report: the change, then the end of the report.
  bool Key(int device, int code, bool down) { return Send(device, EV_KEY, code, down ? 1 : 0); }
  bool Axis(int device, int code, int value) { return Send(device, EV_ABS, code, value); }

  // For the game's environment. The address sanitizer wants its run-time
  // first among the libraries; the stand-in comes before it, harmlessly,
  // since each call it takes over goes on to the sanitizer's own.
  std::vector<std::string> Environment() const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {std::string("LD_PRELOAD=") + KITEMOTH_FAKE_EVDEV, "FAKE_EVDEV_DIR=" + folder_,
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"};
  }

 private:
  bool Send(int device, int type, int code, int value) {
    input_event e[2] = {};
    e[0].type = static_cast<unsigned short>(type);
    e[0].code = static_cast<unsigned short>(code);
    e[0].value = value;
    e[1].type = EV_SYN;
    e[1].code = SYN_REPORT;
    if (device < 0 || device >= static_cast<int>(fds_.size())) return false;
    return write(fds_[static_cast<size_t>(device)], e, sizeof e) == static_cast<ssize_t>(sizeof e);
  }

  std::string folder_;
  std::vector<int> fds_;
};
