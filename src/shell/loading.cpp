// The loading screen: the asset table, loaded on fixed steps of the counter
// vx_pell_PELL_Loader (one step per update, 61 in all, however fast or badly
// the files load), under a logo that assembles from falling tiles.
#include <algorithm>
#include <iterator>

#include "shell/globals.h"
#include "shell/mygame.h"
#include "toolkit/draw.h"
#include "toolkit/globals.h"
#include "toolkit/sound.h"
#include "toolkit/text.h"

namespace {

// One step's loading work: an image (slot 0 = none) and a sound (-1 = none).
// A missing file leaves its slot empty; the steps go on regardless.
struct Step {
  int step;
  int slot;
  const char* name;
  int frameWidth, frameHeight, frames;
  int sound;
};

const Step kSteps[] = {
    {2, IMG_LOGO_TILES, "PELLLogo", 32, 32, 1024, SFX_JINGLE},
    {30, IMG_LOGO, "PELLLogo", 1024, 1024, 1, SFX_MOVE},
    {31, IMG_DEBRIS, "part-shapefull", 32, 32, 16, SFX_CHOOSE},
    {32, IMG_SHAPES, "parts_shape", 32, 32, 16, SFX_CHOOSE},
    {33, IMG_SMOKE, "parts_smoke", 32, 32, 16, SFX_CHOOSE},
    {34, IMG_CLUSTER, "parts_cluster", 32, 32, 16, SFX_CHOOSE},
    {35, IMG_STARS, "parts_stars", 32, 32, 16, -1},
    {36, IMG_BUTTONS, "Buttons", 64, 64, 16, -1},
    {37, IMG_ICONS, "icons", 128, 128, 16, -1},
    {38, IMG_CIRCLE, "circle", 256, 256, 4, -1},
    {39, IMG_TITLE, "logo", 1024, 512, 1, -1},
    {40, IMG_MENU_PANELS, "menu", 1024, 1024, 4, -1},
    {41, IMG_OPTIONS, "options", 68, 68, 49, -1},
    {42, IMG_SCOREBOARD, "scoreboard", 256, 256, 1, -1},
    {43, IMG_BLOCKS, "buildings", 16, 16, 1024, -1},
    {44, IMG_CRACKED, "buildingsb", 16, 16, 1024, -1},
    {45, IMG_SPRITES, "gfx", 36, 36, 49, -1},
    {46, 0, nullptr, 0, 0, 0, SFX_EXPLOSION},
    {47, 0, nullptr, 0, 0, 0, SFX_JUMP},
    {48, 0, nullptr, 0, 0, 0, SFX_TAKEN_IN},
    {49, 0, nullptr, 0, 0, 0, SFX_LANDING},
    {50, 0, nullptr, 0, 0, 0, SFX_GRAB},
    {51, 0, nullptr, 0, 0, 0, SFX_CHIME},
};

const int kLastStep = 60;

// The menu sheet is the one very large sheet: 16 MiB of pixels, and as
// much again both while it is inflated and while its texture is filled.
// Decoded while the window opens and made into its texture at start-up,
// before the first frame, those peaks come while the process is at its
// smallest (about 80 MiB, against 125 once everything is loaded), and the
// texture's first touch of its pages (about 10 ms) falls in no update. Its
// slot is still filled on its own step, from the surface made here.
const Step& EarlySheet() {
  static const Step& early =
      *std::find_if(std::begin(kSteps), std::end(kSteps), [](const Step& s) { return s.slot == IMG_MENU_PANELS; });
  return early;
}

// Each sheet is decoded on a helper thread from a few steps before the one
// that loads it, so that step only makes its texture, which fits inside
// one update (the menu sheet's is made at start-up, above). No further
// ahead, so that few decoded sheets wait in memory at once.
constexpr int kDecodeAhead = 5;

void Prefetch(int step) {
  for (const Step& s : kSteps)
    if (s.name && s.step > step && s.step <= step + kDecodeAhead) vx_pell_PrefetchImg(s.slot, s.name);
}

void DoStep(int step) {
  if (step == 1) {
    vx_pell_PELL_Set[SET_LOADED] = 1;
    vx_pell_LoadFont(IMG_FONT, "bandwidth");
    vx_pell_LoadSFX(SFX_JINGLE);
  }
  Prefetch(step);
  if (step == 1) return;
  if (step == 5) {
    vx_pell_PlaySFX(SFX_JINGLE);
    return;
  }
  for (const Step& s : kSteps) {
    if (s.step != step) continue;
    if (s.name) vx_pell_LoadImg(s.slot, s.name, s.frameWidth, s.frameHeight, s.frames);
    if (s.sound >= 0) vx_pell_LoadSFX(s.sound);
  }
}

// [SECTION] Drawing

// Tile (c, r) of the 32 x 32 logo falls from 5 o^2 above its place and
// lands once o <= 0, the bottom-left tile first (step 23), the top-right
// one last (step 33). The constants are single-precision floats on purpose:
// the tile positions depend on it.
void DrawTileLogo(int counter) {
  vx_pell_SetSize(0.5f, 0.5f);
  const float x0 = static_cast<float>(vx_pell_jscrw / 2 - static_cast<long double>(239.85f));
  const float y0 = static_cast<float>(vx_pell_jscrh / 2 - static_cast<long double>(239.85f));
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) {
      const float o = static_cast<float>(30.0L - 0.25L * (r - static_cast<long double>(0.3f) * c) - counter);
      const float drop = o > 0 ? static_cast<float>(5.0L * o * o) : 0.0f;
      const float x = static_cast<float>(x0 + static_cast<long double>(15.99f) * c);
      const float y = static_cast<float>(y0 + static_cast<long double>(15.99f) * r - drop);
      vx_pell_DrawImg(IMG_LOGO_TILES, x, y, c + 32 * r);
    }
  }
}

// "." to "...." either side, by the counter mod 4; built once.
const String& Caption(int counter) {
  static const String captions[4] = {
      vx_pell_rstr("", 1, ".") + "Loading" + vx_pell_rstr("", 1, "."),
      vx_pell_rstr("", 2, ".") + "Loading" + vx_pell_rstr("", 2, "."),
      vx_pell_rstr("", 3, ".") + "Loading" + vx_pell_rstr("", 3, "."),
      vx_pell_rstr("", 4, ".") + "Loading" + vx_pell_rstr("", 4, "."),
  };
  return captions[counter % 4];
}

}  // namespace

void c_MyGame::p_DecodeEarly() { vx_pell_PrefetchImg(EarlySheet().slot, EarlySheet().name); }

void c_MyGame::p_LoadEarly() { vx_pell_PreloadImg(EarlySheet().slot, EarlySheet().name); }

int c_MyGame::p_LoadScreen() {
  const int step = vx_pell_PELL_Loader;
  if (step > kLastStep) {
    vx_pell_PELL_Loader = 0;
  } else {
    DoStep(step);
    vx_pell_PELL_Loader = step + 1;
    vx_pell_PELL_MenuPos[POS_INTRO] = -64;  // the menu's intro waits for the end of loading
  }
  const int counter = vx_pell_PELL_Loader;
  const int W = vx_pell_jscrw, H = vx_pell_jscrh;

  vx_pell_ResetDraw();
  vx_pell_SetCol(180, 160, 120, 1);
  vx_pell_Rect(-128, -128, static_cast<float>(W + 256), static_cast<float>(H + 256), 0, 0);

  vx_pell_ResetDraw();
  if (counter > 2) DrawTileLogo(counter);

  vx_pell_ResetDraw();
  if (vx_pell_PELL_Font != 0)
    vx_pell_Text(static_cast<float>(W / 2), static_cast<float>(H - 64), Caption(counter), 1, 1, 0, 0);
  return 0;
}
