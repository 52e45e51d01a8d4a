// Graphics module: the batched OpenGL 1.x renderer (gxtkGraphics), surfaces
// with their lazily made textures (gxtkSurface), images cut into frames
// (c_Image, c_Frame), the graphics context with its matrix stack, and the
// vx_graphics_ functions game code draws through. The module's globals are
// declared at the end of this header and defined in globals.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/string.h"

class c_Image;

// ---------------------------------------------------------------------------
// [SECTION] Surfaces

// One decoded image and its texture. A surface read from a file lets go of
// its pixels once its texture exists (the window changes share the context,
// so the texture lives on) and reads the file again should a new context
// ever need the texture rebuilt; a surface made or written in code keeps
// them.
class gxtkSurface {
 public:
  unsigned char* pixels = nullptr;  // rows top down, premultiplied; malloc'd, owned; null once uploaded from a file
  String path;                      // the file the pixels come from; "" when they exist only here
  int width = 0, height = 0;
  int channels = 0;                 // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
  int glFormat = 0;                 // internal and external format alike
  int contextSeq = -1;              // glfwGraphicsSeq of the texture; -1 none
  unsigned int textureName = 0;     // valid only while contextSeq is current
  float texelScaleU = 0, texelScaleV = 0;  // 1 / texture width, 1 / texture height
  bool opaque = false;              // no pixel is translucent: drawn at alpha 1 it needs no blending
  int refs = 1;                     // images sharing it (one surface per file, see vx_graphics_LoadImage); 0 = preloaded, no image yet
  // For a large sheet with translucent pixels: one byte per block of
  // kCoverBlock x kCoverBlock pixels, kCoverShown when a pixel of the block
  // is not fully transparent, plus kCoverSeeThrough when one is not fully
  // opaque; empty otherwise. It outlives the pixels.
  static constexpr int kCoverBlock = 16;
  enum { kCoverShown = 1, kCoverSeeThrough = 2 };
  std::vector<unsigned char> coverage;
  int coverColumns = 0;
  // What the coverage says of one frame, in its own pixels (x0, y0, x1,
  // y1; empty when x1 <= x0): the box of its shown blocks, and a box of
  // blocks that are all opaque. Worked out once per frame drawn large.
  struct FrameCover {
    int src[4];
    int shown[4];
    int solid[4];
  };
  std::vector<FrameCover> frameCovers;
  const FrameCover& CoverOf(int srcX, int srcY, int srcW, int srcH);

  virtual ~gxtkSurface();
  virtual void Discard();
  virtual int Width() { return width; }
  virtual int Height() { return height; }
  virtual bool Loaded() { return true; }
  virtual void OnUnsafeLoadComplete() { Bind(); }

  // Makes the texture current, creating it first in a new context.
  void Bind();
  // Decodes `path` into the pixels (premultiplied); false when it can't.
  bool Decode(const String& path);
  // Writes w x h source pixels (0xAARRGGBB, row r at source + r * pitch) at
  // (x, y), premultiplied. RGBA surfaces only; a rectangle that does not lie
  // inside the surface is refused.
  void SetSubData(int x, int y, int w, int h, const int* source, int pitch);
};

// Premultiplies decoded pixels in place (colour * alpha / 255, truncated);
// true when none of them is translucent.
bool vx_graphics_Premultiply(unsigned char* pixels, size_t count, int channels);

// An image file decoded and premultiplied, not yet a surface.
struct gxtkDecodedImage {
  unsigned char* pixels = nullptr;  // malloc'd; whoever takes it frees it
  int width = 0, height = 0, channels = 0;
  bool opaque = false;
  std::vector<unsigned char> coverage;  // as gxtkSurface::coverage
  int coverColumns = 0;
};
// Decodes a file through the host's LoadImageData; false when it gives no
// usable image. Safe on any thread once the host has resolved its paths.
bool vx_graphics_DecodeImage(const String& file, gxtkDecodedImage* out);
// A surface, its texture made now, from a decoded image of `file`.
gxtkSurface* vx_graphics_SurfaceFrom(gxtkDecodedImage& image, const String& file);

// ---------------------------------------------------------------------------
// [SECTION] Renderer

// One batched vertex as OpenGL reads it: 20 bytes, colour bytes R, G, B, A.
struct gxtkVertex {
  float x, y, u, v;
  uint32_t colour;
};
static_assert(sizeof(gxtkVertex) == 20, "the vertex arrays assume a 20-byte stride");

// What the renderer sent to OpenGL: draw calls and the vertices they drew.
struct gxtkRenderStats {
  int drawCalls = 0;
  int vertices = 0;
  int clears = 0;  // full-window opaque rectangles drawn as glClear
  int clearsLeftOut = 0;  // of those, clears the next batch covered whole, so never made
  int scenesEnded = 0;  // glFinish calls between upright and turned batches
};

// The one 2D renderer. Vertices are transformed on the CPU and collected in a
// single batch, which goes to OpenGL only when the primitive kind or the
// surface changes, the batch is full, blend, scissor or a pixel read needs
// OpenGL's state, or the frame ends.
class gxtkGraphics {
 public:
  static constexpr int kMaxVertices = 1024;
  static constexpr int kMaxScenesEnded = 3;  // a frame; see sceneOpen_

  int width = 0, height = 0;        // window size at creation and at each BeginRender
  uint32_t packedColour = 0;        // premultiplied; in memory R, G, B, A
  float red = 0, green = 0, blue = 0, alpha = 0;
  float matA = 1, matB = 0, matC = 0, matD = 1, matTx = 0, matTy = 0;
  bool transformed = false;
  gxtkVertex vertexBuffer[kMaxVertices];
  uint16_t quadIndices[kMaxVertices / 4 * 6];  // 256 quads as two triangles each
  int batchKind = 0;                // vertices per primitive; >= 5 a fan
  int batchCount = 0;
  gxtkSurface* batchSurface = nullptr;
  // Every vertex of the batch is opaque (alpha byte 255, untextured or from
  // an opaque surface): with the alpha blend it would replace the pixels
  // exactly, so it is drawn with blending off, which the software
  // rasteriser does in a fraction of the time.
  bool batchOpaque = false;
  int blendMode = 0;                // as last set: 0 alpha, 1 additive
  bool blendEnabled = false;        // GL_BLEND as last set here
  bool scissorEnabled = false;      // GL_SCISSOR_TEST as last set here
  int scissorBox[4] = {0, 0, 0, 0};  // x, y, w, h as OpenGL was last given them
  gxtkRenderStats stats;            // of the frame being drawn, since BeginRender
  gxtkRenderStats lastStats;        // of the last finished frame, set by EndRender
  bool drewSinceBegin = false;      // a clear or a batch reached the window since BeginRender

  gxtkGraphics();
  virtual ~gxtkGraphics() = default;

  virtual int Width() { return width; }
  virtual int Height() { return height; }
  virtual int BeginRender();
  virtual void EndRender();
  // Nothing has gone into the window since BeginRender, nor waits to.
  bool Untouched() const { return !drewSinceBegin && batchCount == 0; }
  // Whether buffer swaps leave the frame they showed in the back buffer.
  // Nothing promises it (the swap method of the configuration GLFW picks
  // is undefined; Mesa's software driver copies), so it is watched:
  // RememberFrame reads a few rows of a frame just drawn, FrameKept reads
  // them again at a later render of the same window, before anything is
  // drawn, and says whether they are still there. A single mismatch and it
  // says no for good.
  void RememberFrame();
  bool FrameKept();
  virtual void DiscardGraphics() {}

  virtual gxtkSurface* LoadSurface(const String& path);
  virtual gxtkSurface* CreateSurface(int width, int height);
  virtual bool LoadSurface__UNSAFE__(gxtkSurface* surface, const String& path);

  virtual void Cls(float r, float g, float b);
  virtual void SetAlpha(float alpha);
  virtual void SetColor(float r, float g, float b);
  virtual void SetBlend(int mode);
  virtual void SetScissor(int x, int y, int w, int h);
  virtual void SetMatrix(float a, float b, float c, float d, float tx, float ty);

  virtual void DrawPoint(float x, float y);
  virtual void DrawRect(float x, float y, float w, float h);
  virtual void DrawLine(float x1, float y1, float x2, float y2);
  virtual void DrawOval(float x, float y, float w, float h);
  virtual void DrawPoly(const std::vector<float>& xy);
  virtual void DrawPoly2(const std::vector<float>& xyuv, gxtkSurface* surface, int srcX, int srcY);
  virtual void DrawSurface(gxtkSurface* surface, float x, float y);
  virtual void DrawSurface2(gxtkSurface* surface, float x, float y, int srcX, int srcY, int srcW, int srcH);

  virtual void ReadPixels(std::vector<int>& pixels, int x, int y, int w, int h, int offset, int pitch);
  virtual void WritePixels2(gxtkSurface* surface, const std::vector<int>& pixels, int x, int y, int w, int h,
                            int offset, int pitch);

  // Look-ahead over a list of draws (the frame's sprite list). With
  // LookAhead(true) the draws that follow only note where each large frame
  // will be opaque and draw nothing; LookAhead(false) ends that, and the
  // same draws made again for real each leave out the whole tiles that a
  // later one of them covers with opaque pixels, which it would overwrite.
  // DropLookAhead() ends the list. The two passes must make the same draws
  // in the same state; a draw that differs from its note ends the use of
  // the notes.
  void LookAhead(bool noting);
  void DropLookAhead();

  // A colour (0-255 channels) and alpha as the renderer puts them into its
  // vertices and clears: premultiplied bytes, R in the low one. Colours
  // with the same packing draw the same pixels.
  static uint32_t PackColour(float red, float green, float blue, float alpha);

  // The same polygons from a plain array of `count` floats, so callers with
  // a fixed buffer need not build a vector per draw.
  void DrawPoly(const float* xy, int count);
  void DrawPoly2(const float* xyuv, int count, gxtkSurface* surface, int srcX, int srcY);

  // Room for `count` vertices of primitive `kind` drawn with `surface`;
  // null when count is outside 1..1024 or kind below 1. The caller's
  // vertices may carry any colour, so the batch is blended.
  gxtkVertex* Begin(int kind, int count, gxtkSurface* surface);
  void Flush();

 private:
  // Begin for the renderer's own primitives, whose vertices all get
  // packedColour: the batch stays opaque while they are.
  gxtkVertex* Reserve(int kind, int count, gxtkSurface* surface);
  // An opaque rectangle over the whole window, drawn as a clear; false
  // (nothing done) when the rectangle is not one.
  bool ClearsWindow(float x, float y, float w, float h);
  // The clear waits for the next batch: when that batch is opaque
  // rectangles over every pixel of the window (a run's sky, except at
  // 16:9, where it stops 2.4 pixels short of the right edge), the clear is
  // never seen and is not made. Anything else that reaches the window, a
  // scissor or a read makes it first. clearPending_ holds its colour.
  bool clearPending_ = false;
  uint32_t pendingClearColour_ = 0;
  std::vector<std::pair<float, float>> bandScratch_;  // BatchCoversWindow's, kept for its capacity
  void MakePendingClear();
  bool BatchCoversWindow();
  // llvmpipe fills a 64 x 64 tile by its fast path only when every draw
  // its current scene puts there is an upright rectangle: one turned quad
  // sends the tile down the general path for all of them, and a
  // full-screen run's 251 turned stars reach most of its sky. So a scene
  // is ended where the batches turn from upright to turned or back (a run:
  // sky | stars | city | explosions and the rest), which saves about a
  // tenth of a full-screen run's frame. glFinish, not glFlush: llvmpipe
  // frees a scene's commands only when it takes that scene again, and
  // takes the first idle one, so flushed scenes pile up and each keeps its
  // last commands (about 30 KB per change of texture or blend: an
  // explosion's 145 batches took the heap 10 MB up). After a finish the
  // next part reuses the same scene. The wait costs no CPU time, and a
  // frame drawn as one scene had no overlap to lose: a scene is
  // rasterised only once it ends. At most kMaxScenesEnded a frame, and
  // only on llvmpipe: elsewhere a finish would only stall the pipeline.
  // Nor before the frame has drawn untextured upright rectangles: the fast
  // path samples no texture of ours (it takes only BGRA ones), so a frame
  // of textures and turned shapes (the menu) has no tile to gain and each
  // finish cost it about 2 %. sceneOpen_: the scene has draws;
  // sceneUpright_: they are upright rectangles; fastPathDrawn_: a batch of
  // untextured upright rectangles was drawn since BeginRender.
  bool endsScenes_ = false;  // on llvmpipe; set at the first BeginRender
  bool rendererKnown_ = false;
  bool sceneOpen_ = false;
  bool sceneUpright_ = true;
  bool fastPathDrawn_ = false;
  bool BatchUpright() const;
  // A large frame of a sheet is drawn with the scissor shrunk to the parts
  // of the window its shown pixels can reach, so the rasteriser skips the
  // rest, which would have left the pixels as they were; where it is
  // opaque throughout, without blending. kCoverUsual: draw as usual;
  // kCoverNothing: the frame shows nothing, draw nothing; kCoverScissored:
  // put the quad in the batch, then EndCovered draws it once per box.
  enum { kCoverUsual, kCoverNothing, kCoverScissored };
  int BeginCovered(gxtkSurface* surface, float x, float y, int srcX, int srcY, int srcW, int srcH);
  void EndCovered();
  void DrawBatch();
  // Window boxes (left, top, right, bottom) the quad is drawn in, disjoint;
  // solid ones without blending.
  struct CoverBox {
    long long x0, y0, x1, y1;
    bool solid;
  };
  std::vector<CoverBox> coverBoxes_;
  std::vector<CoverBox> coverRow_, coverOpen_;  // scratch of CoverByBlocks, kept for its capacity
  long long coverInner_[4] = {0, 0, 0, 0};      // set by CoverByBlocks: the window box the quad surely covers
  // A large frame's draw as noted by the look-ahead: what identifies it,
  // and window boxes it will certainly cover with opaque pixels.
  struct CoverNote {
    bool Same(const CoverNote& other) const;
    const gxtkSurface* surface;
    float key[12];      // x, y, source rectangle, matrix
    int state[8];       // colour, blend, transformed, scissor
    std::vector<CoverBox> solid;
  };
  std::vector<CoverNote> notes_;
  size_t notesUsed_ = 0;  // notes of the draws made for real so far
  enum { kNotesOff, kNoting, kNotesOn } notesState_ = kNotesOff;
  bool CoverByBlocks(const gxtkSurface* surface, float x, float y, int srcX, int srcY, int srcW, int srcH,
                     const long long clip[4], bool solidAllowed, const CoverNote* later, size_t laterCount);
  std::vector<unsigned char> keptRows_, readRows_;  // RememberFrame's rows, and FrameKept's scratch
  int keptWidth_ = 0, keptHeight_ = 0;
  bool swapsLoseFrames_ = false;
  void ReadSampleRows(std::vector<unsigned char>* out);
  void SetBlendEnabled(bool on);
  void UpdatePackedColour();
  void Put(gxtkVertex* v, float x, float y, float u, float tv);
};

// ---------------------------------------------------------------------------
// [SECTION] Images and the graphics context

class c_Frame {
 public:
  int m_x = 0, m_y = 0;  // top-left of the frame in the surface, pixels
  c_Frame* m_new(int x, int y) {
    m_x = x;
    m_y = y;
    return this;
  }
};

// An image loaded from a file owns its surface and releases it with itself;
// one cut from another image (m_sourceImage) shares that image's surface.
class c_Image {
 public:
  static constexpr int m_FlagCentre = 1;
  static constexpr int m_FlagPadX = 2;
  static constexpr int m_FlagPadY = 4;
  static constexpr int m_FlagWhole = 65536;
  static int m_DefaultFlags;

  gxtkSurface* m_surface = nullptr;
  int m_width = 0, m_height = 0;     // one frame, pixels
  std::vector<c_Frame> m_frames;
  int m_flags = 0;
  float m_handleX = 0, m_handleY = 0;
  c_Image* m_sourceImage = nullptr;  // kept so the shared surface stays alive

  ~c_Image();
  c_Image* m_new() { return this; }
  c_Image* p_Init(gxtkSurface* surface, int frameCount, int flags);
  c_Image* p_Init2(gxtkSurface* surface, int x, int y, int frameWidth, int frameHeight, int frameCount, int flags,
                   c_Image* sourceImage, int srcX, int srcY, int srcW, int srcH);
  void p_ApplyFlags(int flags);
  void p_SetHandle(float x, float y);
  int p_Width() const { return m_width; }
  int p_Height() const { return m_height; }
  int p_Frames() const { return static_cast<int>(m_frames.size()); }
};

class c_GraphicsContext {
 public:
  c_Image* m_fallbackFont = nullptr;
  c_Image* m_fontImage = nullptr;
  int m_fontFirstChar = 0;
  int m_stackTop = 0;  // floats in use on the stack, 6 per saved matrix
  float m_matA = 1, m_matB = 0, m_matC = 0, m_matD = 1, m_matTx = 0, m_matTy = 0;
  int m_transformed = 0;
  int m_matrixDirty = 0;  // the renderer has not been given the matrix yet
  float m_red = 0, m_green = 0, m_blue = 0;
  float m_alpha = 0;
  int m_blendMode = 0;
  float m_clipX = 0, m_clipY = 0, m_clipW = 0, m_clipH = 0;
  std::vector<float> m_matrixStack = std::vector<float>(192);

  c_GraphicsContext* m_new() { return this; }
  void p_Validate();
};

// Device and frame.
void vx_graphics_SetGraphicsDevice(gxtkGraphics* device);
void vx_graphics_BeginRender();
void vx_graphics_EndRender();

// State.
void vx_graphics_SetColor(float r, float g, float b);
void vx_graphics_SetAlpha(float alpha);
void vx_graphics_SetBlend(int mode);
void vx_graphics_SetScissor(float x, float y, float w, float h);
void vx_graphics_SetMatrix(float a, float b, float c, float d, float tx, float ty);
void vx_graphics_SetMatrix2(const std::vector<float>& m);
std::vector<float> vx_graphics_GetMatrix();
void vx_graphics_GetMatrix2(std::vector<float>& m);
void vx_graphics_Transform(float a, float b, float c, float d, float tx, float ty);
void vx_graphics_Transform2(const std::vector<float>& m);
void vx_graphics_Translate(float x, float y);
void vx_graphics_Scale(float sx, float sy);
void vx_graphics_Rotate(float angle);
void vx_graphics_PushMatrix();
void vx_graphics_PopMatrix();

// Drawing; only between vx_graphics_BeginRender and vx_graphics_EndRender.
void vx_graphics_DrawRect(float x, float y, float w, float h);
void vx_graphics_DrawLine(float x1, float y1, float x2, float y2);
void vx_graphics_DrawOval(float x, float y, float w, float h);
void vx_graphics_DrawPoly(const std::vector<float>& xy);
void vx_graphics_DrawPoly2(const std::vector<float>& xyuv, c_Image* image, int frame);
void vx_graphics_DrawImage(c_Image* image, float x, float y, int frame);
void vx_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY, int frame);

// Images.
c_Image* vx_graphics_LoadImage(const String& path, int frameCount, int flags);
c_Image* vx_graphics_LoadImage2(const String& path, int frameWidth, int frameHeight, int frameCount, int flags);
void vx_graphics_SetFont(c_Image* font, int firstChar);
// Starts decoding the file on a helper thread, so that a later
// vx_graphics_LoadImage of it only makes the texture; the image is still
// made then, on the calling thread, exactly as without this.
void vx_graphics_PrefetchImage(const String& path);
// Makes the file's surface and its texture now, for an image that loads
// the file later (its decode waited for, or done here if never asked for).
void vx_graphics_PreloadImage(const String& path);

// ---------------------------------------------------------------------------
// [SECTION] Globals (defined in globals.cpp)

extern gxtkGraphics* vx_graphics_device;        // the renderer, set by the delegate at start
extern gxtkGraphics* vx_graphics_renderDevice;  // the renderer while a render pass is open, else null
extern c_GraphicsContext* vx_graphics_context;  // matrix, colour, blend, scissor and font of the game's drawing
// The surface of each image file loaded by the image loaders, so a file
// loaded into two slots is decoded and held once; a surface leaves it when
// it is destroyed.
extern std::map<std::u16string, gxtkSurface*> vx_graphics_surfaces;
// Goes up with every change to how an existing image draws: a texture made
// or written, a surface discarded, an image made, changed or destroyed. A
// frame that replays the same records over the same count looks the same.
// Main thread only; never reset.
extern unsigned vx_graphics_changes;

void vx_graphics_InitGlobals();
