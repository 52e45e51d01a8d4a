// The renderer's shortcuts must not change a pixel: a large frame drawn
// inside the scissor of its shown part (its solid middle without blending),
// opaque batches without blending, and a full-window opaque rectangle as a
// clear. Each case is drawn with the shortcut and again with it taken away,
// over the same busy background, and the two frames must be equal.
#include <GL/gl.h>
#include <gtest/gtest.h>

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

// A background no flat colour could stand in for.
void Background(GlWindow& win) {
  for (int i = 0; i < 12; ++i) {
    win.gfx->SetColor(static_cast<float>(20 * i), static_cast<float>(255 - 20 * i), 90);
    win.gfx->SetAlpha(1);
    win.gfx->DrawRect(static_cast<float>(i * 27), 0, 27, kH);
  }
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
  dir.Write("sheet.png", EncodePng(512, 512, 4, Sheet()));
  std::unique_ptr<gxtkSurface> s(win.gfx->LoadSurface(String(dir.File("sheet.png").c_str())));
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
    std::vector<int> frames[2];
    int draws[2] = {0, 0};
    for (int shortcut = 0; shortcut < 2; ++shortcut) {
      s->coverage = shortcut ? coverage : std::vector<unsigned char>();
      s->frameCovers.clear();
      win.Begin();
      Background(win);
      win.gfx->SetBlend(c.blend);
      win.gfx->SetMatrix(c.a, c.b, c.c, c.d, c.tx, c.ty);
      win.gfx->SetColor(230, 200, 255);
      win.gfx->SetAlpha(c.alpha);
      win.gfx->DrawSurface2(s.get(), 0, 0, (c.frame % 2) * 256, (c.frame / 2) * 256, 256, 256);
      win.gfx->SetMatrix(1, 0, 0, 1, 0, 0);
      win.gfx->SetBlend(0);
      win.gfx->SetAlpha(1);
      win.gfx->DrawRect(5, 5, 10, 10);  // what comes after must not be scissored
      win.End();
      frames[shortcut] = Frame(win);
      draws[shortcut] = win.gfx->lastStats.drawCalls;
    }
    EXPECT_TRUE(frames[0] == frames[1]) << c.what;
    EXPECT_EQ((draws[1] > draws[0]) - (draws[1] < draws[0]), c.draws) << c.what << ": " << draws[1] << " draw calls, "
                                                                      << draws[0] << " without the shortcut";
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
