// The sprite list's records and the draw state.
#include <gtest/gtest.h>

#include "host/game.h"
#include "host/init.h"
#include "toolkit/draw.h"

namespace {

// Each test starts from vxInit and a reset draw state, so records and style values left by an
// earlier test do not carry over.
class SpriteList : public ::testing::Test {
 protected:
  void SetUp() override {
    vxInit();
    vx_pell_ResetDraw();
  }
  // Records sit back to back in one float array, kRecordFloats each; k counts from 0, as
  // vx_pell_Sprtup does.
  const float* Record(int k) { return &vx_pell_PELL_Draw[kRecordFloats * k]; }
  VxGame host;
};

TEST_F(SpriteList, RecordsCarryTheDrawStateAndTheirGeometry) {
  vx_pell_SetCol(10, 20, 30, 0.5f);
  vx_pell_SetSize(2, 3);
  vx_pell_SetRot(45);
  vx_pell_Rect(100, 100, 40, 20, 1, 1);
  vx_pell_Line(1, 2, 3, 4);
  vx_pell_Triangle(1, 2, 3, 4, 5, 6);
  ASSERT_EQ(vx_pell_Sprtup, 3);
  // Handle 1 centres the rectangle: x = 100 - 40 / 2 = 80 and y = 100 - 20 / 2 = 90; the width and
  // height follow unscaled, while SetSize goes only into slots 4 and 5.
  const float rectExpected[15] = {0.5f, 10, 20, 30, 2, 3, 45, 0, 0, 2, 0, 80, 90, 40, 20};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Record(0)[i], rectExpected[i]) << i;
  // Index 9 holds the record's kind: 2 for the rectangle, 5 for the line, 4 for the triangle.
  EXPECT_EQ(Record(1)[9], 5);
  EXPECT_EQ(Record(1)[13], 3);
  EXPECT_EQ(Record(2)[9], 4);
  EXPECT_EQ(Record(2)[16], 6);

  // Handles 0 and 2 put the near and far edge at the given point.
  vx_pell_Rect(100, 100, 40, 20, 0, 2);
  // Handle 0 keeps x at 100, and handle 2 moves y up by the full height, 100 - 20 = 80.
  EXPECT_EQ(Record(3)[11], 100);
  EXPECT_EQ(Record(3)[12], 80);
}

TEST_F(SpriteList, StopsAfterRecord5000) {
  for (int i = 0; i < 6000; ++i) vx_pell_Line(0, 0, 1, 1);
  // The count stops at 5001 however many more shapes are added.
  EXPECT_EQ(vx_pell_Sprtup, 5001);
}

TEST_F(SpriteList, ImageRecordsWrapTheFrameAndIgnoreOtherSlots) {
  // With 4 frames in slot 5, frame 7 wraps to 7 mod 4 = 3.
  vx_pell_PELL_ImgD[5] = 4;
  vx_pell_DrawImg(5, 10, 20, 7);
  ASSERT_EQ(vx_pell_Sprtup, 1);
  EXPECT_EQ(Record(0)[9], 1);
  EXPECT_EQ(Record(0)[10], 5);
  EXPECT_EQ(Record(0)[13], 3);
  vx_pell_DrawImg(0, 10, 20, 1);
  vx_pell_DrawImg(100, 10, 20, 1);
  vx_pell_DrawImg(120, 10, 20, 1);
  EXPECT_EQ(vx_pell_Sprtup, 1);
  // A slot with no frames yet (nothing rendered since start) counts as one.
  vx_pell_DrawImg(6, 0, 0, 9);
  // A frame count of 0 is taken as 1, so frame 9 becomes 0.
  EXPECT_EQ(Record(1)[13], 0);
}

TEST_F(SpriteList, ColourSettersClampAndKeepTheAlphaSentinel) {
  struct Case {
    const char* name;
    void (*apply)();
    float alpha, r, g, b;
  } cases[] = {
      {"SetCol keeps alpha", [] { vx_pell_Alpha(0.3f); vx_pell_SetCol(300, -5, 128, -100); }, 0.3f, 255, 0, 128},
      {"SetCol clamps alpha", [] { vx_pell_SetCol(0, 0, 0, 2); }, 1, 0, 0, 0},
      {"Ink below the palette is grey", [] { vx_pell_Ink(0, 1); }, 1, 76.5f, 76.5f, 76.5f},
      {"Ink above the palette is grey", [] { vx_pell_Ink(12, 1); }, 1, 76.5f, 76.5f, 76.5f},
      {"Ink brightness saturates", [] { vx_pell_Ink(2, 2); }, 1, 255, 255, 51},
      {"Ink leaves alpha alone", [] { vx_pell_Alpha(0.25f); vx_pell_Ink(9, 1); }, 0.25f, 255, 255, 255},
  };
  // Resetting before each case keeps one case's alpha out of the next.
  for (const Case& c : cases) {
    vx_pell_ResetDraw();
    c.apply();
    EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[0], c.alpha) << c.name;
    EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[1], c.r) << c.name;
    EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[2], c.g) << c.name;
    EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[3], c.b) << c.name;
  }
}

TEST_F(SpriteList, HueWheelAndBackgroundTarget) {
  // Hue 0 at full saturation gives red 255, with green and blue at a quarter of 255.
  vx_pell_InkRot(0, 1, 1);
  EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[1], 255);
  EXPECT_NEAR(vx_pell_PELL_DrawStyle[2], 63.75, 1e-4);
  EXPECT_NEAR(vx_pell_PELL_DrawStyle[3], 63.75, 1e-4);
  vx_pell_InkRot(120, 1, 1);  // the wheel turns red -> blue -> green
  EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[3], 255);

  // The background's alpha and colour live in slots 14 to 17, clamped like the ink's.
  vx_pell_SetCLSCol(300, 10, -4, 0.2f);
  EXPECT_EQ(vx_pell_PELL_DrawStyle[15], 255);
  EXPECT_EQ(vx_pell_PELL_DrawStyle[16], 10);
  EXPECT_EQ(vx_pell_PELL_DrawStyle[17], 0);
  EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[14], 0.2f);
  vx_pell_BGRot(240, 0, 1);  // no saturation: mid grey
  EXPECT_FLOAT_EQ(vx_pell_PELL_DrawStyle[15], 127.5f);
  EXPECT_EQ(vx_pell_PELL_DrawStyle[14], 1);

  vx_pell_SetSize(2);
  EXPECT_EQ(vx_pell_PELL_DrawStyle[4], 2);
  EXPECT_EQ(vx_pell_PELL_DrawStyle[5], 2);
  // ResetDraw puts the size back to 1 but leaves the background alpha at 1.
  vx_pell_ResetDraw();
  EXPECT_EQ(vx_pell_PELL_DrawStyle[4], 1);
  EXPECT_EQ(vx_pell_PELL_DrawStyle[14], 1);  // the background is not reset
}

}  // namespace
