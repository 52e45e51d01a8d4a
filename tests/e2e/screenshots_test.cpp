// The README's screenshots, taken from the built game played the way the
// play test plays it. Disabled in the suite; `make screenshots` runs it with
// KITEMOTH_SCREENSHOTS naming the folder the PNG files go to.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "support/real_game.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

class Screenshots : public RealGameTest {
 protected:
  std::string saveTo;
  // At the size they were taken; `make screenshots` then shrinks the
  // files losslessly.
  void Save(const std::string& name, const X11Image& shot) {
    const std::string path = saveTo + "/" + name + ".png";
    stbi_write_png_compression_level = 9;
    EXPECT_TRUE(stbi_write_png(path.c_str(), shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3)) << path;
  }
  // The pixels of the grey smoke an explosion leaves, in the thickest
  // 80 x 80 patch below the score line: the city's windows are coloured
  // and the sky dark, so hardly any are grey.
  static int Smoke(const X11Image& s) {
    int best = 0;
    for (int cy = 64; cy + 80 <= s.height; cy += 40)
      for (int cx = 0; cx + 80 <= s.width; cx += 40) {
        int n = 0;
        for (int y = cy; y < cy + 80; ++y)
          for (int i = cx; i < cx + 80; ++i) {
            const unsigned char* p = s.At(i, y);
            n += std::abs(p[0] - p[1]) < 14 && std::abs(p[1] - p[2]) < 14 && p[0] > 110 && p[0] < 240;
          }
        best = std::max(best, n);
      }
    return best;
  }
  // Watches for up to 30 seconds; once smoke shows, a second more for the
  // shot where it is thickest.
  static constexpr int kSmokeShows = 1500;
  bool WaitForExplosion(X11Image* best) {
    int most = 0;
    auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (X11Image shot; std::chrono::steady_clock::now() < stop; SleepMs(50)) {
      if (!x->Capture(window, &shot)) continue;
      const int smoke = Smoke(shot);
      if (smoke <= most) continue;
      if (most < kSmokeShows && smoke >= kSmokeShows) stop = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      most = smoke;
      *best = shot;
    }
    return most >= kSmokeShows;
  }
  void SaveNow(const std::string& name) {
    X11Image shot;
    ASSERT_TRUE(x->Capture(window, &shot)) << name;
    Save(name, shot);
  }
};

TEST_F(Screenshots, DISABLED_WritesTheReadmeScreenshots) {
  const char* to = std::getenv("KITEMOTH_SCREENSHOTS");
  if (!to) GTEST_SKIP() << "KITEMOTH_SCREENSHOTS names no folder";
  saveTo = to;
  Launch();
  if (HasFatalFailure()) return;
  // Waits are counted in frames, so the shots catch the same moments on
  // a fast machine and a slow one.
  X11Image shot;
  ASSERT_TRUE(WaitForLoading(&shot));
  ASSERT_TRUE(WaitForFrames(24));  // some of the loading animation
  SaveNow("loading");
  ASSERT_TRUE(WaitForMenu(&shot));
  ASSERT_TRUE(WaitForStill(&shot));
  SaveNow("menu");

  StartNormalRun();
  ASSERT_TRUE(WaitForFrames(90));
  keys->Key(XK_Right, true);
  for (int i = 0; i < 8; ++i) {
    Tap(XK_space, 9);
    if (i == 3) keys->Key(XK_Right, false), keys->Key(XK_Left, true);
  }
  keys->Key(XK_Left, false);
  // Then standing still until an object lands out of reach and bursts:
  // the shot is the one where its smoke is thickest.
  ASSERT_TRUE(WaitForExplosion(&shot)) << "no explosion in the run";
  Save("run", shot);
  Tap(XK_Escape);
  ASSERT_TRUE(WaitForFrames(36));  // the column slides in
  SaveNow("pause");
  Tap(XK_Down);  // resume row to options
  Tap(XK_Return);
  ASSERT_TRUE(WaitForFrames(48));
  SaveNow("options");
  Tap(XK_Escape);  // back to the pause overlay
  ASSERT_TRUE(WaitForFrames(24));
  Tap(XK_Up);
  Tap(XK_Up);
  Tap(XK_Return);  // quit the run
  ASSERT_TRUE(WaitForFrames(42));
  SaveNow("gameover");
  ASSERT_TRUE(WaitForPlayCount(1, 30));
  ASSERT_TRUE(WaitForMenu(&shot));
  ASSERT_TRUE(WaitForStill(&shot));
  SaveNow("difficulty");  // with the run on the scoreboard

  Tap(XK_Escape);
  Tap(XK_Down);
  Tap(XK_Down);
  Tap(XK_Return);
  ASSERT_TRUE(WaitForFrames(90));
  SaveNow("credits");
  EXPECT_EQ(PressToEnd(XK_F4).status, 0);
}

}  // namespace
