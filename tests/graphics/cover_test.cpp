// The renderer's shortcuts must not change a pixel: a large frame drawn
// inside the scissor of its shown part (its solid middle without blending;
// upright, tile by tile, and leaving out what a later opaque frame of the
// list covers), opaque batches without blending, and a full-window opaque
// rectangle as a clear. Each case is drawn with the shortcut and again with
// it taken away, over the same busy background, and the two frames must be
// equal.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "graphics/graphics.h"
#include "host/glfw_game.h"
#include "support/gl_window.h"
#include "support/scratch.h"

namespace {

constexpr int kW = 320, kH = 240;

// A 512 x 512 sheet of four 256 x 256 frames: 0 a card with a clear
// margin, a solid middle and a translucent rim; 1 all clear; 2 a small
// translucent spot; 3 solid throughout.
std::vector<unsigned char> Sheet() {
  std::vector<unsigned char> p(512 * 512 * 4, 0);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      unsigned char* q = &p[(static_cast<size_t>(y) * 512 + x) * 4];
      const int fx = x % 256, fy = y % 256, frame = (y / 256) * 2 + x / 256;
      int a = 0;
      if (frame == 0 && fx >= 30 && fx < 226 && fy >= 40 && fy < 216)
        a = (fx < 45 || fx >= 211 || fy < 55 || fy >= 201) ? 120 : 255;
      if (frame == 2 && fx >= 100 && fx < 120 && fy >= 90 && fy < 100) a = 60;
      if (frame == 3) a = 255;
      q[0] = static_cast<unsigned char>(x * 7);
      q[1] = static_cast<unsigned char>(y * 5);
      q[2] = static_cast<unsigned char>((x ^ y) * 3);
      q[3] = static_cast<unsigned char>(a);
    }
  return p;
}

std::vector<int> Frame(GlWindow& win) {
  std::vector<int> px(kW * kH);
  win.gfx->ReadPixels(px, 0, 0, kW, kH, 0, kW);
  return px;
}

// A sheet written to a file and loaded as the game loads one.
std::unique_ptr<gxtkSurface> LoadSheet(GlWindow& win, ScratchDir& dir, const char* name, int w, int h,
                                       const std::vector<unsigned char>& pixels) {
  dir.Write(name, EncodePng(w, h, 4, pixels));
  return std::unique_ptr<gxtkSurface>(win.gfx->LoadSurface(String(dir.File(name).c_str())));
}

// A background no flat colour could stand in for.
void Background(GlWindow& win) {
  for (int i = 0; i < 12; ++i) {
    win.gfx->SetColor(static_cast<float>(20 * i), static_cast<float>(255 - 20 * i), 90);
    win.gfx->SetAlpha(1);
    win.gfx->DrawRect(static_cast<float>(i * 27), 0, 27, kH);
  }
}

// A frame drawn by `draw` over the background, then a small rectangle that
// must not be scissored; twice, without the sheet's coverage (so without
// the shortcuts) and with it. [0] is without.
struct Drawn {
  std::vector<int> frames[2];
  int draws[2] = {0, 0};
};

template <typename Draw>
Drawn WithAndWithoutCover(GlWindow& win, gxtkSurface* s, const std::vector<unsigned char>& coverage, Draw draw) {
  Drawn out;
  for (int shortcut = 0; shortcut < 2; ++shortcut) {
    s->coverage = shortcut ? coverage : std::vector<unsigned char>();
    s->frameCovers.clear();
    win.Begin();
    Background(win);
    draw();
    win.gfx->SetScissor(0, 0, kW, kH);
    win.gfx->SetMatrix(1, 0, 0, 1, 0, 0);
    win.gfx->SetBlend(0);
    win.gfx->SetAlpha(1);
    win.gfx->DrawRect(5, 5, 10, 10);
    win.End();
    out.frames[shortcut] = Frame(win);
    out.draws[shortcut] = win.gfx->lastStats.drawCalls;
  }
  return out;
}

struct Case {
  const char* what;
  int frame;
  float a, b, c, d, tx, ty;  // the matrix
  float alpha;
  int blend;
  int draws;  // more (1), fewer (-1) or as many (0) draw calls with the shortcut
};

}  // namespace

TEST(Shortcuts, LargeFramesDrawTheSamePixelsInsideTheirCover) {
  GlWindow win(kW, kH);
  ASSERT_TRUE(win.ok());
  ScratchDir dir;
  std::unique_ptr<gxtkSurface> s = LoadSheet(win, dir, "sheet.png", 512, 512, Sheet());
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(s->coverage.empty());
  const std::vector<unsigned char> coverage = s->coverage;

  const Case cases[] = {
      // Upright at alpha 1 under the alpha blend: the solid middle and the
      // four bands around it are drawn apart.
      {"card, upright, scaled up", 0, 1.7f, 0, 0, 1.3f, -40, -30, 1, 0, 1},
      {"card, mirrored", 0, -1.4f, 0, 0, 1.4f, 330, -50, 1, 0, 1},
      {"card, upright, translucent", 0, 1.2f, 0, 0, 1.2f, 10, -20, 0.6f, 0, 0},
      {"card, additive", 0, 1.5f, 0, 0, 1.5f, -20, -40, 1, 1, 0},
      {"card, turned", 0, 1.1f, 0.6f, -0.6f, 1.1f, 150, -60, 1, 0, 0},
      {"clear frame", 1, 1.5f, 0, 0, 1.5f, 0, 0, 1, 0, -1},
      {"spot", 2, 1.6f, 0, 0, 1.6f, -60, -60, 1, 0, 0},
      {"solid frame over the whole window", 3, 1.3f, 0, 0, 1.3f, -10, -10, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const Drawn d = WithAndWithoutCover(win, s.get(), coverage, [&] {
      win.gfx->SetBlend(c.blend);
      win.gfx->SetMatrix(c.a, c.b, c.c, c.d, c.tx, c.ty);
      win.gfx->SetColor(230, 200, 255);
      win.gfx->SetAlpha(c.alpha);
      win.gfx->DrawSurface2(s.get(), 0, 0, (c.frame % 2) * 256, (c.frame / 2) * 256, 256, 256);
    });
    EXPECT_TRUE(d.frames[0] == d.frames[1]) << c.what;
    EXPECT_EQ((d.draws[1] > d.draws[0]) - (d.draws[1] < d.draws[0]), c.draws)
        << c.what << ": " << d.draws[1] << " draw calls, " << d.draws[0] << " without the shortcut";
  }
}

// A rectangle over the whole window is a clear only when it is opaque; a
// translucent one still lets the frame before it show through.
TEST(Shortcuts, OnlyAnOpaqueWindowRectangleBecomesAClear) {
  GlWindow win(kW, kH);
  ASSERT_TRUE(win.ok());
  for (float alpha : {1.0f, 0.5f}) {
    win.Begin();
    Background(win);
    win.gfx->SetColor(10, 200, 30);
    win.gfx->SetAlpha(alpha);
    win.gfx->SetMatrix(2, 0, 0, 2, -10, -10);
    win.gfx->DrawRect(-64, -64, kW, kH);
    win.End();
    const int clears = win.gfx->lastStats.clears;
    const Rgb seen = win.Pixel(kW / 2, kH / 2);
    if (alpha == 1) {
      EXPECT_EQ(clears, 1);
      EXPECT_TRUE(ColourNear(seen, {10, 200, 30}, 0));
    } else {
      EXPECT_EQ(clears, 0);
      EXPECT_FALSE(ColourNear(seen, {10, 200, 30}, 10));
    }
  }
  // One that leaves a strip of the window uncovered is drawn as a quad.
  win.Begin();
  win.gfx->SetMatrix(1, 0, 0, 1, 0, 0);
  win.gfx->SetColor(10, 200, 30);
  win.gfx->SetAlpha(1);
  win.gfx->DrawRect(1, 0, kW, kH);
  win.End();
  EXPECT_EQ(win.gfx->lastStats.clears, 0);
}

// A clear waits for the next batch and is left out when that batch paints
// every pixel opaque, as a run's sky does. Each case is drawn after a clear
// rectangle and again after a clear made at once (Cls) over the same busy
// background, already in the window: the two frames must be equal, and the
// clear left out only where nothing of it could show.
TEST(Shortcuts, AClearIsLeftOutOnlyUnderBandsOverEveryPixel) {
  GlWindow win(kW, kH);
  ASSERT_TRUE(win.ok());
  ScratchDir dir;
  auto sheet = LoadSheet(win, dir, "clear.png", 512, 512, Sheet());
  ASSERT_NE(sheet, nullptr);
  gxtkGraphics* g = win.gfx;
  // Bands of `step` rows from `top` down to `bottom`, across left..right,
  // a colour each; `gap` between one's bottom and the next one's top.
  auto bands = [g](float top, float bottom, float step, float left, float right, float gap) {
    int k = 0;
    for (float y = top; y < bottom; y += step + gap, ++k) {
      g->SetColor(static_cast<float>(40 * k % 256), 30, static_cast<float>(255 - 9 * k % 256));
      g->DrawRect(left, y, right - left, step);
    }
  };
  const float kStep = 16 * 1.37f;
  struct Case {
    const char* what;
    std::function<void()> draw;
    int leftOut;
  } cases[] = {
      {"bands over the whole window", [&] { bands(-64, kH + 64, kStep, -64, kW + 64, 0); }, 1},
      {"bands scaled as a run's sky",
       [&] {
         g->SetMatrix(1.37f, 0, 0, 1.37f, 0.3f, 0);
         bands(-64, kH / 1.37f + 64, 16, -64, kW / 1.37f + 64, 0);
       },
       1},
      {"bands drawn bottom first, overlapping",
       [&] {
         for (int k = 12; k >= 0; --k) {
           g->SetColor(static_cast<float>(19 * k), 90, 10);
           g->DrawRect(-1, k * 20.5f - 3, kW + 2, 24);
         }
       },
       1},
      // Narrower than a row, yet over the centres of rows 50, 101...
      {"a gap of half a row between two bands", [&] { bands(-0.1f, kH, 50.5f, -1, kW + 1, 0.5f); }, 0},
      {"bands short of the bottom rows", [&] { bands(0, kH - 12, 10, 0, kW, 0); }, 0},
      {"bands short of the right edge", [&] { bands(0, kH, 10, 0, kW - 0.75f, 0); }, 0},
      {"translucent bands",
       [&] {
         g->SetAlpha(0.5f);
         bands(0, kH, 10, 0, kW, 0);
       },
       0},
      {"additive bands",
       [&] {
         g->SetBlend(1);
         bands(0, kH, 10, 0, kW, 0);
       },
       0},
      {"bands turned a little",
       [&] {
         g->SetMatrix(1, 0.01f, 0, 1, 0, 0);
         bands(-64, kH + 64, 10, -64, kW + 64, 0);
       },
       0},
      {"bands inside a scissor",
       [&] {
         g->SetScissor(10, 10, kW - 20, kH - 20);
         bands(0, kH, 10, 0, kW, 0);
       },
       0},
      {"a sheet's frame first, then bands",
       [&] {
         g->DrawSurface2(sheet.get(), 20, 20, 0, 0, 256, 256);
         bands(0, kH, 10, 0, kW, 0);
       },
       0},
      {"nothing after the clear", [] {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> frames[2];
    int leftOut[2] = {0, 0};
    for (int deferred = 0; deferred < 2; ++deferred) {
      win.Begin();
      Background(win);
      g->Flush();
      g->SetMatrix(1, 0, 0, 1, 0, 0);
      g->SetColor(200, 120, 40);
      g->SetAlpha(1);
      if (deferred)
        g->DrawRect(0, 0, kW, kH);
      else
        g->Cls(200, 120, 40);
      c.draw();
      win.End();
      g->SetScissor(0, 0, kW, kH);
      g->SetBlend(0);
      g->SetAlpha(1);
      frames[deferred] = Frame(win);
      leftOut[deferred] = g->lastStats.clearsLeftOut;
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_EQ(leftOut[1], c.leftOut);
  }
}

namespace {

// A 512 x 256 sheet of two frames. 0: opaque but for a clear band down its
// left side. 1: a night skyline, opaque towers of uneven height with
// translucent windows, under translucent stars on clear sky; its shown box
// holds many clear blocks, and no one box holds all its opaque ones.
std::vector<unsigned char> SkylineSheet() {
  std::vector<unsigned char> p(512 * 256 * 4, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 512; ++x) {
      unsigned char* q = &p[(static_cast<size_t>(y) * 512 + x) * 4];
      const int fx = x % 256;
      int a = 0;
      if (x < 256) {
        a = fx >= 40 ? 255 : 0;
      } else {
        const int column = fx / 24, top = 256 - (60 + column * 47 % 90);
        if (y >= top) a = (fx % 24 > 8 && fx % 24 < 13 && y % 20 < 5) ? 140 : 255;
        for (int i = 0; i < 14; ++i)
          if (fx >= i * 37 % 240 && fx < i * 37 % 240 + 6 && y >= i * 53 % 110 && y < i * 53 % 110 + 6) a = 150;
      }
      q[0] = static_cast<unsigned char>(x * 3 + y);
      q[1] = static_cast<unsigned char>(y * 7);
      q[2] = static_cast<unsigned char>(x ^ (y * 2));
      q[3] = static_cast<unsigned char>(a);
    }
  return p;
}

struct SheetDraw {
  int frame;
  float a, d, tx, ty;  // an upright matrix
  float alpha;
};

void DrawFrame(GlWindow& win, gxtkSurface* s, const SheetDraw& f) {
  win.gfx->SetMatrix(f.a, 0, 0, f.d, f.tx, f.ty);
  win.gfx->SetColor(255, 255, 255);
  win.gfx->SetAlpha(f.alpha);
  win.gfx->DrawSurface2(s, 0, 0, f.frame * 256, 0, 256, 256);
}

}  // namespace

// An upright frame is drawn tile by tile of the window: tiles over clear
// blocks of the sheet are left out and tiles over opaque ones drawn without
// blending, at any scale, mirrored, in a scissor, translucent or added.
TEST(Shortcuts, UprightFramesLeaveOutTheirClearBlocksAndDrawTheSamePixels) {
  GlWindow win(kW, kH);
  ASSERT_TRUE(win.ok());
  ScratchDir dir;
  std::unique_ptr<gxtkSurface> s = LoadSheet(win, dir, "skyline.png", 512, 256, SkylineSheet());
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(s->coverage.empty());
  const std::vector<unsigned char> coverage = s->coverage;

  struct {
    const char* what;
    SheetDraw draw;
    int blend;
    bool scissor;
    bool split;  // in more than one draw: tiles of the window hold only clear blocks
  } const cases[] = {
      {"skyline, scaled at a fraction of a pixel", {1, 1.69f, 1.69f, -13.3f, -17.7f, 1}, 0, false, true},
      {"skyline, twice, at whole pixels", {1, 2, 2, -16, -24, 1}, 0, false, true},
      {"skyline, mirrored", {1, -1.3f, 1.3f, 300, -10, 1}, 0, false, false},
      {"skyline, upside down", {1, 1.2f, -1.2f, -5, 300, 1}, 0, false, false},
      {"skyline, translucent", {1, 1.5f, 1.5f, -30, -60, 0.6f}, 0, false, false},
      {"skyline, added", {1, 1.5f, 1.5f, -30, -60, 1}, 1, false, false},
      {"skyline, in a scissor", {1, 1.69f, 1.69f, -13.3f, -17.7f, 1}, 0, true, true},
      {"banded card", {0, 1.4f, 1.4f, -20.5f, -30.25f, 1}, 0, false, true},
  };
  for (const auto& c : cases) {
    const Drawn d = WithAndWithoutCover(win, s.get(), coverage, [&] {
      if (c.scissor) win.gfx->SetScissor(37, 21, 200, 150);
      win.gfx->SetBlend(c.blend);
      DrawFrame(win, s.get(), c.draw);
    });
    EXPECT_TRUE(d.frames[0] == d.frames[1]) << c.what;
    if (c.split) {
      EXPECT_GT(d.draws[1], d.draws[0]) << c.what << ": drawn whole";
    }
  }
}

// With the look-ahead, a frame leaves out the tiles a later frame of the
// list will cover with opaque pixels, and the finished frame is the same;
// when the list drawn is not the one noted, nothing is left out.
TEST(Shortcuts, AFrameLeavesOutWhatALaterOpaqueFrameCovers) {
  GlWindow win(kW, kH);
  ASSERT_TRUE(win.ok());
  ScratchDir dir;
  std::unique_ptr<gxtkSurface> s = LoadSheet(win, dir, "skyline.png", 512, 256, SkylineSheet());
  ASSERT_NE(s, nullptr);

  // The card over the skyline, clear on its left. The skyline's lower edge
  // lies half a pixel below the card's, in the same row of pixels: that
  // row's centres are inside the skyline and outside the card.
  const SheetDraw skyline = {1, 1.25f, 1.25f, 0.5f, -94.25f, 1};
  const SheetDraw card = {0, 1.25f, 1.25f, 0.5f, -94.75f, 1};
  // Well inside the card's opaque part, where the skyline's towers stand.
  const int px = 200, py = 170;

  auto draw = [&](const SheetDraw& first, bool lookAhead, const SheetDraw& noted, std::vector<int>* between) {
    win.Begin();
    win.gfx->SetMatrix(1, 0, 0, 1, 0, 0);
    Background(win);
    const std::vector<int> background = Frame(win);
    if (lookAhead) {
      win.gfx->LookAhead(true);
      DrawFrame(win, s.get(), noted);
      DrawFrame(win, s.get(), card);
      win.gfx->LookAhead(false);
    }
    DrawFrame(win, s.get(), first);
    *between = Frame(win);
    const bool leftOut = (*between)[py * kW + px] == background[py * kW + px];
    DrawFrame(win, s.get(), card);
    win.gfx->DropLookAhead();
    win.End();
    return leftOut;
  };
  std::vector<int> between;
  EXPECT_FALSE(draw(skyline, false, skyline, &between)) << "the skyline does not reach the probe";
  const std::vector<int> plain = Frame(win);
  EXPECT_TRUE(draw(skyline, true, skyline, &between)) << "the look-ahead left nothing out";
  EXPECT_TRUE(Frame(win) == plain);
  // The skyline drawn is not the one noted: all of it is drawn.
  SheetDraw dimmer = skyline;
  dimmer.alpha = 0.5f;
  EXPECT_FALSE(draw(dimmer, false, dimmer, &between));
  const std::vector<int> dim = Frame(win);
  EXPECT_FALSE(draw(dimmer, true, skyline, &between));
  EXPECT_TRUE(Frame(win) == dim);
}
