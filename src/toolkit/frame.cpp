// Frame composition: at the end of an update the sprite list is handed to
// the render side; each render scales the 800-unit virtual screen to the
// window, clears it by drawing and replays (and consumes) the records.
#include "toolkit/frame.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

#include "graphics/graphics.h"
#include "host/app.h"
#include "host/globals.h"
#include "toolkit/draw.h"
#include "toolkit/globals.h"
#include "toolkit/text.h"

// The virtual screen's size (and the game's other long double expressions)
// must come out as with x87 extended precision, on every target.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit x87 type");

namespace {
constexpr int kHandOverAbove = 25;  // a list this short leaves the last one on screen
// A still screen is drawn again this often all the same, so that a window
// system that loses a window's pixels without saying so shows them again
// within a second.
constexpr int kStillRenders = 60;

vx_FrameKey frameKey;  // the render's own, built each render; its storage is reused

bool SameBits(const void* a, const void* b, size_t bytes) { return bytes == 0 || std::memcmp(a, b, bytes) == 0; }

// The image of a record; null for an empty slot (its file failed to load).
c_Image* ImageOf(const float* rec) {
  const int slot = static_cast<int>(rec[REC_SLOT]);
  return (slot >= 0 && slot < 150) ? vx_pell_PELL_Img[slot] : nullptr;
}

// This render's key, the list as it will be drawn: in a replay while
// suspended, each alpha as first shown.
void BuildKey(vx_FrameKey* key, int W, int H, const float clear[4], bool again) {
  key->window[0] = W;
  key->window[1] = H;
  key->window[2] = vx_app_ScreenSeq();
  key->window[3] = glfwGraphicsSeq;
  // As the renderer packs it, not as given: the background eases toward
  // its colour for seconds after the bytes it is drawn with stop changing.
  key->clear = gxtkGraphics::PackColour(clear[0], clear[1], clear[2], clear[3]);
  key->border = static_cast<float>(vx_pell_PELL_Set[SET_BORDER]);
  const size_t floats = static_cast<size_t>(vx_pell_Bufferup) * kRecordFloats;
  key->records.assign(vx_pell_PELL_Buffer.begin(), vx_pell_PELL_Buffer.begin() + static_cast<std::ptrdiff_t>(floats));
  key->images.resize(static_cast<size_t>(vx_pell_Bufferup));
  for (int k = 0; k < vx_pell_Bufferup; ++k) {
    float* rec = &key->records[static_cast<size_t>(k) * kRecordFloats];
    if (again) rec[REC_ALPHA] = vx_pell_PELL_Shown[k];
    key->images[static_cast<size_t>(k)] = static_cast<int>(rec[REC_KIND]) == SPRITE_IMAGE ? ImageOf(rec) : nullptr;
  }
  key->changes = vx_graphics_changes;
}

bool SameFrame(const vx_FrameKey& a, const vx_FrameKey& b) {
  return SameBits(a.window, b.window, sizeof a.window) && a.changes == b.changes &&
         a.clear == b.clear && SameBits(&a.border, &b.border, sizeof a.border) && a.records.size() == b.records.size() &&
         SameBits(a.records.data(), b.records.data(), a.records.size() * sizeof(float)) &&
         a.images == b.images;
}
}  // namespace

void vx_pell_Buffer() {
  if (vx_toolkit_particleStep) vx_toolkit_particleStep();

  if (vx_pell_PELL_DebugMode == 1) {
    const int u = static_cast<int>(vx_pell_PELL_Data[DATA_UPDATE_RATE]);
    const int r = static_cast<int>(vx_pell_PELL_Data[DATA_RENDER_RATE]);
    const int s = static_cast<int>(vx_pell_PELL_Data[DATA_SPRITES]);
    vx_pell_ResetDraw();
    vx_pell_PELL_DrawStyle[STYLE_SCALE_X] = vx_pell_PELL_DrawStyle[STYLE_SCALE_Y] = 0.5f;
    if (vx_pell_PELL_Font != 0) {
      vx_pell_Text(16, static_cast<float>(vx_pell_jscrh - 32),
                   "Update " + String::FromInt(u) + " - Render " + String::FromInt(r) + " (" +
                       String::FromInt(s) + " sprites)",
                   0, 0, 0, 0);
    }
    const float mx = static_cast<float>(vx_pell_mx), my = static_cast<float>(vx_pell_my);
    vx_pell_SetCol(255, 255, 255, -100);
    vx_pell_Line(mx - 8, my, mx + 8, my);
    vx_pell_Line(mx, my - 8, mx, my + 8);
    vx_pell_SetCol(0, 0, 0, -100);
    vx_pell_Line(mx - 7, my - 7, mx + 7, my + 7);
    vx_pell_Line(mx - 7, my + 7, mx + 7, my - 7);
  }

  // Only the records in use are copied: nothing reads past the count.
  if (vx_pell_Sprtup > kHandOverAbove) {
    std::memcpy(vx_pell_PELL_Buffer.data(), vx_pell_PELL_Draw.data(),
                sizeof(float) * kRecordFloats * static_cast<size_t>(vx_pell_Sprtup));
    vx_pell_Bufferup = vx_pell_Sprtup;
    vx_pell_BufferShown = false;
  }
}

long double vx_pell_FitScreen(int W, int H) {
  // Extended precision on purpose: 1920 x 1080 gives 799 x 449.
  const long double T = vx_pell_PELL_TargetSize;
  const long double qw = W / T, qh = H / T;
  const long double scale = qw > qh ? qw : qh;
  vx_pell_jscrw = static_cast<int>(W / scale);
  vx_pell_jscrh = static_cast<int>(H / scale);
  vx_pell_PELL_Scale = static_cast<float>(scale);
  return scale;
}

void vx_pell_RenderWorld() {
  vx_pell_PELL_Orientation = vx_pell_jscrw < vx_pell_jscrh ? 1 : 0;
  for (int i = 0; i < 100; ++i)
    if (vx_pell_PELL_ImgD[i] < 1) vx_pell_PELL_ImgD[i] = 1;
  if (vx_pell_Sprtup > 4999) vx_pell_Sprtup = 4999;

  vx_pell_CountFrame(DATA_RENDERS, DATA_RENDER_COUNT, DATA_RENDER_SINCE, DATA_RENDER_RATE);
  std::vector<float>& data = vx_pell_PELL_Data;

  const int W = vx_app__devWidth, H = vx_app__devHeight;
  vx_pell_RealW = vx_pell_WRealW = W;
  vx_pell_RealH = vx_pell_WRealH = H;

  // A suspended game runs no update and hands over no list, yet a window
  // exposed meanwhile must still show the game: the list last seen is
  // replayed as it was first drawn instead of as consumed.
  const bool fresh = !vx_pell_BufferShown;
  const bool again = !fresh && vx_app_Suspended();

  // A minimised (zero-sized) window keeps the previous virtual screen and
  // draws nothing; its records are still consumed.
  const bool visible = W > 0 && H > 0;
  gxtkGraphics* device = vx_graphics_renderDevice;
  const bool paused = vx_pell_PELL_Paused == 1;
  const float* back = &vx_pell_PELL_DrawStyle[STYLE_BACK_RED];
  const float clear[4] = {paused ? 0 : back[0], paused ? 0 : back[1], paused ? 0 : back[2],
                          paused ? 1 : vx_pell_PELL_DrawStyle[STYLE_BACK_ALPHA]};

  // On a software rasteriser the full-screen menu costs tens of
  // milliseconds a frame, and a screen that stands still (the menu, an
  // overlay, a suspended game) would pay that sixty times a second for the
  // same pixels. A frame whose key is the last drawn one's is drawn a second
  // time, so that a swap that exchanges two buffers finds the same picture
  // in both; from then on it is not drawn while the back buffer is seen to
  // hold it, and the swap shows it again. Only an opaque clear makes a
  // frame independent of the one before it, and only a render that has put
  // nothing into the window yet may leave it as it is.
  const bool keyed = visible && device && device->Untouched() && clear[3] >= 1;
  bool same = false, still = false;
  if (keyed) {
    BuildKey(&frameKey, W, H, clear, again);
    same = vx_pell_DrawnValid && SameFrame(frameKey, vx_pell_DrawnKey);
    still = same && vx_pell_DrawnTwice && vx_pell_StillRenders < kStillRenders && device->FrameKept();
  }
  const bool drawing = visible && !still;

  long double aspect = 0;
  if (visible) {
    const long double scale = vx_pell_FitScreen(W, H);
    aspect = static_cast<long double>(H) / W;

    vx_graphics_SetColor(clear[0], clear[1], clear[2]);
    vx_graphics_SetAlpha(clear[3]);
    if (drawing) vx_graphics_DrawRect(-128, -128, static_cast<float>(W + 256), static_cast<float>(H + 256));

    // The overscan border is forced to 0 on load, so s is normally the scale.
    const long double o = vx_pell_PELL_Set[SET_BORDER];
    const float s = static_cast<float>((1.0L - (o / 101.0L) * 2.0L) * scale);
    c_GraphicsContext* ctx = vx_graphics_context;
    ctx->m_matA = s;
    ctx->m_matB = 0;
    ctx->m_matC = 0;
    ctx->m_matD = s;
    ctx->m_matTx = 0;
    ctx->m_matTy = 0;
    ctx->m_matrixDirty = 1;
    ctx->m_transformed = s != 1.0f ? 1 : 0;
    vx_graphics_Transform(1, 0, 0, 1, static_cast<float>(10 * o), static_cast<float>(10 * o * aspect));
    vx_graphics_SetBlend(0);
  }

  auto drawImage = [](const float* rec, c_Image* image) {
    vx_graphics_DrawImage2(image, rec[REC_X], rec[REC_Y], rec[REC_ROTATION], rec[REC_SCALE_X], rec[REC_SCALE_Y],
                           static_cast<int>(rec[REC_FRAME]));
  };
  // Large sheets (the menu's panels) lie over one another: a first pass
  // through them, in the state the drawing pass will give them, notes where
  // each is opaque, so the renderer can leave out what a later one will
  // overwrite.
  if (drawing && device) {
    device->LookAhead(true);
    int noted = 0;
    for (int k = 0; k < vx_pell_Bufferup; ++k) {
      const float* rec = &vx_pell_PELL_Buffer[k * kRecordFloats];
      if (static_cast<int>(rec[REC_KIND]) != SPRITE_IMAGE) continue;
      c_Image* image = ImageOf(rec);
      if (!image || !image->m_surface || image->m_surface->coverage.empty()) continue;
      vx_graphics_SetAlpha(again ? vx_pell_PELL_Shown[k] : rec[REC_ALPHA]);
      vx_graphics_SetColor(rec[REC_RED], rec[REC_GREEN], rec[REC_BLUE]);
      drawImage(rec, image);
      ++noted;
    }
    if (noted > 1)
      device->LookAhead(false);
    else
      device->DropLookAhead();
  }
  for (int k = 0; k < vx_pell_Bufferup; ++k) {
    float* rec = &vx_pell_PELL_Buffer[k * kRecordFloats];
    if (fresh) vx_pell_PELL_Shown[k] = rec[REC_ALPHA];
    if (again) rec[REC_ALPHA] = vx_pell_PELL_Shown[k];
    if (drawing) {
      vx_graphics_SetAlpha(rec[REC_ALPHA]);
      vx_graphics_SetColor(rec[REC_RED], rec[REC_GREEN], rec[REC_BLUE]);
      switch (static_cast<int>(rec[REC_KIND])) {
        case SPRITE_IMAGE:
          if (c_Image* image = ImageOf(rec)) drawImage(rec, image);
          break;
        case SPRITE_RECT:
          vx_graphics_context->p_Validate();
          vx_graphics_renderDevice->DrawRect(rec[REC_X], rec[REC_Y], rec[REC_W], rec[REC_H]);
          break;
        case SPRITE_TRIANGLE:
          vx_graphics_context->p_Validate();
          vx_graphics_renderDevice->DrawPoly(rec + REC_X, 6);
          break;
        case SPRITE_LINE:
          vx_graphics_DrawLine(rec[REC_X], rec[REC_Y], rec[REC_X2], rec[REC_Y2]);
          break;
      }
    }
    // Drawn visibly once: a second replay of the same list shows nothing.
    rec[REC_ALPHA] = 0;
  }
  if (device) device->DropLookAhead();
  vx_pell_BufferShown = true;

  if (still) {
    ++vx_pell_StillRenders;
  } else if (keyed) {
    // Only a frame drawn twice is read back: a picture that changes every
    // frame never waits for the rasteriser here.
    if (same) device->RememberFrame();
    vx_pell_DrawnTwice = same;
    // Drawing may have made textures: the count as it stands after it.
    frameKey.changes = vx_graphics_changes;
    std::swap(vx_pell_DrawnKey, frameKey);
    vx_pell_DrawnValid = true;
    vx_pell_StillRenders = 0;
  } else {
    vx_pell_DrawnValid = false;
  }

  vx_pell_ResetDraw();
  data[DATA_SPRITES] = static_cast<float>(vx_pell_Sprtup);
  vx_pell_Sprtup = 0;

  vx_pell_PELL_ScrollX = static_cast<float>((static_cast<long double>(vx_pell_scrx) - vx_pell_aimx) * 0.125L);
  vx_pell_scrx -= vx_pell_PELL_ScrollX;
  vx_pell_PELL_ScrollY = static_cast<float>((static_cast<long double>(vx_pell_scry) - vx_pell_aimy) * 0.125L);
  vx_pell_scry -= vx_pell_PELL_ScrollY;
}

void vx_pell_CountFrame(int total, int counting, int since, int perSecond) {
  std::vector<float>& data = vx_pell_PELL_Data;
  data[total] += 1;
  data[counting] += 1;
  const int now = vx_app_Millisecs();
  if (std::fabs(static_cast<long double>(now) - data[since]) >= 1000) {
    data[perSecond] = data[counting];
    data[counting] = 0;
    data[since] = static_cast<float>(vx_app_Millisecs());
  }
}

void vx_pell_FullscreenFlip() {
  vx_pell_PELL_Fullscreen = 1 - vx_pell_PELL_Fullscreen;
  if (vx_pell_PELL_Fullscreen == 1) {
    c_DisplayMode* desktop = vx_app_DesktopMode();
    const int w = desktop ? desktop->p_Width() : vx_app_DeviceWidth();
    const int h = desktop ? desktop->p_Height() : vx_app_DeviceHeight();
    vx_app_SetDeviceWindow(w, h, 1);
  } else {
    vx_app_SetDeviceWindow(640, 480, 6);
  }
}
