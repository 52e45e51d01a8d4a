// The renderer on Mesa's OpenGL: when batches go out, what the blended,
// scissored and tessellated results look like, and the pixel transfers.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "graphics/graphics.h"
#include "host/glfw_game.h"
#include "support/gl_window.h"

namespace {

// Fills every pixel of a new w x h surface with one ARGB value. WritePixels2 takes the surface,
// source, x, y, w, h, offset and pitch; here the offset is 0 and the pitch equals the width.
std::unique_ptr<gxtkSurface> SolidSurface(gxtkGraphics* gfx, int w, int h, unsigned argb) {
  std::unique_ptr<gxtkSurface> s(gfx->CreateSurface(w, h));
  gfx->WritePixels2(s.get(), std::vector<int>(static_cast<size_t>(w) * h, static_cast<int>(argb)), 0, 0, w, h, 0, w);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Batching

TEST(Batching, ThreeHundredRectanglesGoOutAsBatchesOf1024And176Vertices) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  win.Begin();
  // Each rectangle adds 4 vertices, so 256 of them make 1024 vertices: the batch is full but
  // nothing is sent yet.
  for (int i = 0; i < 256; ++i) vx_graphics_DrawRect(static_cast<float>(i % 100), 0, 1, 1);
  EXPECT_EQ(win.gfx->stats.drawCalls, 0) << "256 quads still fit one batch";
  // Only when the 257th rectangle arrives does the full batch go out; the remaining 44 rectangles
  // (176 vertices) go at End, for 2 calls and 300 * 4 = 1200 vertices.
  vx_graphics_DrawRect(0, 1, 1, 1);
  EXPECT_EQ(win.gfx->stats.drawCalls, 1);
  EXPECT_EQ(win.gfx->stats.vertices, 1024);
  for (int i = 257; i < 300; ++i) vx_graphics_DrawRect(0, 1, 1, 1);
  win.End();
  // lastStats holds the totals of the frame that End finished.
  EXPECT_EQ(win.gfx->lastStats.drawCalls, 2);
  EXPECT_EQ(win.gfx->lastStats.vertices, 1200);
}

TEST(Batching, OnlyKindSurfaceBlendAndScissorChangesSubmit) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  gxtkGraphics* g = win.gfx;
  auto sheet = SolidSurface(g, 8, 8, 0xFFFFFFFF);
  auto other = SolidSurface(g, 8, 8, 0xFF00FF00);
  struct Case {
    const char* what;
    std::function<void()> draw;
    int drawCalls, vertices;
  } cases[] = {
      {"two images of one surface", [&] { g->DrawSurface(sheet.get(), 0, 0); g->DrawSurface2(sheet.get(), 9, 0, 0, 0, 4, 4); }, 1, 8},
      {"a rectangle between two images", [&] { g->DrawSurface(sheet.get(), 0, 0); g->DrawRect(0, 0, 1, 1); g->DrawSurface(sheet.get(), 9, 0); }, 3, 12},
      {"images of two surfaces", [&] { g->DrawSurface(sheet.get(), 0, 0); g->DrawSurface(other.get(), 9, 0); }, 2, 8},
      {"colour, alpha and matrix changes", [&] {
         // Colour, alpha and matrix changes keep one batch: three rectangles give one call of 12
         // vertices. A line adds 2 vertices in its own call, which explains 4 + 2 + 4 = 10 across
         // 3 calls. Two 8 x 8 ovals, each of 12 segments, still take a call each. Cls throws away
         // the vertices waiting to be drawn, so nothing goes out.
         g->DrawRect(0, 0, 1, 1);
         g->SetColor(10, 20, 30);
         g->DrawRect(0, 0, 1, 1);
         g->SetAlpha(0.25f);
         g->SetMatrix(2, 0, 0, 2, 1, 1);
         g->DrawRect(0, 0, 1, 1);
       }, 1, 12},
      {"a line between rectangles", [&] { g->DrawRect(0, 0, 1, 1); g->DrawLine(0, 0, 5, 5); g->DrawRect(0, 0, 1, 1); }, 3, 10},
      {"a blend change", [&] { g->DrawRect(0, 0, 1, 1); g->SetBlend(1); g->DrawRect(0, 0, 1, 1); }, 2, 8},
      {"a scissor change", [&] { g->DrawRect(0, 0, 1, 1); g->SetScissor(1, 1, 5, 5); g->DrawRect(0, 0, 1, 1); }, 2, 8},
      {"ovals of one segment count", [&] { g->DrawOval(0, 0, 8, 8); g->DrawOval(20, 0, 8, 8); }, 2, 24},
      {"Cls with vertices pending", [&] { g->DrawRect(0, 0, 1, 1); g->Cls(0, 0, 0); }, 0, 0},
  };
  for (const Case& c : cases) {
    win.Begin();
    g->SetMatrix(1, 0, 0, 1, 0, 0);  // the renderer keeps its matrix across frames
    c.draw();
    win.End();
    EXPECT_EQ(g->lastStats.drawCalls, c.drawCalls) << c.what;
    EXPECT_EQ(g->lastStats.vertices, c.vertices) << c.what;
  }
}

// llvmpipe takes a tile the fast way only if every draw of the scene there
// is an upright rectangle, so turned batches get scenes of their own; a
// scene ended anywhere else would only cost, and a few a frame are enough.
// Other drivers never wait.
TEST(Batching, AFinishEndsTheSceneOnlyWhereTheBatchesTurn) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  gxtkGraphics* g = win.gfx;
  // The expected count depends on the driver, so its name is read from OpenGL; on any driver but
  // llvmpipe the expectation is 0.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool llvmpipe = renderer && std::strncmp(renderer, "llvmpipe", 8) == 0;
  auto sheet = SolidSurface(g, 8, 8, 0xFFFFFFFF);
  auto other = SolidSurface(g, 8, 8, 0x80FF0000);
  auto turned = [g](std::function<void()> draw) {
    // The matrix (0.96, 0.28, -0.28, 0.96) turns by an angle that is not a quarter turn, so the
    // image's corners leave the pixel grid; identity is restored afterwards.
    g->SetMatrix(0.96f, 0.28f, -0.28f, 0.96f, 40, 10);
    draw();
    g->SetMatrix(1, 0, 0, 1, 0, 0);
  };
  struct Case {
    const char* what;
    std::function<void()> draw;
    int scenesEnded;
  } cases[] = {
      {"upright rectangles and images", [&] { g->DrawRect(0, 0, 50, 9); g->DrawSurface(sheet.get(), 3, 3); g->DrawRect(5, 5, 9, 9); }, 0},
      {"a turned image between upright ones",
       [&] {
         // Upright before and after the turned image gives one scene end at each side: 2.
         g->DrawRect(0, 0, 50, 9);
         turned([&] { g->DrawSurface(sheet.get(), 3, 3); });
         g->DrawRect(5, 5, 9, 9);
       },
       2},
      {"turned images of two sheets in a row",
       [&] {
         g->DrawRect(0, 0, 50, 9);
         // Two turned batches in a row, even of different sheets, count as one turned run, so
         // there are still only 2 scene ends.
         turned([&] { g->DrawSurface(sheet.get(), 3, 3); g->DrawSurface(other.get(), 3, 3); });
         g->DrawSurface(sheet.get(), 20, 20);
       },
       2},
      {"a line and an oval between rectangles", [&] { g->DrawRect(0, 0, 50, 9); g->DrawLine(0, 0, 30, 20); g->DrawOval(9, 9, 20, 20); g->DrawRect(5, 5, 9, 9); }, 2},
      {"an image turned a quarter, its corners exact",
       [&] {
         g->DrawRect(0, 0, 50, 9);
         // A quarter turn maps the corners onto whole pixels, so the image still counts as upright
         // and no scene ends.
         g->SetMatrix(0, 1, -1, 0, 40, 10);
         g->DrawSurface(sheet.get(), 3, 3);
       },
       0},
      {"upright and turned by turns, eight times",
       [&] {
         // Four upright-then-turned pairs would end more scenes than a frame allows, so the count
         // stops at kMaxScenesEnded.
         for (int i = 0; i < 4; ++i) {
           g->DrawRect(0, 0, 50, 9);
           turned([&] { g->DrawSurface(sheet.get(), 3, 3); });
         }
       },
       gxtkGraphics::kMaxScenesEnded},
      {"an image slanted by a hair after a rectangle",
       [&] {
         g->DrawRect(0, 0, 50, 9);
         // Even a 0.001 slant counts as turned; with nothing upright after it, there is 1 scene
         // end.
         g->SetMatrix(1, 0.001f, 0, 1, 0, 0);
         g->DrawSurface(sheet.get(), 3, 3);
       },
       1},
      // Like the menu: nothing the fast path could take, so nothing to part.
      {"upright and turned images, no rectangle",
       [&] {
         g->DrawSurface(sheet.get(), 3, 3);
         turned([&] { g->DrawSurface(other.get(), 3, 3); });
         g->DrawSurface(sheet.get(), 20, 20);
         g->DrawLine(0, 0, 30, 20);
       },
       0},
      {"a rectangle after a turned image",
       [&] {
         // A turned image first, then a rectangle, then turned again: 2 scene ends, around the
         // rectangle.
         turned([&] { g->DrawSurface(sheet.get(), 3, 3); });
         g->DrawRect(0, 0, 50, 9);
         turned([&] { g->DrawSurface(sheet.get(), 3, 3); });
       },
       2},
  };
  for (const Case& c : cases) {
    win.Begin();
    g->SetMatrix(1, 0, 0, 1, 0, 0);
    c.draw();
    win.End();
    // The renderer name is added to the message so a failure can be tied to its driver.
    EXPECT_EQ(g->lastStats.scenesEnded, llvmpipe ? c.scenesEnded : 0) << c.what << " on " << (renderer ? renderer : "no renderer");
  }
}

TEST(Batching, OvalSegmentsFollowTheTransformedSize) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  struct Case {
    float size, scale;
    int segments;
  } cases[] = {{4, 1, 12}, {13, 1, 12}, {30, 1, 28}, {1000, 1, 1000}, {3000, 1, 1024}, {100, 2, 200}, {-30, 1, 28}};
  for (const Case& c : cases) {
    win.Begin();
    vx_graphics_Scale(c.scale, c.scale);
    vx_graphics_DrawOval(0, 0, c.size, c.size);
    win.End();
    EXPECT_EQ(win.gfx->lastStats.vertices, c.segments) << "size " << c.size << " scale " << c.scale;
    EXPECT_EQ(win.gfx->lastStats.drawCalls, 1);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Pixels

TEST(Pixels, ColourIsPremultipliedIntoBytesHeldInsideTheirRange) {
  // The packed bytes go in memory order r, g, b, a, each multiplied by alpha. 255 at 0.5 gives 127
  // and 128 gives 64. 300 and -5 are held to 255 and 0. Alpha 2 doubles 100 to 200 while the alpha
  // byte stops at 255. Alpha -1 and a NaN channel both give 0.
  gxtkGraphics g;  // no window needed to pack a colour
  struct Case {
    float r, g, b, a;
    unsigned char bytes[4];
  } cases[] = {
      {255, 128, 0, 0.5f, {127, 64, 0, 127}},
      {255, 255, 255, 1, {255, 255, 255, 255}},
      {300, -5, 0, 1, {255, 0, 0, 255}},      // would spill into green, then sign-extend
      {100, 100, 100, 2, {200, 200, 200, 255}},
      {100, 100, 100, -1, {0, 0, 0, 0}},
      {NAN, 10, 10, 1, {0, 10, 10, 255}},
  };
  for (const Case& c : cases) {
    g.SetColor(c.r, c.g, c.b);
    g.SetAlpha(c.a);
    unsigned char bytes[4];
    std::memcpy(bytes, &g.packedColour, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], c.bytes[i]) << "byte " << i << " of " << c.r << ", " << c.a;
  }
}

TEST(Pixels, HalfAlphaRectangleBlendsAsPremultipliedColour) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  win.Begin();
  win.gfx->Cls(0, 0, 200);
  vx_graphics_SetColor(255, 128, 0);
  vx_graphics_SetAlpha(0.5f);
  vx_graphics_DrawRect(10, 10, 20, 20);
  win.End();
  // 127/255 of the colour plus 128/255 of the background.
  EXPECT_TRUE(win.PixelsAre({{20, 20, Rgb{127, 64, 100}}, {5, 5, Rgb{0, 0, 200}}}));
}

TEST(Pixels, ColourChangesInsideOneBatchKeepEachRectanglesColour) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  win.Begin();
  vx_graphics_SetColor(255, 0, 0);
  vx_graphics_DrawRect(0, 0, 10, 10);
  vx_graphics_SetColor(0, 255, 0);
  vx_graphics_DrawRect(10, 0, 10, 10);
  vx_graphics_SetAlpha(0.5f);
  vx_graphics_DrawRect(20, 0, 10, 10);
  win.End();
  EXPECT_EQ(win.gfx->lastStats.drawCalls, 1);
  // Each rectangle keeps its own colour within the one call; half-alpha green comes out at 255 *
  // 0.5 = 127.
  EXPECT_TRUE(win.PixelsAre({{5, 5, kRed}, {15, 5, kGreen}, {25, 5, Rgb{0, 127, 0}}}));
}

TEST(Pixels, LineFromOriginLightsTheFirstPixelRow) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  win.Begin();
  vx_graphics_DrawLine(0, 0, 10, 0);
  win.End();
  // Row 0 is lit from x 0 to 9; row 1 and x 11 stay dark.
  for (int x = 0; x < 10; ++x) EXPECT_TRUE(ColourNear(win.Pixel(x, 0), kWhite)) << "x " << x;
  EXPECT_TRUE(win.PixelsAre({{0, 1, kBlack}, {11, 0, kBlack}}));
}

TEST(Pixels, ScissorClipsTopDownAndTheFullWindowTurnsItOff) {
  GlWindow win(160, 120);
  ASSERT_TRUE(win.ok());
  win.Begin();
  // The scissor is x, y, w, h counted from the top, so it covers columns 10..39 and rows 20..59.
  vx_graphics_SetScissor(10, 20, 30, 40);
  vx_graphics_DrawRect(0, 0, 160, 120);
  win.End();
  EXPECT_TRUE(win.PixelsAre({
      {10, 20, kWhite},
      {39, 59, kWhite},
      {9, 25, kBlack},
      {15, 19, kBlack},
      {40, 25, kBlack},
      {15, 60, kBlack},
      {15, 80, kBlack},  // bottom-up, the box would have covered rows 60-99
  }));

  win.Begin();
  vx_graphics_SetScissor(10, 20, 30, 40);
  // A scissor covering the whole window switches clipping off, so the blue rectangle reaches every
  // corner.
  vx_graphics_SetScissor(0, 0, 160, 120);
  vx_graphics_SetColor(0, 0, 255);
  vx_graphics_DrawRect(0, 0, 160, 120);
  win.End();
  EXPECT_TRUE(win.PixelsAre({{0, 0, kBlue}, {159, 119, kBlue}}));
}

TEST(Pixels, ReadPixelsFillsRowsTopDownAtOffsetAndPitch) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  win.Begin();
  vx_graphics_SetColor(255, 0, 0);
  vx_graphics_DrawRect(1, 1, 1, 1);
  vx_graphics_SetColor(0, 0, 255);
  vx_graphics_DrawRect(1, 2, 1, 1);
  std::vector<int> out(14, 7);
  // Reads 3 x 3 starting at index 2 with a pitch of 4, so rows start at 2, 6 and 10. Indices 0, 1,
  // 5, 9 and 13 keep their 7. The red pixel (1, 1) lands at 6 + 1 = 7 and the blue (1, 2) at 10 +
  // 1 = 11, both drawn earlier in the same pass.
  win.gfx->ReadPixels(out, 0, 0, 3, 3, 2, 4);
  win.End();
  const int k = static_cast<int>(0xFF000000u);
  const std::vector<int> want = {7, 7, k, k, k, 7, k, static_cast<int>(0xFFFF0000u), k, 7,
                                 k, static_cast<int>(0xFF0000FFu), k, 7};
  EXPECT_EQ(out, want);
}

TEST(Pixels, ReadPixelsIntoTooSmallAnArrayReadsNothing) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  struct Case {
    size_t size;
    int w, h, offset, pitch;
  } cases[] = {{8, 3, 3, 0, 3}, {9, 3, 3, 1, 3}, {9, 3, 3, -1, 3}, {9, 3, 3, 0, 4}, {9, 3, 3, 8, -3},
               {4, 2, 3, 0, 0}, {9, 0, 3, 0, 3},  {9, 3, -2, 0, 3}};
  win.Begin();
  for (const Case& c : cases) {
    std::vector<int> out(c.size, 7);
    win.gfx->ReadPixels(out, 0, 0, c.w, c.h, c.offset, c.pitch);
    EXPECT_EQ(out, std::vector<int>(c.size, 7)) << c.w << "x" << c.h << " at " << c.offset << " pitch " << c.pitch;
  }
  win.End();
}

TEST(Pixels, WritePixelsStoresPremultipliedAndUploadsTheRectangle) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  std::unique_ptr<gxtkSurface> s(win.gfx->CreateSurface(4, 4));
  ASSERT_NE(s, nullptr);
  // A 2 x 2 block from the middle of a wider array: offset 1, pitch 3.
  const int c = static_cast<int>(0x80C86432u);  // alpha 128, colour (200, 100, 50)
  win.gfx->WritePixels2(s.get(), {0, c, c, 0, c, c}, 1, 2, 2, 2, 1, 3);
  ASSERT_NE(s->pixels, nullptr);
  // Pixel (1, 2) of the 4-wide RGBA buffer: (2 * 4 + 1) * 4. Its bytes are 200, 100 and 50 times
  // 128 / 255, giving 100, 50 and 25, with alpha 128.
  const unsigned char* p = s->pixels + (2 * 4 + 1) * 4;
  EXPECT_EQ(p[0], 100);
  EXPECT_EQ(p[1], 50);
  EXPECT_EQ(p[2], 25);
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(s->pixels[3], 0) << "the rest of a new buffer is transparent";

  win.Begin();
  win.gfx->DrawSurface(s.get(), 0, 0);
  win.End();
  EXPECT_TRUE(win.PixelsAre({
      {1, 2, Rgb{100, 50, 25}},
      {2, 3, Rgb{100, 50, 25}},
      {0, 2, kBlack},
      {1, 1, kBlack},
  }));
}

TEST(Pixels, WritePixelsOutsideTheSurfaceOrSourceChangesNothing) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  std::unique_ptr<gxtkSurface> s(win.gfx->CreateSurface(4, 4));
  const std::vector<int> src(16, -1);
  struct Case {
    int x, y, w, h, offset, pitch;
  } cases[] = {{3, 0, 2, 1, 0, 4}, {0, 3, 1, 2, 0, 4}, {-1, 0, 2, 2, 0, 4}, {0, 0, 4, 4, 1, 4},
               {0, 0, 4, 5, 0, 4}, {0, 0, 0, 1, 0, 4}, {0, 0, 2, 2, -1, 4}, {0, 0, 1, 2, 0, 16}};
  for (const Case& c : cases) {
    win.gfx->WritePixels2(s.get(), src, c.x, c.y, c.w, c.h, c.offset, c.pitch);
    EXPECT_EQ(s->pixels, nullptr) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

// A minimised window reports 0 x 0: the frame must go by without an
// OpenGL error, and the next frame at full size draws normally.
TEST(Pixels, ZeroSizedWindowDrawsNothingAndRecovers) {
  GlWindow win(160, 120);
  ASSERT_TRUE(win.ok());
  auto sheet = SolidSurface(win.gfx, 8, 8, 0xFFFFFFFF);
  // Clears errors left over from setup, so the later checks see only errors from these frames.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Simulates a minimised window: every draw, the scissor and the read run at 0 x 0.
  VxGlfwGame::OnWindowSize(win.host->Window(), 0, 0);
  win.Begin();
  vx_graphics_SetScissor(5, 5, 10, 10);
  vx_graphics_DrawRect(0, 0, 50, 50);
  vx_graphics_DrawOval(0, 0, 50, 50);
  win.gfx->DrawSurface(sheet.get(), 0, 0);
  std::vector<int> out(1, 7);
  win.gfx->ReadPixels(out, 0, 0, 1, 1, 0, 1);
  win.End();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Back at full size, the next frame draws its rectangle in the corner with no OpenGL error.
  VxGlfwGame::OnWindowSize(win.host->Window(), 160, 120);
  win.Begin();
  vx_graphics_DrawRect(150, 110, 10, 10);
  win.End();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(win.PixelsAre({{155, 115, kWhite}, {5, 5, kBlack}}));
}

TEST(Pixels, OvalFillsItsCentreAndLeavesTheCornersOfItsBox) {
  GlWindow win;
  ASSERT_TRUE(win.ok());
  win.Begin();
  // The oval's box is 20..80 across and 20..60 down, centred at (50, 40). Points just inside its
  // left and top edges are lit; points near the box's corners are not.
  vx_graphics_DrawOval(20, 20, 60, 40);
  win.End();
  EXPECT_TRUE(win.PixelsAre({
      {50, 40, kWhite},
      {21, 40, kWhite},
      {50, 21, kWhite},
      {22, 22, kBlack},
      {78, 58, kBlack},
  }));
}
