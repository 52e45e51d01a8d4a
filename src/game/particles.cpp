// The particle ring and the star field. Both walk fixed arrays every update
// and allocate nothing; their random draws take part in the game's one
// sequence, so their order below is fixed.
#include "game/particles.h"

#include <cmath>

#include "game/game.h"
#include "game/globals.h"
#include "game/rng.h"
#include "host/app.h"
#include "host/numeric.h"
#include "host/random.h"
#include "shell/globals.h"
#include "toolkit/draw.h"
#include "toolkit/globals.h"
#include "toolkit/text.h"

namespace {

constexpr int kRing = 250;   // slots 0-249 are filled
constexpr int kVisited = 251;  // slot 250 is walked and stays empty
constexpr int kStars = 251;

}  // namespace

// [SECTION] Particles

int vx_game_NextParticle() {
  // The cursor is only ever set here, but a stray value still lands in the ring.
  int s = (vx_pell_PELL_Partto + 1) % kRing;
  if (s < 0) s += kRing;
  vx_pell_PELL_Partto = s;
  return s;
}

int vx_pell_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed) {
  float* p = &vx_pell_part[static_cast<size_t>(10 * vx_game_NextParticle())];
  p[PT_KIND] = static_cast<float>(kind);
  p[PT_X] = x;
  p[PT_Y] = y;
  const double a = vx_num_Radians(angle);
  p[PT_DX] = static_cast<float>(std::sin(a) * static_cast<long double>(speed));
  p[PT_DY] = static_cast<float>(-std::cos(a) * static_cast<long double>(speed));
  p[PT_ANGLE] = vx_random_Rnd2(0, 360);
  p[PT_SPIN] = vx_random_Rnd2(-3, 3);
  p[PT_LIFE] = 1;
  p[PT_VALUE] = std::floor(vx_random_Rnd2(0, 15.99f));
  p[PT_COLOUR] = static_cast<float>(colour);
  return 0;
}

int vx_pell_DoParticles() {
  vx_pell_ResetDraw();
  // The frame composition may run where the world arrays were never made
  // (a toolkit set up on its own): then there is nothing to advance.
  if (vx_pell_part.size() < 10 * kVisited) return 0;
  const int W = vx_pell_jscrw, H = vx_pell_jscrh;
  // One clock reading serves the whole pass.
  const int wobbleBase = vx_app_Millisecs() / 24;
  for (int s = 0; s < kVisited; ++s) {
    float* p = &vx_pell_part[static_cast<size_t>(10 * s)];
    if (!(p[PT_KIND] > 0)) continue;
    const int kind = vx_num_Trunc(p[PT_KIND]);
    p[PT_X] += p[PT_DX];
    p[PT_Y] += p[PT_DY];
    p[PT_ANGLE] = static_cast<float>(std::fmod(static_cast<long double>(p[PT_ANGLE]) + p[PT_SPIN], 360.0L));
    const float sx = p[PT_X] - vx_pell_scrx, sy = p[PT_Y] - vx_pell_scry;

    int image = 0;
    float scale = 0.3f, loss = 0.02f;
    switch (kind) {
      case PART_SPARKLE:
      case PART_PUFF: {
        const bool puff = kind == PART_PUFF;
        p[PT_DY] -= puff ? vx_random_Rnd2(0.0125f, 0.05f) : vx_random_Rnd2(0.025f, 0.1f);
        p[PT_DX] *= vx_random_Rnd2(0.95f, 0.98f);
        // Moves the stored x only: the wobble shows from the next update on.
        p[PT_X] = static_cast<float>(p[PT_X] +
                                     0.3f * static_cast<long double>(std::sin(vx_num_Radians(wobbleBase + 35 * s))));
        image = IMG_SMOKE;
        scale = static_cast<float>(5 - 4.0L * p[PT_LIFE]);
        if (puff) loss = 0.01f;
        break;
      }
      case PART_DEBRIS:
        p[PT_DY] += vx_random_Rnd2(0.1f, 0.25f);
        p[PT_DX] *= vx_random_Rnd2(0.95f, 0.98f);
        image = IMG_DEBRIS;
        break;
      case PART_NUMBER:
        p[PT_DY] = std::fmax(p[PT_DY] - 0.02f, -0.35f);
        break;
      default:
        // No kind of the game: drawn as nothing, and gone after 50 updates.
        break;
    }

    vx_pell_Ink(vx_num_Trunc(p[PT_COLOUR]), 1);
    vx_pell_SetSize(scale, scale);
    vx_pell_SetRot(p[PT_ANGLE]);
    vx_pell_Alpha(p[PT_LIFE]);
    if (kind == PART_NUMBER) {
      if (vx_pell_PELL_Font != 0) vx_pell_Text(sx, sy, String::FromInt(vx_num_Trunc(p[PT_VALUE])), 1, 1, 0, 0);
    } else if (image != 0) {
      vx_pell_DrawImg(image, sx, sy, s % 16);
    }

    p[PT_LIFE] -= loss;
    if (p[PT_LIFE] <= 0) {
      p[PT_LIFE] = 0;
      p[PT_KIND] = 0;
    }
    if (sx < -128 || sy < -128 || sx > W + 128 || sy > H + 128) p[PT_KIND] = 0;
  }
  vx_pell_ResetDraw();
  return 0;
}

// [SECTION] Stars

int vx_pell_ResetStars() {
  vx_pell_SeedRnd(kSeedFromClock);
  const int W = vx_pell_jscrw, H = vx_pell_jscrh;
  for (int s = 0; s < kStars; ++s) {
    float* star = &vx_pell_astar[static_cast<size_t>(10 * s)];
    star[STAR_FRAME] = std::floor(vx_random_Rnd2(0, 15.99f));
    star[STAR_X] = vx_random_Rnd2(-128, static_cast<float>(W + 128));
    star[STAR_Y] = vx_random_Rnd2(-128, static_cast<float>(H + 128));
    star[STAR_DEPTH] = vx_random_Rnd2(0.25f, 0.9f);
    star[STAR_ANGLE] = vx_random_Rnd2(0, 360);
    star[STAR_SPIN] = vx_random_Rnd2(-2, 2);
  }
  return 0;
}

int vx_pell_DoStars(float dx, float dy, int useCamera) {
  if (useCamera == 1) {
    dx += vx_pell_PELL_ScrollX;
    dy += vx_pell_PELL_ScrollY;
  }
  const int W = vx_pell_jscrw, H = vx_pell_jscrh;
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  vx_pell_ResetDraw();
  vx_pell_SetSize(0.3f, 0.3f);
  for (int s = 0; s < kStars; ++s) {
    float* star = &vx_pell_astar[static_cast<size_t>(10 * s)];
    vx_pell_Alpha(star[STAR_DEPTH] * 0.8f);
    star[STAR_X] = static_cast<float>(star[STAR_X] + static_cast<long double>(dx) * star[STAR_DEPTH]);
    star[STAR_Y] = static_cast<float>(star[STAR_Y] + static_cast<long double>(dy) * star[STAR_DEPTH]);
    star[STAR_ANGLE] =
        static_cast<float>(std::fmod(static_cast<long double>(star[STAR_SPIN]) + star[STAR_ANGLE], 360.0L));
    // Each test sees what the one before left; the new coordinate is drawn
    // before the new depth.
    if (star[STAR_X] < -128) {
      star[STAR_X] = static_cast<float>(W + 128);
      star[STAR_Y] = vx_random_Rnd2(0, h);
      star[STAR_DEPTH] = vx_random_Rnd2(0.25f, 0.9f);
    }
    if (star[STAR_Y] < -128) {
      star[STAR_Y] = static_cast<float>(H + 128);
      star[STAR_X] = vx_random_Rnd2(0, w);
      star[STAR_DEPTH] = vx_random_Rnd2(0.25f, 0.9f);
    }
    if (star[STAR_X] > W + 128) {
      star[STAR_X] = -128;
      star[STAR_Y] = vx_random_Rnd2(0, h);
      star[STAR_DEPTH] = vx_random_Rnd2(0.25f, 0.9f);
    }
    if (star[STAR_Y] > H + 128) {
      star[STAR_Y] = -128;
      star[STAR_X] = vx_random_Rnd2(0, w);
      star[STAR_DEPTH] = vx_random_Rnd2(0.25f, 0.9f);
    }
    vx_pell_SetRot(star[STAR_ANGLE]);
    vx_pell_DrawImg(IMG_STARS, star[STAR_X], star[STAR_Y], vx_num_Trunc(star[STAR_FRAME]));
  }
  vx_pell_ResetDraw();
  return 0;
}
