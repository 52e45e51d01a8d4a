// The desktop host the program creates, with two seams for tests: a clock
// the test sets, and a data folder it can point elsewhere (the only way to
// show the game a folder with nothing in it). Everything else is real.
#pragma once

#include <string>

#include "host/glfw_game.h"
#include "host/init.h"

class ClockHost : public VxQuibexGame {
 public:
  explicit ClockHost(double start = 0) : now(start) {}
  double now;               // seconds
  std::string dataFolder;   // "" = the real one beside the executable
  double GetTime() override { return now; }
  String PathToFilePath(const String& path) override {
    if (!dataFolder.empty() && path.StartsWith("quibex://data/"))
      return String(dataFolder.c_str()) + "/" + path.Slice(14);
    return VxQuibexGame::PathToFilePath(path);
  }
};
