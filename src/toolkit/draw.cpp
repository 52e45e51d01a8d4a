// The sprite list's writers and the draw state. Every writer copies style
// slots 0-8 into a fixed 20-float record; nothing is allocated.
#include "toolkit/draw.h"

#include <algorithm>
#include <cmath>

#include "graphics/graphics.h"
#include "host/numeric.h"

namespace {

constexpr int kLastRecord = 5000;  // records 0..5000 may exist

// The next record with the draw state (its slots 0-8) copied in, or null when the list is
// full (later records of the update are dropped).
float* NewRecord(int kind) {
  if (vx_pell_Sprtup > kLastRecord) return nullptr;
  float* r = &vx_pell_PELL_Draw[vx_pell_Sprtup * kRecordFloats];
  for (int i = 0; i < 9; ++i) r[i] = vx_pell_PELL_DrawStyle[i];
  r[REC_KIND] = static_cast<float>(kind);
  ++vx_pell_Sprtup;
  return r;
}

// Channel k of the hue wheel: the cosine in double, its factors rounded to
// float first, the whole expression then rounded once when stored.
float HueChannel(float hue, float saturation, float brightness, int k) {
  const float half = saturation * 0.5f;
  const float lift = brightness - 1.0f;
  const double radians = vx_num_Radians(static_cast<long double>(hue) + 120.0L * k);
  long double v = (std::cos(radians) * static_cast<long double>(half) + 0.5L + lift) * 255.0L;
  return std::clamp(static_cast<float>(v), 0.0f, 255.0f);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Draw state

void vx_pell_ResetDraw() {
  static const float defaults[9] = {1, 255, 255, 255, 1, 1, 0, 0, 0};
  for (int i = 0; i < 9; ++i) vx_pell_PELL_DrawStyle[i] = defaults[i];
}

void vx_pell_SetCol(float r, float g, float b, float a) {
  vx_pell_PELL_DrawStyle[STYLE_RED] = std::clamp(r, 0.0f, 255.0f);
  vx_pell_PELL_DrawStyle[STYLE_GREEN] = std::clamp(g, 0.0f, 255.0f);
  vx_pell_PELL_DrawStyle[STYLE_BLUE] = std::clamp(b, 0.0f, 255.0f);
  if (a != -100.0f) vx_pell_PELL_DrawStyle[STYLE_ALPHA] = std::clamp(a, 0.0f, 1.0f);
}

void vx_pell_Alpha(float a) { vx_pell_PELL_DrawStyle[STYLE_ALPHA] = std::clamp(a, 0.0f, 1.0f); }

void vx_pell_SetRot(float degrees) { vx_pell_PELL_DrawStyle[STYLE_ROTATION] = degrees; }

void vx_pell_SetSize(float sx, float sy) {
  vx_pell_PELL_DrawStyle[STYLE_SCALE_X] = sx;
  vx_pell_PELL_DrawStyle[STYLE_SCALE_Y] = (sy == -37171.0f) ? sx : sy;
}

void vx_pell_Ink(int index, float brightness) {
  static const float palette[10][3] = {
      {0.3f, 0.3f, 0.3f}, {1, 0.1f, 0.1f}, {1, 0.5f, 0.1f}, {1, 1, 0.1f}, {0.1f, 1, 0.1f},
      {0.1f, 1, 1},       {0.1f, 0.1f, 1}, {0.5f, 0.1f, 1}, {1, 0.1f, 0.5f}, {1, 1, 1},
  };
  const float* f = (index >= 1 && index <= 9) ? palette[index] : palette[0];
  for (int k = 0; k < 3; ++k) {
    long double v = static_cast<long double>(f[k]) * brightness * 255.0L;
    vx_pell_PELL_DrawStyle[STYLE_RED + k] = std::clamp(static_cast<float>(v), 0.0f, 255.0f);
  }
}

void vx_pell_InkRot(float hue, float saturation, float brightness) {
  for (int k = 0; k < 3; ++k) vx_pell_PELL_DrawStyle[STYLE_RED + k] = HueChannel(hue, saturation, brightness, k);
}

void vx_pell_SetCLSCol(int r, int g, int b, float a) {
  vx_pell_PELL_DrawStyle[STYLE_BACK_TARGET] = std::clamp(static_cast<float>(r), 0.0f, 255.0f);
  vx_pell_PELL_DrawStyle[STYLE_BACK_TARGET + 1] = std::clamp(static_cast<float>(g), 0.0f, 255.0f);
  vx_pell_PELL_DrawStyle[STYLE_BACK_TARGET + 2] = std::clamp(static_cast<float>(b), 0.0f, 255.0f);
  vx_pell_PELL_DrawStyle[STYLE_BACK_ALPHA] = std::clamp(a, 0.0f, 1.0f);
}

void vx_pell_BGRot(float hue, float saturation, float brightness) {
  for (int k = 0; k < 3; ++k)
    vx_pell_PELL_DrawStyle[STYLE_BACK_TARGET + k] = HueChannel(hue, saturation, brightness, k);
  vx_pell_PELL_DrawStyle[STYLE_BACK_ALPHA] = 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Records

void vx_pell_Rect(float x, float y, float w, float h, float handleX, float handleY) {
  float* r = NewRecord(2);
  if (!r) return;
  r[REC_X] = static_cast<float>(x - static_cast<long double>(w) * (handleX * 0.5L));
  r[REC_Y] = static_cast<float>(y - static_cast<long double>(h) * (handleY * 0.5L));
  r[REC_W] = w;
  r[REC_H] = h;
}

void vx_pell_Line(float x1, float y1, float x2, float y2) {
  float* r = NewRecord(5);
  if (!r) return;
  r[REC_X] = x1;
  r[REC_Y] = y1;
  r[REC_X2] = x2;
  r[REC_Y2] = y2;
}

void vx_pell_Triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
  float* r = NewRecord(4);
  if (!r) return;
  r[REC_X] = x1;
  r[REC_Y] = y1;
  r[REC_X2] = x2;
  r[REC_Y2] = y2;
  r[REC_X3] = x3;
  r[REC_Y3] = y3;
}

void vx_pell_DrawImg(int slot, float x, float y, int frame) {
  if (slot < 1 || slot > 99) return;
  float* r = NewRecord(1);
  if (!r) return;
  // A slot never loaded has a count of 0 until the first render raises it;
  // it counts as one frame here rather than dividing by zero.
  const int count = vx_pell_PELL_ImgD[slot] >= 1 ? vx_pell_PELL_ImgD[slot] : 1;
  r[REC_SLOT] = static_cast<float>(slot);
  r[REC_X] = x;
  r[REC_Y] = y;
  r[REC_FRAME] = static_cast<float>(frame % count);
}

// ---------------------------------------------------------------------------
// [SECTION] Image slots

namespace {
// Slots above 69 hold the shared assets, the others the game's own.
String ImagePath(int slot, const String& name) {
  return slot > 69 ? "common/" + name + ".png" : String::FromInt(vx_pell_PELL_GameNum) + "/" + name + ".png";
}
}  // namespace

void vx_pell_PrefetchImg(int slot, const String& name) { vx_graphics_PrefetchImage(ImagePath(slot, name)); }
void vx_pell_PreloadImg(int slot, const String& name) { vx_graphics_PreloadImage(ImagePath(slot, name)); }

void vx_pell_LoadImg(int slot, const String& name, int frameWidth, int frameHeight, int frameCount) {
  if (slot < 0 || slot >= static_cast<int>(vx_pell_PELL_Img.size())) return;
  vx_pell_PELL_ImgD[slot] = frameCount;
  vx_pell_PELL_ImgW[slot] = static_cast<float>(frameWidth);
  vx_pell_PELL_ImgH[slot] = static_cast<float>(frameHeight);
  const String path = ImagePath(slot, name);
  vx_pell_PELL_Img[slot] = vx_graphics_LoadImage2(path, frameWidth, frameHeight, frameCount, c_Image::m_FlagCentre);
}
