// The whole loading screen of the started game: 61 updates that load every
// image, the font and the sounds onto the real renderer and audio device,
// paced at 60 updates a second as the host paces them (the decoding helper
// works between them, as in the game), with a render after each.
//
// Per pass it takes the main thread's CPU time of every update and keeps
// the longest (the step a player could see stutter) and the sum. The first
// pass is reported on its own (cold: the first OpenGL work, the files not
// yet in the page cache); the others each start from empty image slots, so
// every sheet is decoded and uploaded again (the menu sheet before the
// pass, as at start-up). Of those, the longest update
// is the worst of all of them (beside the median pass's longest, since one
// update on a shared machine can be slowed by others) and the total the
// median pass's.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "graphics/graphics.h"
#include "host/glfw_game.h"
#include "host/globals.h"
#include "host/init.h"
#include "host/platform.h"
#include "shell/globals.h"
#include "shell/mygame.h"
#include "toolkit/globals.h"

namespace {

double ThreadMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Empty slots, as at start: the next pass decodes every file again. The
// menu sheet is made again as start-up makes it, before the first update.
void StartAgain() {
  for (c_Image*& image : vx_pell_PELL_Img) {
    delete image;
    image = nullptr;
  }
  c_MyGame* game = static_cast<c_MyGame*>(vx_app__app);
  game->p_DecodeEarly();
  game->p_LoadEarly();
}

void BM_LoadingScreen(benchmark::State& state) {
  static VxQuibexGame* host = [] {
    vxHostKeepFreedHeap();
    if (!glfwInit()) std::abort();
    VxQuibexGame* h = new VxQuibexGame();
    vxInit();
    vxMain();
    h->SetDeviceWindow(640, 480, DISPLAY_RESIZABLE | DISPLAY_DECORATED);
    h->StartGame();
    return h;
  }();
  std::vector<double> longest, total;
  int updates = 0, longestStep = 0, coldStep = 0;
  for (auto _ : state) {
    if (!longest.empty()) StartAgain();
    vx_pell_PELL_Loader = 1;
    double pass = 0, worst = 0;
    int worstStep = 0;
    updates = 0;
    auto next = std::chrono::steady_clock::now();
    while (vx_pell_PELL_Loader != 0) {
      std::this_thread::sleep_until(next);
      next += std::chrono::microseconds(16667);
      const int step = vx_pell_PELL_Loader;
      const double start = ThreadMs();
      host->UpdateGame();
      const double took = ThreadMs() - start;
      if (took > worst) {
        worst = took;
        worstStep = step;
      }
      pass += took;
      ++updates;
      host->RenderGame();
    }
    if (longest.empty())
      coldStep = worstStep;
    else if (longest.size() == 1 || worst > *std::max_element(longest.begin() + 1, longest.end()))
      longestStep = worstStep;
    longest.push_back(worst);
    total.push_back(pass);
    state.SetIterationTime(pass / 1e3);
  }
  state.counters["updates"] = updates;
  state.counters["cold_longest_ms"] = longest.front();
  state.counters["cold_total_ms"] = total.front();
  state.counters["cold_longest_step"] = coldStep;
  longest.erase(longest.begin());
  total.erase(total.begin());
  state.counters["longest_update_ms"] = *std::max_element(longest.begin(), longest.end());
  state.counters["median_longest_ms"] = Median(longest);
  state.counters["longest_step"] = longestStep;
  state.counters["total_ms"] = Median(total);
}
BENCHMARK(BM_LoadingScreen)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
