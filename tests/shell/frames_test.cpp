// Every pixel of a fixed tour of the game, frame by frame, through the real
// renderer on Mesa's llvmpipe: loading, the menu, options, credits, a run
// with explosions, the pause overlay, and the same again full screen after
// F11. Each frame's read-back is hashed and compared with the hash it had
// before the renderer learnt its shortcuts (opaque batches without blending,
// clears by glClear, shared contexts, dropped pixel copies): the expected
// values below were recorded once from the code as it stood before those
// changes and must never be re-recorded to make a change pass. They hold
// for the display tools/headless.sh makes (llvmpipe, a 1280 x 1024 screen).
//
// KITEMOTH_PRINT_FRAMES=1 prints every frame's hash, to look at a failure.
#include <GL/gl.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game_fixture.h"
#include "input/keys.h"
#include "toolkit/frame.h"

namespace {

struct FrameHash {
  const char* name;
  uint64_t hash;
};

// Recorded from the renderer before any of the speed work; see above.
const FrameHash kExpected[] = {
#include "frames_expected.inc"
};

// FNV-1a over the window's pixels as OpenGL reads them, size first.
uint64_t HashWindow(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](unsigned char b) {
    hash ^= b;
    hash *= 1099511628211ull;
  };
  for (int v : {w, h})
    for (int k = 0; k < 4; ++k) mix(static_cast<unsigned char>(v >> (8 * k)));
  for (unsigned char b : px) mix(b);
  return hash;
}

// Total strength of the city's blocks: explosions lower it.
float CityStrength() {
  float sum = 0;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 32; ++c) sum += vx_pell_grid[static_cast<size_t>(500 * r + 10 * c)];
  return sum;
}

class FramesTest : public GameTest {
 protected:
  // One loop pass as the host runs it: an update, then a render; the clock
  // moves on by one update.
  void Step() {
    Update();
    host->RenderGame();
    host->now += 1.0 / 60;
  }
  void Shot(const std::string& name) {
    seen.push_back({name, HashWindow(host->GetDeviceWidth(), host->GetDeviceHeight())});
  }
  void Steps(int n, const std::string& name, int every) {
    for (int i = 1; i <= n; ++i) {
      Step();
      if (i % every == 0) Shot(name + " " + std::to_string(i));
    }
  }
  void Hold(int key, bool down) { Key(key, down); }
  // As every input released for long enough: the screens' press locks open.
  static void Unlock() {
    std::fill(vx_pell_kdis.begin(), vx_pell_kdis.end(), 0);
    std::fill(vx_pell_mdis.begin(), vx_pell_mdis.end(), 0);
  }

  std::vector<std::pair<std::string, uint64_t>> seen;
};

TEST_F(FramesTest, EveryFrameOfTheTourIsUnchanged) {
  Start();
  // Loading: the tiles fall, the sheets load, the last step hands over.
  for (int step = 1; vx_pell_PELL_Loader != 0; ++step) {
    Step();
    if (step == 1 || step == 3 || step % 6 == 0 || vx_pell_PELL_Loader == 0) Shot("loading " + std::to_string(step));
  }
  Steps(40, "menu", 4);

  Open(OVERLAY_OPTIONS);
  Steps(30, "options", 10);
  vx_pell_PELL_OptCred = OVERLAY_NONE;
  Open(OVERLAY_CREDITS);
  Steps(90, "credits", 15);
  vx_pell_PELL_OptCred = OVERLAY_NONE;
  Unlock();

  // A Normal run, started as the menu starts it; the clock fixes the city.
  vx_pell_PELL_GameType = 3;
  vx_pell_PELL_GameMode = MODE_START_RUN;
  Step();
  const float built = CityStrength();
  // Walk and jump about while objects drop, land and go off.
  for (int i = 1; i <= 720; ++i) {
    const int phase = i % 240;
    Hold(KEY_RIGHT, phase < 20);
    Hold(KEY_LEFT, phase >= 120 && phase < 140);
    Hold(KEY_SPACE, i % 120 < 3);
    Step();
    if (i % 24 == 0) Shot("run " + std::to_string(i));
  }
  for (int key : {KEY_RIGHT, KEY_LEFT, KEY_SPACE}) Hold(key, false);
  EXPECT_LT(CityStrength(), built) << "no explosion in the scripted run";

  Press(KEY_ESCAPE);
  ASSERT_EQ(vx_pell_PELL_Paused, 1);
  Steps(20, "pause", 5);
  Open(OVERLAY_OPTIONS);
  Steps(10, "pause options", 5);
  vx_pell_PELL_OptCred = OVERLAY_NONE;

  // F11: the desktop of tools/headless.sh, a new window and context.
  vx_pell_FullscreenFlip();
  ASSERT_EQ(host->GetDeviceWidth(), 1280) << "the expected frames are those of a 1280 x 1024 desktop";
  ASSERT_EQ(host->GetDeviceHeight(), 1024);
  Steps(10, "full screen pause", 5);
  vx_pell_PELL_Paused = 0;
  Unlock();
  Steps(120, "full screen run", 12);
  vx_pell_PELL_GameMode = MODE_RECORD_RUN;
  Steps(40, "full screen menu", 8);
  // And back to the window.
  vx_pell_FullscreenFlip();
  Steps(8, "window again", 4);

  if (std::getenv("KITEMOTH_PRINT_FRAMES"))
    for (const auto& s : seen) std::printf("{\"%s\", 0x%016" PRIx64 "ull},\n", s.first.c_str(), s.second);

  const size_t expected = sizeof kExpected / sizeof kExpected[0];
  ASSERT_EQ(seen.size(), expected) << "the tour's shots no longer match the recording";
  int wrong = 0;
  for (size_t i = 0; i < expected; ++i) {
    EXPECT_EQ(seen[i].first, kExpected[i].name);
    if (seen[i].second != kExpected[i].hash) {
      ++wrong;
      ADD_FAILURE() << "frame \"" << seen[i].first << "\" differs from the recorded pixels";
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
