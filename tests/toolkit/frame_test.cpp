// Frame composition on a real window: the virtual screen's size, the
// hand-over, the replay that consumes its records, the background and the
// full-screen flip.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/graphics.h"
#include "host/app.h"
#include "host/glfw_game.h"
#include "shell/globals.h"
#include "support/gl_window.h"
#include "toolkit/draw.h"
#include "toolkit/frame.h"
#include "toolkit/globals.h"
#include "game/globals.h"

namespace {

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(win.ok());
    vx_toolkit_InitGlobals();
    vx_shell_InitGlobals();
    vx_game_InitGlobals();
    vx_pell_ResetDraw();
    vx_pell_PELL_DrawStyle[14] = 1;  // an opaque background, as the game sets it
  }
  // The render bracket refreshes the app module's window size from the
  // real window; the size the test wants is put in after it.
  void Begin() {
    win.Begin();
    if (devW >= 0) {
      vx_app__devWidth = devW;
      vx_app__devHeight = devH;
    }
  }
  void Render() {
    Begin();
    vx_pell_RenderWorld();
    win.End();
  }
  void Size(int w, int h) {
    devW = w;
    devH = h;
  }
  int devW = -1, devH = -1;
  // An update that queues `n` records, the first a red square at the origin.
  void Update(int n) {
    vx_pell_Sprtup = 0;
    vx_pell_ResetDraw();
    vx_pell_SetCol(255, 0, 0, 1);
    vx_pell_Rect(0, 0, 50, 50, 0, 0);
    for (int i = 1; i < n; ++i) vx_pell_Line(-50, -50, -40, -40);
    vx_pell_Buffer();
  }
  GlWindow win{160, 120};
};

TEST_F(Frame, VirtualScreenFollowsTheWindowShape) {
  struct Case {
    int w, h;
    int vw, vh;
    float scale;
  } cases[] = {
      {1920, 1080, 799, 449, 2.4f},  // extended precision lands just below 800
      {1280, 720, 800, 450, 1.6f},
      {1280, 1024, 800, 640, 1.6f},
      {600, 800, 600, 800, 1.0f},
      {640, 480, 800, 600, 0.8f},
  };
  for (const Case& c : cases) {
    Size(c.w, c.h);
    Render();
    EXPECT_EQ(vx_pell_jscrw, c.vw) << c.w << "x" << c.h;
    EXPECT_EQ(vx_pell_jscrh, c.vh) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(vx_pell_PELL_Scale, c.scale) << c.w << "x" << c.h;
  }
  // Portrait shows from the render after the portrait size was computed.
  Size(600, 800);
  Render();
  EXPECT_EQ(vx_pell_PELL_Orientation, 0);
  Render();
  EXPECT_EQ(vx_pell_PELL_Orientation, 1);

  // A minimised window keeps the last virtual screen.
  Size(0, 0);
  Render();
  EXPECT_EQ(vx_pell_jscrw, 600);
  EXPECT_EQ(vx_pell_jscrh, 800);
}

TEST_F(Frame, EachHandedOverListIsDrawnOnce) {
  Size(800, 600);  // scale 1: the square covers 50 x 50 window pixels
  Update(26);
  EXPECT_EQ(vx_pell_Bufferup, 26);
  Render();
  EXPECT_TRUE(ColourNear(win.Pixel(10, 10), {255, 0, 0}));
  EXPECT_EQ(vx_pell_PELL_Data[3], 26);
  EXPECT_EQ(vx_pell_Sprtup, 0);
  // A second render without an update: only the background.
  Render();
  EXPECT_TRUE(ColourNear(win.Pixel(10, 10), {0, 0, 0}));

  // 25 records are not handed over: the consumed list stays.
  Update(25);
  EXPECT_EQ(vx_pell_Bufferup, 26);
  Render();
  EXPECT_TRUE(ColourNear(win.Pixel(10, 10), {0, 0, 0}));
}

// While the game is suspended (its window lost the focus) no update hands
// over a list, yet every render, as when the window is exposed, shows the
// list last seen; once the game runs again a render without a new list
// shows only the background, as before.
TEST_F(Frame, ASuspendedGameKeepsShowingItsLastFrame) {
  VxGameDelegate idle;
  win.host->SetDelegate(&idle);
  win.host->StartGame();
  Size(800, 600);
  Update(26);
  Render();
  EXPECT_TRUE(ColourNear(win.Pixel(10, 10), {255, 0, 0}));
  win.host->SuspendGame();
  for (int i = 0; i < 3; ++i) {
    Render();
    EXPECT_TRUE(ColourNear(win.Pixel(10, 10), {255, 0, 0})) << "render " << i << " while suspended";
  }
  win.host->ResumeGame();
  Render();
  EXPECT_TRUE(ColourNear(win.Pixel(10, 10), {0, 0, 0}));
}

TEST_F(Frame, VirtualUnitsAreScaledToWindowPixels) {
  // A 160 x 120 window is an 800 x 600 virtual screen at scale 0.2.
  vx_pell_Sprtup = 0;
  vx_pell_SetCol(0, 255, 0, 1);
  vx_pell_Rect(100, 100, 200, 100, 0, 0);  // window pixels 20..60 x 20..40
  for (int i = 0; i < 30; ++i) vx_pell_Line(-50, -50, -40, -40);
  vx_pell_Buffer();
  Begin();
  vx_pell_RenderWorld();
  EXPECT_EQ(vx_pell_jscrw, 800);
  EXPECT_TRUE(ColourNear(win.Pixel(21, 21), {0, 255, 0}));
  EXPECT_TRUE(ColourNear(win.Pixel(58, 38), {0, 255, 0}));
  EXPECT_TRUE(ColourNear(win.Pixel(62, 30), {0, 0, 0}));
  EXPECT_TRUE(ColourNear(win.Pixel(30, 42), {0, 0, 0}));
  EXPECT_TRUE(ColourNear(win.Pixel(18, 30), {0, 0, 0}));
  win.End();
}

TEST_F(Frame, BackgroundColourAndThePausedBlack) {
  vx_pell_PELL_DrawStyle[11] = 0;
  vx_pell_PELL_DrawStyle[12] = 0;
  vx_pell_PELL_DrawStyle[13] = 255;
  vx_pell_PELL_DrawStyle[14] = 1;
  Render();
  EXPECT_TRUE(ColourNear(win.Pixel(80, 60), {0, 0, 255}));
  EXPECT_TRUE(ColourNear(win.Pixel(159, 119), {0, 0, 255}));
  vx_pell_PELL_Paused = 1;
  Render();
  EXPECT_TRUE(ColourNear(win.Pixel(80, 60), {0, 0, 0}));
  vx_pell_PELL_Paused = 0;
  // At alpha 0.2 the clear lets 80 % of the old frame show through. The
  // frame before is rebuilt first, since the back buffer's content after a
  // swap is not defined.
  vx_pell_PELL_DrawStyle[14] = 1;
  vx_pell_PELL_DrawStyle[13] = 0;
  vx_pell_PELL_DrawStyle[11] = 250;
  Begin();
  vx_pell_RenderWorld();
  vx_pell_PELL_DrawStyle[11] = 0;
  vx_pell_PELL_DrawStyle[13] = 250;
  vx_pell_PELL_DrawStyle[14] = 0.2f;
  vx_graphics_SetMatrix(1, 0, 0, 1, 0, 0);  // the clear is drawn in window pixels
  vx_pell_RenderWorld();
  EXPECT_TRUE(ColourNear(win.Pixel(80, 60), {200, 0, 50}, 2));
  win.End();
}

TEST_F(Frame, CountsAndTheFrameRateOverlay) {
  vx_pell_Sprtup = 5001;
  Render();
  EXPECT_EQ(vx_pell_PELL_Data[3], 4999);
  EXPECT_EQ(vx_pell_PELL_Data[49], 1);

  vx_pell_PELL_DebugMode = 1;
  vx_pell_PELL_Font = 90;
  vx_pell_PELL_ImgD[90] = 128;
  vx_pell_PELL_Data[1] = 60;
  vx_pell_PELL_Data[2] = 60;
  vx_pell_PELL_Data[3] = 300;
  vx_pell_mx = 100;
  vx_pell_my = 50;
  vx_pell_Sprtup = 0;
  vx_pell_Buffer();
  // "Update 60 - Render 60 (300 sprites)" has 29 visible glyphs, then the
  // pointer's four lines.
  ASSERT_EQ(vx_pell_Sprtup, 29 + 4);
  const float* first = &vx_pell_PELL_Draw[0];
  EXPECT_EQ(first[13], 'U' - 32);
  EXPECT_EQ(first[4], 0.5f);
  const float* cross = &vx_pell_PELL_Draw[20 * 29];
  EXPECT_EQ(cross[9], 5);
  EXPECT_EQ(cross[11], 92);
  EXPECT_EQ(cross[13], 108);
  const float* diagonal = &vx_pell_PELL_Draw[20 * 31];
  EXPECT_EQ(diagonal[1], 0);
  EXPECT_EQ(diagonal[11], 93);
}

// [SECTION] Still frames

// A frame that would come out as the last one drawn is drawn once more,
// then no longer while the back buffer still holds it. These tests render
// as the game's delegate does, without the test bracket's clear, and never
// swap, so the back buffer keeps whatever the last render left in it.
class StillFrame : public Frame {
 protected:
  static constexpr int kSlot = 7;
  void SetUp() override {
    Frame::SetUp();
    if (HasFatalFailure()) return;
    for (c_Image*& image : images) {
      gxtkSurface* surface = win.gfx->CreateSurface(64, 64);
      ASSERT_NE(surface, nullptr);
      image = (new c_Image())->p_Init(surface, 1, 0);
    }
    Paint(images[0], kGreenPixel);
    Paint(images[1], kRedPixel);
    vx_pell_PELL_ImgD[kSlot] = 1;
  }
  void TearDown() override {
    vx_pell_PELL_Img[kSlot] = nullptr;
    for (c_Image* image : images) delete image;
  }
  static constexpr int kGreenPixel = static_cast<int>(0xff00ff00u), kRedPixel = static_cast<int>(0xffff0000u);
  void Paint(c_Image* image, int argb) {
    win.gfx->WritePixels2(image->m_surface, std::vector<int>(64 * 64, argb), 0, 0, 64, 64, 0, 64);
  }
  // The start state: a dark background, slot kSlot showing the green image.
  void Reset() {
    vx_pell_PELL_DrawStyle[11] = 20;
    vx_pell_PELL_DrawStyle[12] = 20;
    vx_pell_PELL_DrawStyle[13] = 20;
    vx_pell_PELL_DrawStyle[14] = 1;
    vx_pell_PELL_Paused = 0;
    vx_pell_PELL_Set[SET_BORDER] = 0;
    vx_pell_PELL_Img[kSlot] = images[0];
    Paint(images[0], kGreenPixel);
    Size(-1, -1);
    rectBlue = 255;
  }
  // An update's list: a blue rectangle over the top-left quarter, the
  // slot's image at window pixels (120, 90) to (133, 103), and lines enough
  // to be handed over.
  void List() {
    vx_pell_Sprtup = 0;
    vx_pell_ResetDraw();
    vx_pell_SetCol(0, 0, static_cast<float>(rectBlue), 1);
    vx_pell_Rect(0, 0, 400, 300, 0, 0);
    vx_pell_SetCol(255, 255, 255, 1);
    vx_pell_DrawImg(kSlot, 600, 450, 0);
    for (int i = 0; i < 30; ++i) vx_pell_Line(-50, -50, -40, -40);
    vx_pell_Buffer();
  }
  // A render as the delegate makes it; true when it put anything into the
  // window.
  bool RenderDrew() {
    vx_app_ValidateDeviceWindow(true);
    win.gfx->BeginRender();
    vx_graphics_BeginRender();
    if (devW >= 0) {
      vx_app__devWidth = devW;
      vx_app__devHeight = devH;
    }
    vx_pell_RenderWorld();
    win.End();
    return win.gfx->lastStats.drawCalls > 0 || win.gfx->lastStats.clears > 0;
  }
  // The same list until a render leaves the window as it is.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      List();
      if (!RenderDrew()) return;
    }
    ADD_FAILURE() << "every render of the same list drew it";
  }
  ::testing::AssertionResult ShowsTheList(const Rgb& back = {20, 20, 20}, const Rgb& image = kGreen) {
    return win.PixelsAre({{20, 20, {0, 0, rectBlue}}, {125, 95, image}, {150, 10, back}});
  }
  c_Image* images[2] = {nullptr, nullptr};
  int rectBlue = 255;
};

TEST_F(StillFrame, AFrameLikeTheLastIsNotDrawnAgainYetStillShows) {
  Reset();
  List();
  EXPECT_TRUE(RenderDrew());
  EXPECT_TRUE(ShowsTheList());
  List();
  EXPECT_TRUE(RenderDrew()) << "the second time, for a swap that exchanges two buffers";
  for (int i = 0; i < 3; ++i) {
    List();
    EXPECT_FALSE(RenderDrew()) << "the same list drawn a third time";
    EXPECT_TRUE(ShowsTheList());
  }
  // Once a second it is drawn all the same, for a window system that lost
  // the pixels without a word.
  int drawn = 0;
  for (int i = 0; i < 130; ++i) {
    List();
    drawn += RenderDrew();
  }
  EXPECT_GE(drawn, 2);
  EXPECT_LE(drawn, 3);
  EXPECT_TRUE(ShowsTheList());
}

TEST_F(StillFrame, WhateverChangesThePictureDrawsItAgain) {
  struct Case {
    const char* name;
    std::function<void()> change;
    Rgb back, image;
  } cases[] = {
      {"a record's colour", [this] { rectBlue = 128; }, {20, 20, 20}, kGreen},
      {"the background",
       [] { vx_pell_PELL_DrawStyle[12] = 90; },
       {20, 90, 20},
       kGreen},
      {"the pause's black", [] { vx_pell_PELL_Paused = 1; }, kBlack, kGreen},
      {"the pixels of an image", [this] { Paint(images[0], kRedPixel); }, {20, 20, 20}, kRed},
      {"another image in the slot",
       [this] { vx_pell_PELL_Img[kSlot] = images[1]; },
       {20, 20, 20},
       kRed},
      {"the window made again", [this] { win.Recreate(160, 120); }, {20, 20, 20}, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Settle();
    c.change();
    List();
    EXPECT_TRUE(RenderDrew());
    EXPECT_TRUE(ShowsTheList(c.back, c.image));
    // And the new picture, standing still, is left as it is in its turn.
    Settle();
    EXPECT_TRUE(ShowsTheList(c.back, c.image));
  }
  // A new size, or a border, moves everything: drawn again, not compared.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step == 0 ? "a new size" : "the border");
    Reset();
    List();
    RenderDrew();
    if (step == 0)
      Size(160, 100);
    else
      vx_pell_PELL_Set[SET_BORDER] = 5;
    List();
    EXPECT_TRUE(RenderDrew());
  }
}

// The background eases toward its colour long after the bytes it is drawn
// with stop changing; a change that leaves them alone changes no pixel.
TEST_F(StillFrame, ABackgroundMovedWithinItsBytesIsNotDrawnAgain) {
  Reset();
  Settle();
  vx_pell_PELL_DrawStyle[12] = 20.75f;
  List();
  EXPECT_FALSE(RenderDrew());
  EXPECT_TRUE(ShowsTheList());
  vx_pell_PELL_DrawStyle[12] = 21;
  List();
  EXPECT_TRUE(RenderDrew());
  EXPECT_TRUE(ShowsTheList({20, 21, 20}));
}

// A translucent clear lets the frame before show through: each frame
// differs from the last even when its list does not.
TEST_F(StillFrame, ATranslucentClearIsDrawnEveryTime) {
  Reset();
  vx_pell_PELL_DrawStyle[14] = 0.5f;
  for (int i = 0; i < 3; ++i) {
    List();
    EXPECT_TRUE(RenderDrew()) << "render " << i;
  }
}

// A back buffer that did not keep the frame (here cleared behind the
// toolkit's back, as a swap that exchanges buffers would leave it) is
// caught before it is shown, and never trusted again.
TEST_F(StillFrame, ABackBufferThatLostTheFrameIsNeverTrustedAgain) {
  Reset();
  Settle();
  win.Begin();
  win.End();
  for (int i = 0; i < 3; ++i) {
    List();
    EXPECT_TRUE(RenderDrew()) << "render " << i;
    EXPECT_TRUE(ShowsTheList());
  }
}

TEST_F(Frame, FullscreenTwiceReturnsToTheWindow) {
  vx_app_EnumDisplayModes();
  vx_pell_FullscreenFlip();
  EXPECT_EQ(vx_pell_PELL_Fullscreen, 1);
  EXPECT_EQ(vx_app_DeviceWidth(), vx_app_DesktopMode()->p_Width());
  vx_pell_FullscreenFlip();
  EXPECT_EQ(vx_pell_PELL_Fullscreen, 0);
  EXPECT_EQ(vx_app_DeviceWidth(), 640);
  EXPECT_EQ(vx_app_DeviceHeight(), 480);
}

}  // namespace
