// The random helpers: the seed from a number or the clock, and whole
// numbers in a range.
#include "game/rng.h"

#include <cmath>
#include <cstdint>

#include "host/app.h"
#include "host/numeric.h"
#include "host/random.h"
#include "shell/globals.h"

int vx_pell_SeedRnd(int seed) {
  vx_pell_PELL_Seed = seed;
  if (seed == kSeedFromClock) {
    seed = vx_app_Millisecs();
    vx_pell_PELL_Seed = seed;
  }
  uint32_t s = static_cast<uint32_t>(seed);
  for (int i = 0; i < 21; ++i) s = s * 1664525u + 1013904223u;
  vx_random_Seed = static_cast<int32_t>(s);
  return 0;
}

int vx_pell_Rand(float a, float b) {
  const long double r = vx_random_Rnd();
  return vx_num_Trunc(std::floor(a + r * (static_cast<long double>(b) + 0.99f - a)));
}
