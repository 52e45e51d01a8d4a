// gxtkGraphics: the batched 2D renderer on OpenGL 1.x client-side arrays.
// Every vertex is transformed here on the CPU, so colour, alpha and matrix
// changes never break a batch. OpenGL errors while drawing are not queried.
// Surfaces and their loading are in surface.cpp.
#include <GL/gl.h>
// OpenGL 1.2 names (GL_BGRA, GL_CLAMP_TO_EDGE); Windows' gl.h stops at 1.1.
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/graphics.h"
#include "host/game.h"
#include "host/globals.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "packedColour must lie in memory as R, G, B, A");

namespace {

// A colour product truncated toward zero. Values outside a byte are held at
// its ends: unmasked they would spill into the neighbouring channel.
uint32_t ColourByte(float value) {
  if (!(value > 0)) return 0;  // negative or NaN
  if (value >= 255) return 255;
  return static_cast<uint32_t>(static_cast<int>(value));
}

int ClampToInt(long long value) {
  if (value < -2147483647LL - 1) return -2147483647 - 1;
  if (value > 2147483647LL) return 2147483647;
  return static_cast<int>(value);
}

// True when every one of the `rows` rows of `w` ints starting at
// offset + i * pitch lies inside an array of `size` ints.
bool RowsInside(long long size, int offset, int pitch, int w, int rows) {
  if (w <= 0 || rows <= 0 || offset < 0) return false;
  const long long first = offset, last = offset + static_cast<long long>(rows - 1) * pitch;
  return first >= 0 && last >= 0 && first + w <= size && last + w <= size;
}

// A textured draw needs the surface's texel scales before it writes its
// texture coordinates, and those are only known once its texture exists in
// this context; a surface loaded before the window gets it here.
void EnsureTexture(gxtkSurface* surface) {
  if (surface->contextSeq != glfwGraphicsSeq) surface->Bind();
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Frame

gxtkGraphics::gxtkGraphics() : vertexBuffer() {
  if (VxGame::_game) {
    width = VxGame::_game->GetDeviceWidth();
    height = VxGame::_game->GetDeviceHeight();
  }
  for (int q = 0; q < kMaxVertices / 4; ++q) {
    const uint16_t v = static_cast<uint16_t>(q * 4);
    uint16_t* i = quadIndices + q * 6;
    i[0] = v;
    i[1] = static_cast<uint16_t>(v + 1);
    i[2] = static_cast<uint16_t>(v + 2);
    i[3] = v;
    i[4] = static_cast<uint16_t>(v + 2);
    i[5] = static_cast<uint16_t>(v + 3);
  }
}

int gxtkGraphics::BeginRender() {
  MakePendingClear();  // a frame left without EndRender
  width = VxGame::_game ? VxGame::_game->GetDeviceWidth() : 0;
  height = VxGame::_game ? VxGame::_game->GetDeviceHeight() : 0;
  if (width < 0) width = 0;
  if (height < 0) height = 0;

  if (!rendererKnown_) {
    // A later window (F11) gets its context from the same display, so the same driver.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererKnown_ = name != nullptr;
    endsScenes_ = name != nullptr && std::strncmp(name, "llvmpipe", 8) == 0;
  }

  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A minimised window has no area: an empty viewport already draws nothing,
  // and an ortho box of zero extent is an invalid division for OpenGL.
  if (width > 0 && height > 0) glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(gxtkVertex), &vertexBuffer[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(gxtkVertex), &vertexBuffer[0].u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(gxtkVertex), &vertexBuffer[0].colour);

  glEnable(GL_BLEND);
  blendEnabled = true;
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blendMode = 0;
  glDisable(GL_TEXTURE_2D);
  // The context's BeginRender sets the full-window scissor, which turns
  // the test off; until then it is whatever the last frame left.
  scissorEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  if (scissorEnabled) glGetIntegerv(GL_SCISSOR_BOX, scissorBox);

  batchCount = 0;
  stats = gxtkRenderStats();
  drewSinceBegin = false;
  sceneOpen_ = false;  // the last frame's swap ended its scene
  fastPathDrawn_ = false;
  DropLookAhead();
  return 1;
}

void gxtkGraphics::EndRender() {
  Flush();
  MakePendingClear();
  lastStats = stats;
}

// ---------------------------------------------------------------------------
// [SECTION] Batch

gxtkVertex* gxtkGraphics::Reserve(int kind, int count, gxtkSurface* surface) {
  if (kind < 1 || count < 1 || count > kMaxVertices) return nullptr;
  if (kind != batchKind || surface != batchSurface || batchCount + count > kMaxVertices) {
    Flush();
    batchKind = kind;
    batchSurface = surface;
  }
  if (batchCount == 0) batchOpaque = true;
  if ((packedColour >> 24) != 255 || (surface && !surface->opaque)) batchOpaque = false;
  gxtkVertex* first = vertexBuffer + batchCount;
  batchCount += count;
  return first;
}

gxtkVertex* gxtkGraphics::Begin(int kind, int count, gxtkSurface* surface) {
  gxtkVertex* first = Reserve(kind, count, surface);
  if (first) batchOpaque = false;
  return first;
}

void gxtkGraphics::SetBlendEnabled(bool on) {
  if (on == blendEnabled) return;
  if (on)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  blendEnabled = on;
}

void gxtkGraphics::Flush() {
  if (batchCount == 0) return;
  if (clearPending_) {
    if (BatchCoversWindow()) {
      clearPending_ = false;
      ++stats.clearsLeftOut;
    } else {
      MakePendingClear();
    }
  }
  // Only the alpha blend leaves an opaque source as it is; the additive one
  // adds the destination.
  SetBlendEnabled(!(batchOpaque && blendMode == 0));
  DrawBatch();
  stats.vertices += batchCount;
  batchCount = 0;
}

// Draws what the batch holds, in the blend and scissor as set, and keeps it.
void gxtkGraphics::DrawBatch() {
  MakePendingClear();
  if (endsScenes_ && stats.scenesEnded < kMaxScenesEnded) {
    const bool upright = BatchUpright();
    if (upright && !batchSurface) fastPathDrawn_ = true;
    if (sceneOpen_ && upright != sceneUpright_ && fastPathDrawn_) {
      glFinish();
      ++stats.scenesEnded;
    }
    sceneOpen_ = true;
    sceneUpright_ = upright;
  }
  drewSinceBegin = true;
  if (batchSurface) {
    glEnable(GL_TEXTURE_2D);
    batchSurface->Bind();
  }
  switch (batchKind) {
    case 1:
      glDrawArrays(GL_POINTS, 0, batchCount);
      ++stats.drawCalls;
      break;
    case 2:
      glDrawArrays(GL_LINES, 0, batchCount);
      ++stats.drawCalls;
      break;
    case 3:
      glDrawArrays(GL_TRIANGLES, 0, batchCount);
      ++stats.drawCalls;
      break;
    case 4:
      glDrawElements(GL_TRIANGLES, batchCount / 4 * 6, GL_UNSIGNED_SHORT, quadIndices);
      ++stats.drawCalls;
      break;
    default:
      for (int first = 0; first + batchKind <= batchCount; first += batchKind) {
        glDrawArrays(GL_TRIANGLE_FAN, first, batchKind);
        ++stats.drawCalls;
      }
      break;
  }
  if (batchSurface) glDisable(GL_TEXTURE_2D);
}

void gxtkGraphics::Put(gxtkVertex* v, float x, float y, float u, float tv) {
  if (transformed) {
    v->x = matA * x + matC * y + matTx;
    v->y = matB * x + matD * y + matTy;
  } else {
    v->x = x;
    v->y = y;
  }
  v->u = u;
  v->v = tv;
  v->colour = packedColour;
}

// ---------------------------------------------------------------------------
// [SECTION] State

void gxtkGraphics::Cls(float r, float g, float b) {
  batchCount = 0;
  clearPending_ = false;  // this clear covers it
  drewSinceBegin = true;
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

uint32_t gxtkGraphics::PackColour(float r, float g, float b, float a) {
  return (ColourByte(a * 255) << 24) | (ColourByte(b * a) << 16) | (ColourByte(g * a) << 8) | ColourByte(r * a);
}

void gxtkGraphics::UpdatePackedColour() { packedColour = PackColour(red, green, blue, alpha); }

void gxtkGraphics::SetAlpha(float a) {
  alpha = a;
  UpdatePackedColour();
}

void gxtkGraphics::SetColor(float r, float g, float b) {
  red = r;
  green = g;
  blue = b;
  UpdatePackedColour();
}

void gxtkGraphics::SetBlend(int mode) {
  Flush();
  blendMode = mode == 1 ? 1 : 0;
  if (mode == 1)
    glBlendFunc(GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void gxtkGraphics::SetScissor(int x, int y, int w, int h) {
  Flush();
  MakePendingClear();
  if (x == 0 && y == 0 && w == Width() && h == Height()) {
    glDisable(GL_SCISSOR_TEST);
    scissorEnabled = false;
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  scissorEnabled = true;
  // OpenGL refuses a negative size; an empty box clips everything.
  scissorBox[0] = x;
  scissorBox[1] = ClampToInt(static_cast<long long>(Height()) - y - h);
  scissorBox[2] = w < 0 ? 0 : w;
  scissorBox[3] = h < 0 ? 0 : h;
  glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
}

void gxtkGraphics::SetMatrix(float a, float b, float c, float d, float tx, float ty) {
  matA = a;
  matB = b;
  matC = c;
  matD = d;
  matTx = tx;
  matTy = ty;
  transformed = !(a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0);
}

// ---------------------------------------------------------------------------
// [SECTION] Primitives

void gxtkGraphics::DrawPoint(float x, float y) {
  gxtkVertex* v = Reserve(1, 1, nullptr);
  Put(v, x, y, v->u, v->v);
  v->x += 0.5f;
  v->y += 0.5f;
}

// The frame's background is such a rectangle: as a clear it costs the
// rasteriser next to nothing, where a blended quad over every pixel is one
// of the frame's dearest draws. Whatever is pending lies under it and is
// dropped, as Cls drops it.
bool gxtkGraphics::ClearsWindow(float x, float y, float w, float h) {
  if ((packedColour >> 24) != 255 || blendMode != 0 || scissorEnabled || width <= 0 || height <= 0) return false;
  if (transformed && (matB != 0 || matC != 0)) return false;
  // The corners as Put would place them.
  gxtkVertex c[2];
  Put(c + 0, x, y, 0, 0);
  Put(c + 1, x + w, y + h, 0, 0);
  const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
  const float top = std::min(c[0].y, c[1].y), bottom = std::max(c[0].y, c[1].y);
  if (!(left <= 0 && top <= 0 && right >= width && bottom >= height)) return false;
  batchCount = 0;
  clearPending_ = true;
  pendingClearColour_ = packedColour;
  ++stats.clears;
  drewSinceBegin = true;
  return true;
}

void gxtkGraphics::MakePendingClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  const uint32_t p = pendingClearColour_;
  glClearColor((p & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, ((p >> 16) & 255) / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Quads whose corners make axis-aligned rectangles, either way round:
// what the rasteriser recognises as rectangles.
bool gxtkGraphics::BatchUpright() const {
  if (batchKind != 4) return false;
  for (int q = 0; q + 4 <= batchCount; q += 4) {
    const gxtkVertex* v = vertexBuffer + q;
    const bool across = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x;
    const bool down = v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[3].y && v[1].y == v[2].y;
    if (!across && !down) return false;
  }
  return true;
}

// Upright opaque quads, each across the whole width, whose rows join into
// one span over the whole height: every pixel is drawn, without blending,
// so nothing of the clear would show. Quads meet without a gap only where
// one's top is the very value of another's bottom, or overlaps it; the
// rasteriser's fill rule then gives each pixel on the seam to one of them.
bool gxtkGraphics::BatchCoversWindow() {
  if (batchKind != 4 || batchSurface || !batchOpaque || blendMode != 0 || scissorEnabled) return false;
  if (width <= 0 || height <= 0) return false;
  bandScratch_.clear();
  for (int q = 0; q + 4 <= batchCount; q += 4) {
    const gxtkVertex* v = vertexBuffer + q;
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
    // Far outside, the clipper's arithmetic, not the fill rule, decides.
    if (!(std::fabs(v[0].x) < 1e6f && std::fabs(v[1].x) < 1e6f && std::fabs(v[0].y) < 1e6f && std::fabs(v[2].y) < 1e6f))
      return false;
    if (!(std::min(v[0].x, v[1].x) <= 0 && std::max(v[0].x, v[1].x) >= width)) continue;
    const float top = std::min(v[0].y, v[2].y), bottom = std::max(v[0].y, v[2].y);
    if (bottom > top) bandScratch_.push_back({top, bottom});
  }
  std::sort(bandScratch_.begin(), bandScratch_.end());
  float reach = 0;  // rows 0 to reach are covered
  for (const auto& band : bandScratch_) {
    if (band.first > reach) return false;
    reach = std::max(reach, band.second);
    if (reach >= height) return true;
  }
  return false;
}

void gxtkGraphics::DrawRect(float x, float y, float w, float h) {
  if (ClearsWindow(x, y, w, h)) return;
  gxtkVertex* v = Reserve(4, 4, nullptr);
  Put(v + 0, x, y, v[0].u, v[0].v);
  Put(v + 1, x + w, y, v[1].u, v[1].v);
  Put(v + 2, x + w, y + h, v[2].u, v[2].v);
  Put(v + 3, x, y + h, v[3].u, v[3].v);
}

void gxtkGraphics::DrawLine(float x1, float y1, float x2, float y2) {
  gxtkVertex* v = Reserve(2, 2, nullptr);
  Put(v + 0, x1, y1, v[0].u, v[0].v);
  Put(v + 1, x2, y2, v[1].u, v[1].v);
  for (int i = 0; i < 2; ++i) {
    v[i].x += 0.5f;
    v[i].y += 0.5f;
  }
}

void gxtkGraphics::DrawOval(float x, float y, float w, float h) {
  const float rx = w * 0.5f, ry = h * 0.5f;
  const float cx = x + rx, cy = y + ry;
  float m;
  if (transformed)
    m = std::sqrt((matA * rx) * (matA * rx) + (matB * rx) * (matB * rx)) +
        std::sqrt((matC * ry) * (matC * ry) + (matD * ry) * (matD * ry));
  else
    m = std::fabs(rx) + std::fabs(ry);
  int n;
  if (!(m >= 12))  // small, or NaN
    n = 12;
  else if (m >= 1025)
    n = 1024;
  else
    n = static_cast<int>(m) & ~3;

  gxtkVertex* v = Reserve(n, n, nullptr);
  for (int i = 0; i < n; ++i) {
    const float theta = static_cast<float>(i) * 6.2831855f / static_cast<float>(n);
    Put(v + i, cx + std::cos(theta) * rx, cy - std::sin(theta) * ry, v[i].u, v[i].v);
  }
}

void gxtkGraphics::DrawPoly(const std::vector<float>& xy) { DrawPoly(xy.data(), static_cast<int>(xy.size())); }

void gxtkGraphics::DrawPoly(const float* xy, int count) {
  const int n = count / 2;
  if (n < 1 || n > kMaxVertices) return;
  gxtkVertex* v = Reserve(n, n, nullptr);
  for (int i = 0; i < n; ++i) Put(v + i, xy[i * 2], xy[i * 2 + 1], v[i].u, v[i].v);
}

void gxtkGraphics::DrawPoly2(const std::vector<float>& xyuv, gxtkSurface* surface, int srcX, int srcY) {
  DrawPoly2(xyuv.data(), static_cast<int>(xyuv.size()), surface, srcX, srcY);
}

void gxtkGraphics::DrawPoly2(const float* xyuv, int count, gxtkSurface* surface, int srcX, int srcY) {
  const int n = count / 4;
  if (!surface || n < 1 || n > kMaxVertices) return;
  gxtkVertex* v = Reserve(n, n, surface);
  EnsureTexture(surface);
  const float su = surface->texelScaleU, sv = surface->texelScaleV;
  for (int i = 0; i < n; ++i) {
    const float* p = xyuv + i * 4;
    Put(v + i, p[0], p[1], (srcX + p[2]) * su, (srcY + p[3]) * sv);
  }
}

// Pixels outside the reach of a frame's visible texels would sample only
// fully transparent (premultiplied: all zero) texels, which leave a pixel
// as it was under either blend; the scissor drops them without touching
// how the others are interpolated, so every pixel comes out the same.
int gxtkGraphics::BeginCovered(gxtkSurface* s, float x, float y, int srcX, int srcY, int srcW, int srcH) {
  if (s->coverage.empty() || s->coverColumns <= 0 || width <= 0 || height <= 0 || srcW <= 0 || srcH <= 0)
    return kCoverUsual;
  const int b = gxtkSurface::kCoverBlock, columns = s->coverColumns;
  const int rows = static_cast<int>(s->coverage.size()) / columns;
  if (srcX < 0 || srcY < 0 || srcX + srcW > columns * b || srcY + srcH > rows * b) return kCoverUsual;

  // The window box of a rectangle of the frame (in the frame's pixels).
  auto reach = [&](int x0, int y0, int x1, int y1, float box[4]) {
    gxtkVertex c[4];
    Put(c + 0, x + x0, y + y0, 0, 0);
    Put(c + 1, x + x1, y + y0, 0, 0);
    Put(c + 2, x + x1, y + y1, 0, 0);
    Put(c + 3, x + x0, y + y1, 0, 0);
    box[0] = box[2] = c[0].x;
    box[1] = box[3] = c[0].y;
    for (const gxtkVertex& v : c) {
      box[0] = std::min(box[0], v.x);
      box[1] = std::min(box[1], v.y);
      box[2] = std::max(box[2], v.x);
      box[3] = std::max(box[3], v.y);
    }
    return std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]) && std::isfinite(box[3]) &&
           std::fabs(box[0]) < 1e9f && std::fabs(box[1]) < 1e9f && std::fabs(box[2]) < 1e9f && std::fabs(box[3]) < 1e9f;
  };
  float whole[4];
  if (!reach(0, 0, srcW, srcH, whole)) return kCoverUsual;
  const float shownW = std::min(whole[2], static_cast<float>(width)) - std::max(whole[0], 0.0f);
  const float shownH = std::min(whole[3], static_cast<float>(height)) - std::max(whole[1], 0.0f);
  if (!(shownW * shownH >= 256.0f * 256.0f)) return kCoverUsual;  // small: not worth draws of its own

  const gxtkSurface::FrameCover& f = s->CoverOf(srcX, srcY, srcW, srcH);
  if (f.shown[2] <= f.shown[0] || f.shown[3] <= f.shown[1]) return kCoverNothing;

  // Its note: made while noting, else the one noted for it, whose
  // successors may cover parts of it.
  CoverNote note = {s, {x, y, static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(srcW),
                        static_cast<float>(srcH), matA, matB, matC, matD, matTx, matTy},
                    {static_cast<int>(packedColour), blendMode, transformed, scissorEnabled, scissorBox[0], scissorBox[1],
                     scissorBox[2], scissorBox[3]},
                    {}};
  const CoverNote* later = nullptr;
  size_t laterCount = 0;
  if (notesState_ == kNotesOn) {
    if (notesUsed_ < notes_.size() && notes_[notesUsed_].Same(note)) {
      later = notes_.data() + notesUsed_ + 1;
      laterCount = notes_.size() - notesUsed_ - 1;
      ++notesUsed_;
    } else {
      DropLookAhead();
    }
  }

  long long clip[4] = {0, 0, width, height};
  if (scissorEnabled) {
    clip[0] = scissorBox[0];
    clip[2] = static_cast<long long>(scissorBox[0]) + scissorBox[2];
    clip[3] = static_cast<long long>(height) - scissorBox[1];
    clip[1] = clip[3] - scissorBox[3];
  }
  // Drawn at alpha 1 under the alpha blend, an opaque texel replaces the
  // pixel exactly, so it needs no blending.
  const bool solidAllowed = (packedColour >> 24) == 255 && blendMode == 0;
  if (notesState_ == kNoting) notes_.push_back(note);
  coverBoxes_.clear();
  const bool blocks = (!transformed || (matB == 0 && matC == 0)) &&
                      CoverByBlocks(s, x, y, srcX, srcY, srcW, srcH, clip, solidAllowed, later, laterCount);
  if (!blocks) {
    // The shown part's reach, a pixel wider all round against rounding,
    // inside the scissor already in force (top-down window pixels).
    float box[4];
    if (!reach(f.shown[0], f.shown[1], f.shown[2], f.shown[3], box)) return kCoverUsual;
    long long v[4] = {static_cast<long long>(std::floor(box[0])) - 1, static_cast<long long>(std::floor(box[1])) - 1,
                      static_cast<long long>(std::ceil(box[2])) + 1, static_cast<long long>(std::ceil(box[3])) + 1};
    v[0] = std::max(v[0], clip[0]);
    v[1] = std::max(v[1], clip[1]);
    v[2] = std::min(v[2], clip[2]);
    v[3] = std::min(v[3], clip[3]);
    if (v[2] <= v[0] || v[3] <= v[1]) return kCoverNothing;

    // The solid part, a pixel narrower all round, where nothing shows
    // through. Only an upright frame's box is exact.
    long long o[4] = {0, 0, 0, 0};
    if (solidAllowed && (!transformed || (matB == 0 && matC == 0)) && f.solid[2] > f.solid[0] &&
        reach(f.solid[0], f.solid[1], f.solid[2], f.solid[3], box)) {
      o[0] = std::max(v[0], static_cast<long long>(std::ceil(box[0])) + 1);
      o[1] = std::max(v[1], static_cast<long long>(std::ceil(box[1])) + 1);
      o[2] = std::min(v[2], static_cast<long long>(std::floor(box[2])) - 1);
      o[3] = std::min(v[3], static_cast<long long>(std::floor(box[3])) - 1);
    }
    if (o[2] <= o[0] || o[3] <= o[1]) {
      coverBoxes_.push_back({v[0], v[1], v[2], v[3], false});
    } else {
      // The shown box around the solid one: up to four bands.
      const long long bands[4][4] = {{v[0], v[1], v[2], o[1]},
                                     {v[0], o[3], v[2], v[3]},
                                     {v[0], o[1], o[0], o[3]},
                                     {o[2], o[1], v[2], o[3]}};
      for (const auto& band : bands)
        if (band[2] > band[0] && band[3] > band[1]) coverBoxes_.push_back({band[0], band[1], band[2], band[3], false});
      coverBoxes_.push_back({o[0], o[1], o[2], o[3], true});
    }
  }
  if (notesState_ == kNoting) {
    // A solid tile of the block path may reach past the quad's edge, where
    // the quad draws nothing: a note keeps only what it surely overwrites.
    for (CoverBox box : coverBoxes_) {
      if (!box.solid) continue;
      if (blocks) {
        box.x0 = std::max(box.x0, coverInner_[0]);
        box.y0 = std::max(box.y0, coverInner_[1]);
        box.x1 = std::min(box.x1, coverInner_[2]);
        box.y1 = std::min(box.y1, coverInner_[3]);
      }
      if (box.x1 > box.x0 && box.y1 > box.y0) notes_.back().solid.push_back(box);
    }
    return kCoverNothing;
  }
  if (coverBoxes_.empty()) return kCoverNothing;
  Flush();
  return kCoverScissored;
}

bool gxtkGraphics::CoverNote::Same(const CoverNote& other) const {
  return surface == other.surface && std::memcmp(key, other.key, sizeof key) == 0 &&
         std::memcmp(state, other.state, sizeof state) == 0;
}

void gxtkGraphics::LookAhead(bool noting) {
  if (noting) notes_.clear();
  notesUsed_ = 0;
  notesState_ = noting ? kNoting : kNotesOn;
}

void gxtkGraphics::DropLookAhead() {
  notes_.clear();
  notesUsed_ = 0;
  notesState_ = kNotesOff;
}

namespace {

constexpr long long kCoverTile = 64;

// One axis of a frame drawn upright, cut at its block lines as they fall
// in the window. A pixel within a pixel and a half of a line may sample
// the blocks on either side of it, one farther in only its own block; so
// the axis is a strip around each line (both blocks) and the pixels
// between two strips (one block), and each pixel of the quad lies in
// exactly one span.
struct CoverSpan {
  long long lo, hi;   // window pixels lo..hi-1
  int first, last;    // the blocks they may sample, counted from the frame's first
};

// `at` gives the window position of a frame-local coordinate; `src` and
// `size` are the frame's extent in the sheet along the axis. False when
// blocks are too small in the window to leave room between their strips.
template <typename At>
bool CoverSpans(At at, int src, int size, int block, long long clipLo, long long clipHi, std::vector<CoverSpan>& out,
                long long inner[2]) {
  out.clear();
  const int first = src / block, n = (src + size - 1) / block - first + 1;
  double previous = 0;
  for (int k = 0; k <= n; ++k) {
    const int line = k == 0 ? src : k == n ? src + size : (first + k) * block;
    const float p = at(static_cast<float>(line - src));
    if (!std::isfinite(p) || std::fabs(p) >= 1e9f) return false;
    const long long floorP = static_cast<long long>(std::floor(p)), ceilP = static_cast<long long>(std::ceil(p));
    out.push_back({floorP - 1, ceilP + 1, std::max(k - 1, 0), std::min(k, n - 1)});
    if (k > 0) {
      const double a = std::min<double>(previous, p), b = std::max<double>(previous, p);
      out.push_back({static_cast<long long>(std::ceil(a)) + 1, static_cast<long long>(std::floor(b)) - 1, k - 1, k - 1});
      if (out.back().hi <= out.back().lo) return false;
    }
    previous = p;
  }
  // The pixels the quad certainly covers: those a pixel and a half inside
  // its edges.
  const float edge0 = at(0), edge1 = at(static_cast<float>(size));
  inner[0] = static_cast<long long>(std::ceil(std::min(edge0, edge1))) + 1;
  inner[1] = static_cast<long long>(std::floor(std::max(edge0, edge1))) - 1;
  std::sort(out.begin(), out.end(), [](const CoverSpan& a, const CoverSpan& b) { return a.lo < b.lo; });
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i].lo != out[i - 1].hi) return false;
  size_t kept = 0;
  for (CoverSpan span : out) {
    span.lo = std::max(span.lo, clipLo);
    span.hi = std::min(span.hi, clipHi);
    if (span.hi > span.lo) out[kept++] = span;
  }
  out.resize(kept);
  return true;
}

}  // namespace

// Where the frame lies upright, its coverage block by block rather than as
// one box: what lies over clear blocks inside the frame's shown box is left
// out too, and what lies over solid ones drawn without blending. It is
// decided per tile of the rasteriser (64 x 64 window pixels), not per block:
// boxes cutting through its tiles cost more than the pixels they spared.
// Each run of tiles alike in a row becomes a box, and a box grows down
// while the next row has the same run.
bool gxtkGraphics::CoverByBlocks(const gxtkSurface* s, float x, float y, int srcX, int srcY, int srcW, int srcH,
                                 const long long clip[4], bool solidAllowed, const CoverNote* later,
                                 size_t laterCount) {
  static thread_local std::vector<CoverSpan> xs, ys;
  const int b = gxtkSurface::kCoverBlock;
  gxtkVertex c;
  long long innerX[2], innerY[2];
  const bool fits =
      CoverSpans([&](float t) { return Put(&c, x + t, y, 0, 0), c.x; }, srcX, srcW, b, clip[0], clip[2], xs, innerX) &&
      CoverSpans([&](float t) { return Put(&c, x, y + t, 0, 0), c.y; }, srcY, srcH, b, clip[1], clip[3], ys, innerY);
  if (!fits) return false;
  coverInner_[0] = innerX[0];
  coverInner_[1] = innerY[0];
  coverInner_[2] = innerX[1];
  coverInner_[3] = innerY[1];
  const int columns = s->coverColumns, bx0 = srcX / b, by0 = srcY / b;
  auto at = [&](int bx, int by) { return s->coverage[static_cast<size_t>(by0 + by) * columns + bx0 + bx]; };
  // The spans regrouped into whole tiles of the rasteriser, each with the
  // blocks any of its pixels may sample.
  static thread_local std::vector<CoverSpan> tx, ty;
  auto tiles = [&](const std::vector<CoverSpan>& spans, std::vector<CoverSpan>& out) {
    out.clear();
    auto tile = [](long long p) { return (p >= 0 ? p : p - kCoverTile + 1) / kCoverTile; };
    for (const CoverSpan& span : spans)
      for (long long t = tile(span.lo); t <= tile(span.hi - 1); ++t) {
        const long long lo = std::max(t * kCoverTile, span.lo), hi = std::min((t + 1) * kCoverTile, span.hi);
        if (!out.empty() && tile(out.back().lo) == t) {
          out.back().hi = hi;
          out.back().first = std::min(out.back().first, span.first);
          out.back().last = std::max(out.back().last, span.last);
        } else {
          out.push_back({lo, hi, span.first, span.last});
        }
      }
  };
  tiles(xs, tx);
  tiles(ys, ty);
  enum { kEmpty, kBlended, kSolid };
  std::vector<CoverBox>& open = coverOpen_;
  std::vector<CoverBox>& row = coverRow_;
  open.clear();
  for (const CoverSpan& ry : ty) {
    row.clear();
    for (const CoverSpan& rx : tx) {
      // A tile a later draw of the list overwrites with opaque pixels.
      bool hidden = false;
      for (size_t i = 0; i < laterCount && !hidden; ++i)
        for (const CoverBox& box : later[i].solid)
          if (box.x0 <= rx.lo && rx.hi <= box.x1 && box.y0 <= ry.lo && ry.hi <= box.y1) {
            hidden = true;
            break;
          }
      if (hidden) continue;
      bool shown = false, solid = solidAllowed;
      for (int by = ry.first; by <= ry.last; ++by)
        for (int bx = rx.first; bx <= rx.last; ++bx) {
          const unsigned char cover = at(bx, by);
          shown |= (cover & gxtkSurface::kCoverShown) != 0;
          solid &= cover == gxtkSurface::kCoverShown;
        }
      const int state = !shown ? kEmpty : solid ? kSolid : kBlended;
      if (state == kEmpty) continue;
      if (!row.empty() && row.back().x1 == rx.lo && row.back().solid == (state == kSolid))
        row.back().x1 = rx.hi;
      else
        row.push_back({rx.lo, ry.lo, rx.hi, ry.hi, state == kSolid});
    }
    // Boxes of the row above with a run the same as one of this row grow
    // down; the others are done.
    size_t kept = 0, j = 0;
    for (const CoverBox& box : open) {
      while (j < row.size() && row[j].x0 < box.x0) ++j;
      if (j < row.size() && row[j].x0 == box.x0 && row[j].x1 == box.x1 && row[j].solid == box.solid &&
          box.y1 == ry.lo) {
        open[kept] = box;
        open[kept++].y1 = ry.hi;
        row[j].y0 = -1;  // taken
      } else {
        coverBoxes_.push_back(box);
      }
    }
    open.resize(kept);
    for (const CoverBox& run : row)
      if (run.y0 != -1) open.push_back(run);
    std::sort(open.begin(), open.end(), [](const CoverBox& a, const CoverBox& b) { return a.x0 < b.x0; });
  }
  coverBoxes_.insert(coverBoxes_.end(), open.begin(), open.end());
  return true;
}

// The one quad in the batch, drawn once per box: every pixel is drawn once.
void gxtkGraphics::EndCovered() {
  MakePendingClear();
  glEnable(GL_SCISSOR_TEST);
  // The blended boxes first, then the solid ones, to switch blending once.
  for (int pass = 0; pass < 2; ++pass)
    for (const CoverBox& box : coverBoxes_) {
      if (box.solid != (pass == 1)) continue;
      glScissor(static_cast<int>(box.x0), static_cast<int>(height - box.y1), static_cast<int>(box.x1 - box.x0),
                static_cast<int>(box.y1 - box.y0));
      SetBlendEnabled(box.solid ? false : !(batchOpaque && blendMode == 0));
      DrawBatch();
    }
  stats.vertices += batchCount;
  batchCount = 0;
  if (scissorEnabled)
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
  else
    glDisable(GL_SCISSOR_TEST);
}

void gxtkGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
  if (!surface) return;
  const int cover = BeginCovered(surface, x, y, 0, 0, surface->Width(), surface->Height());
  if (cover == kCoverNothing || notesState_ == kNoting) return;
  gxtkVertex* v = Reserve(4, 4, surface);
  EnsureTexture(surface);
  const float w = static_cast<float>(surface->Width()), h = static_cast<float>(surface->Height());
  const float u = w * surface->texelScaleU, t = h * surface->texelScaleV;
  Put(v + 0, x, y, 0, 0);
  Put(v + 1, x + w, y, u, 0);
  Put(v + 2, x + w, y + h, u, t);
  Put(v + 3, x, y + h, 0, t);
  if (cover == kCoverScissored) EndCovered();
}

void gxtkGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int srcX, int srcY, int srcW, int srcH) {
  if (!surface) return;
  const int cover = BeginCovered(surface, x, y, srcX, srcY, srcW, srcH);
  if (cover == kCoverNothing || notesState_ == kNoting) return;
  gxtkVertex* v = Reserve(4, 4, surface);
  EnsureTexture(surface);
  const float su = surface->texelScaleU, sv = surface->texelScaleV;
  const float u0 = srcX * su, v0 = srcY * sv;
  const float u1 = static_cast<float>(srcX + srcW) * su, v1 = static_cast<float>(srcY + srcH) * sv;
  Put(v + 0, x, y, u0, v0);
  Put(v + 1, x + srcW, y, u1, v0);
  Put(v + 2, x + srcW, y + srcH, u1, v1);
  Put(v + 3, x, y + srcH, u0, v1);
  if (cover == kCoverScissored) EndCovered();
}

// ---------------------------------------------------------------------------
// [SECTION] Pixels

// A rectangle whose rows do not all fit the destination array reads nothing.
void gxtkGraphics::ReadPixels(std::vector<int>& pixels, int x, int y, int w, int h, int offset, int pitch) {
  Flush();
  MakePendingClear();
  const long long size = static_cast<long long>(pixels.size());
  if (!RowsInside(size, offset, pitch, w, h) || static_cast<long long>(w) * h > size) return;
  std::vector<int> rows(static_cast<size_t>(w) * h, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, ClampToInt(static_cast<long long>(height) - y - h), w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  for (int i = 0; i < h; ++i)
    std::memcpy(&pixels[offset + static_cast<long long>(i) * pitch], &rows[static_cast<size_t>(h - 1 - i) * w],
                sizeof(int) * w);
}

// Three whole rows across the middle half of the window rather than a few
// pixels, so that a buffer left with other content is caught.
void gxtkGraphics::ReadSampleRows(std::vector<unsigned char>* out) {
  Flush();
  MakePendingClear();
  out->resize(static_cast<size_t>(width) * 4 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int i = 0; i < 3; ++i)
    glReadPixels(0, height * (i + 1) / 4, width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 out->data() + static_cast<size_t>(width) * 4 * i);
}

void gxtkGraphics::RememberFrame() {
  if (swapsLoseFrames_ || width <= 0 || height <= 0) return;
  ReadSampleRows(&keptRows_);
  keptWidth_ = width;
  keptHeight_ = height;
}

bool gxtkGraphics::FrameKept() {
  if (swapsLoseFrames_ || keptRows_.empty() || width != keptWidth_ || height != keptHeight_) return false;
  ReadSampleRows(&readRows_);
  if (readRows_ == keptRows_) return true;
  swapsLoseFrames_ = true;
  keptRows_.clear();
  return false;
}

void gxtkGraphics::WritePixels2(gxtkSurface* surface, const std::vector<int>& pixels, int x, int y, int w, int h,
                                int offset, int pitch) {
  if (!surface || surface->channels != 4) return;
  if (!RowsInside(static_cast<long long>(pixels.size()), offset, pitch, w, h)) return;
  surface->SetSubData(x, y, w, h, pixels.data() + offset, pitch);
}
