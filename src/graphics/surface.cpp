// gxtkSurface and the renderer's surface loaders: decoded pixels kept in
// memory, premultiplied once at load, and a texture made lazily in each
// OpenGL context from them. Decoding itself is the host's (LoadImageData).
#include <GL/gl.h>
// OpenGL 1.2 names (GL_BGRA, GL_CLAMP_TO_EDGE); Windows' gl.h stops at 1.1.
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>

#include "graphics/graphics.h"
#include "host/game.h"
#include "host/globals.h"

namespace {

// Sheets from this size up carry a coverage map; smaller ones are drawn
// whole, where the scissor would save next to nothing.
constexpr int kCoverAbove = 256;

// Surfaces made in code get the same bound as decoded images.
constexpr int kMaxSurfaceSide = 8192;

int FormatOf(int channels) {
  switch (channels) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    default: return GL_RGBA;
  }
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

bool TextureIsCurrent(const gxtkSurface* s) { return glfwGraphicsSeq != 0 && s->contextSeq == glfwGraphicsSeq; }

// c * a / 255 truncated, for every colour c and alpha a: a lookup is twice
// as fast as the division over a 2048 x 2048 sheet, and the same bytes.
const unsigned char* PremultiplyTable() {
  static const unsigned char* table = [] {
    static unsigned char t[256 * 256];
    for (int a = 0; a < 256; ++a)
      for (int c = 0; c < 256; ++c) t[a * 256 + c] = static_cast<unsigned char>(c * a / 255);
    return t;
  }();
  return table;
}

}  // namespace

// True when no pixel is translucent.
bool vx_graphics_Premultiply(unsigned char* data, size_t count, int channels) {
  const unsigned char* table = PremultiplyTable();
  unsigned opaque = 255;
  if (channels == 4) {
    for (unsigned char* p = data; p != data + count * 4; p += 4) {
      const unsigned char* row = table + p[3] * 256;
      p[0] = row[p[0]];
      p[1] = row[p[1]];
      p[2] = row[p[2]];
      opaque &= p[3];
    }
  } else if (channels == 2) {
    for (unsigned char* p = data; p != data + count * 2; p += 2) {
      p[0] = table[p[1] * 256 + p[0]];
      opaque &= p[1];
    }
  }
  return opaque == 255;
}

// ---------------------------------------------------------------------------
// [SECTION] Surface

gxtkSurface::~gxtkSurface() {
  // A batch still pending with this surface is drawn now, while its pixels
  // exist, and the renderer forgets the pointer.
  if (vx_graphics_device && vx_graphics_device->batchSurface == this) {
    if (glfwGraphicsSeq != 0) vx_graphics_device->Flush();
    vx_graphics_device->batchCount = 0;
    vx_graphics_device->batchSurface = nullptr;
  }
  const String file = path;
  gxtkSurface::Discard();
  auto held = vx_graphics_surfaces.find(file.Units());
  if (held != vx_graphics_surfaces.end() && held->second == this) vx_graphics_surfaces.erase(held);
}

void gxtkSurface::Discard() {
  ++vx_graphics_changes;
  if (TextureIsCurrent(this) && textureName != 0) {
    GLuint name = textureName;
    glDeleteTextures(1, &name);
  }
  contextSeq = -1;
  textureName = 0;
  std::free(pixels);
  pixels = nullptr;
  // Drawn again, a discarded surface gets a texture without content, not
  // its file's.
  path = String();
}

// If both allocations fail, the pixels are kept all the same: the next
// context may well take the texture.
void gxtkSurface::Bind() {
  if (glfwGraphicsSeq == 0) return;
  if (contextSeq == glfwGraphicsSeq) {
    glBindTexture(GL_TEXTURE_2D, textureName);
    return;
  }
  ++vx_graphics_changes;
  // A context that shares nothing with the one the pixels were uploaded
  // in: the file has them.
  if (!pixels && !path.Empty()) Decode(path);
  contextSeq = glfwGraphicsSeq;
  GLuint name = 0;
  glGenTextures(1, &name);
  textureName = name;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // An error left over from earlier calls must not pass for ours.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  int texWidth = width, texHeight = height;
  glTexImage2D(GL_TEXTURE_2D, 0, glFormat, texWidth, texHeight, 0, glFormat, GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    texWidth = PowerOfTwoAtLeast(width);
    texHeight = PowerOfTwoAtLeast(height);
    glTexImage2D(GL_TEXTURE_2D, 0, glFormat, texWidth, texHeight, 0, glFormat, GL_UNSIGNED_BYTE, nullptr);
  }
  texelScaleU = 1.0f / static_cast<float>(texWidth);
  texelScaleV = 1.0f / static_cast<float>(texHeight);

  if (pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, glFormat, GL_UNSIGNED_BYTE, pixels);
  }
  if (!path.Empty()) {
    std::free(pixels);
    pixels = nullptr;
  }
}

void gxtkSurface::SetSubData(int x, int y, int w, int h, const int* source, int pitch) {
  if (channels != 4 || !source) return;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > width - w || y > height - h) return;
  ++vx_graphics_changes;
  // Written to, the pixels are no longer the file's: they are read back
  // and kept from now on.
  if (!pixels && !path.Empty()) Decode(path);
  path = String();
  coverage.clear();  // the written pixels may show anywhere
  frameCovers.clear();
  opaque = false;
  if (!pixels) {
    // Zeroed, so the part never written shows as transparent, not as garbage.
    pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width) * height, 4));
    if (!pixels) return;
  }
  for (int row = 0; row < h; ++row) {
    const int* in = source + static_cast<long long>(row) * pitch;
    unsigned char* out = pixels + (static_cast<size_t>(y + row) * width + x) * 4;
    for (int col = 0; col < w; ++col, out += 4) {
      const uint32_t p = static_cast<uint32_t>(in[col]);
      const uint32_t a = p >> 24;
      out[0] = static_cast<unsigned char>(((p >> 16) & 255) * a / 255);
      out[1] = static_cast<unsigned char>(((p >> 8) & 255) * a / 255);
      out[2] = static_cast<unsigned char>((p & 255) * a / 255);
      out[3] = static_cast<unsigned char>(a);
    }
  }
  if (!TextureIsCurrent(this)) return;  // reaches the texture when it is made
  glBindTexture(GL_TEXTURE_2D, textureName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (w == width) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels + static_cast<size_t>(y) * width * 4);
  } else {
    for (int row = 0; row < h; ++row)
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, w, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels + (static_cast<size_t>(y + row) * width + x) * 4);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Loading

gxtkSurface* gxtkGraphics::LoadSurface(const String& path) {
  gxtkSurface* surface = new gxtkSurface();
  if (!LoadSurface__UNSAFE__(surface, path)) {
    delete surface;
    return nullptr;
  }
  surface->Bind();
  return surface;
}

// Sizes outside 1..8192 give no surface rather than an impossible texture.
gxtkSurface* gxtkGraphics::CreateSurface(int w, int h) {
  if (w < 1 || h < 1 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return nullptr;
  gxtkSurface* surface = new gxtkSurface();
  surface->width = w;
  surface->height = h;
  surface->channels = 4;
  surface->glFormat = GL_RGBA;
  surface->Bind();
  return surface;
}

bool vx_graphics_DecodeImage(const String& file, gxtkDecodedImage* out) {
  if (!VxGame::_game) return false;
  int w = 0, h = 0, chans = 0;
  unsigned char* data = VxGame::_game->LoadImageData(file, &w, &h, &chans);
  if (!data) return false;
  if (w < 1 || h < 1 || chans < 1 || chans > 4) {
    std::free(data);
    return false;
  }
  out->pixels = data;
  out->width = w;
  out->height = h;
  out->channels = chans;
  out->opaque = vx_graphics_Premultiply(data, static_cast<size_t>(w) * h, chans);
  if (!out->opaque && (chans == 2 || chans == 4) && w >= kCoverAbove && h >= kCoverAbove) {
    const int b = gxtkSurface::kCoverBlock;
    out->coverColumns = (w + b - 1) / b;
    out->coverage.assign(static_cast<size_t>(out->coverColumns) * ((h + b - 1) / b), 0);
    for (int y = 0; y < h; ++y) {
      const unsigned char* alpha = data + static_cast<size_t>(y) * w * chans + chans - 1;
      unsigned char* row = out->coverage.data() + static_cast<size_t>(y / b) * out->coverColumns;
      for (int x = 0; x < w; ++x) {
        const unsigned char a = alpha[static_cast<size_t>(x) * chans];
        if (a) row[x / b] |= gxtkSurface::kCoverShown;
        if (a != 255) row[x / b] |= gxtkSurface::kCoverSeeThrough;
      }
    }
  }
  return true;
}

// A file that no longer matches the surface's size and format is refused:
// its frames were cut for the old one.
bool gxtkSurface::Decode(const String& file) {
  gxtkDecodedImage d;
  if (!vx_graphics_DecodeImage(file, &d)) return false;
  if (width > 0 && (d.width != width || d.height != height || d.channels != channels)) {
    std::free(d.pixels);
    return false;
  }
  std::free(pixels);
  pixels = d.pixels;
  width = d.width;
  height = d.height;
  channels = d.channels;
  glFormat = FormatOf(channels);
  opaque = d.opaque;
  coverage = std::move(d.coverage);
  coverColumns = d.coverColumns;
  frameCovers.clear();
  return true;
}

// The solid box starts as the box of the solid blocks and gives up, one
// edge at a time, the edge with the most blocks that are not, until only
// solid ones are left: not the largest such box, but the whole middle of a
// card with rounded corners.
const gxtkSurface::FrameCover& gxtkSurface::CoverOf(int srcX, int srcY, int srcW, int srcH) {
  for (const FrameCover& f : frameCovers)
    if (f.src[0] == srcX && f.src[1] == srcY && f.src[2] == srcW && f.src[3] == srcH) return f;
  const int b = kCoverBlock, columns = coverColumns;
  const int bx0 = srcX / b, by0 = srcY / b, bx1 = (srcX + srcW - 1) / b, by1 = (srcY + srcH - 1) / b;
  auto at = [&](int bx, int by) { return coverage[static_cast<size_t>(by) * columns + bx]; };
  // A block counts as solid only when it lies wholly inside the frame.
  auto solid = [&](int bx, int by) {
    return at(bx, by) == kCoverShown && bx * b >= srcX && by * b >= srcY && (bx + 1) * b <= srcX + srcW &&
           (by + 1) * b <= srcY + srcH;
  };
  int shown[4] = {bx1 + 1, by1 + 1, bx0 - 1, by0 - 1};
  int hard[4] = {bx1 + 1, by1 + 1, bx0 - 1, by0 - 1};
  for (int by = by0; by <= by1; ++by)
    for (int bx = bx0; bx <= bx1; ++bx) {
      if (at(bx, by) & kCoverShown) {
        shown[0] = std::min(shown[0], bx), shown[1] = std::min(shown[1], by);
        shown[2] = std::max(shown[2], bx), shown[3] = std::max(shown[3], by);
      }
      if (solid(bx, by)) {
        hard[0] = std::min(hard[0], bx), hard[1] = std::min(hard[1], by);
        hard[2] = std::max(hard[2], bx), hard[3] = std::max(hard[3], by);
      }
    }
  while (hard[0] <= hard[2] && hard[1] <= hard[3]) {
    int bad[4] = {0, 0, 0, 0};  // left column, top row, right column, bottom row
    for (int by = hard[1]; by <= hard[3]; ++by) {
      bad[0] += !solid(hard[0], by);
      bad[2] += !solid(hard[2], by);
    }
    for (int bx = hard[0]; bx <= hard[2]; ++bx) {
      bad[1] += !solid(bx, hard[1]);
      bad[3] += !solid(bx, hard[3]);
    }
    const int worst = static_cast<int>(std::max_element(bad, bad + 4) - bad);
    if (bad[worst] == 0) break;
    if (worst < 2)
      ++hard[worst];
    else
      --hard[worst];
  }
  FrameCover f = {{srcX, srcY, srcW, srcH}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  if (shown[0] <= shown[2]) {
    f.shown[0] = std::max(srcX, shown[0] * b) - srcX;
    f.shown[1] = std::max(srcY, shown[1] * b) - srcY;
    f.shown[2] = std::min(srcX + srcW, (shown[2] + 1) * b) - srcX;
    f.shown[3] = std::min(srcY + srcH, (shown[3] + 1) * b) - srcY;
  }
  if (hard[0] <= hard[2] && hard[1] <= hard[3]) {
    f.solid[0] = hard[0] * b - srcX;
    f.solid[1] = hard[1] * b - srcY;
    f.solid[2] = (hard[2] + 1) * b - srcX;
    f.solid[3] = (hard[3] + 1) * b - srcY;
  }
  frameCovers.push_back(f);
  return frameCovers.back();
}

gxtkSurface* vx_graphics_SurfaceFrom(gxtkDecodedImage& image, const String& file) {
  gxtkSurface* surface = new gxtkSurface();
  surface->pixels = image.pixels;
  image.pixels = nullptr;
  surface->width = image.width;
  surface->height = image.height;
  surface->channels = image.channels;
  surface->glFormat = FormatOf(image.channels);
  surface->opaque = image.opaque;
  surface->coverage = std::move(image.coverage);
  surface->coverColumns = image.coverColumns;
  surface->frameCovers.clear();
  surface->path = file;
  surface->Bind();
  return surface;
}

bool gxtkGraphics::LoadSurface__UNSAFE__(gxtkSurface* surface, const String& path) {
  if (!surface) return false;
  gxtkSurface decoded;
  if (!decoded.Decode(path)) return false;
  surface->Discard();  // a reloaded surface must not keep the old picture's texture
  surface->pixels = decoded.pixels;
  decoded.pixels = nullptr;
  surface->width = decoded.width;
  surface->height = decoded.height;
  surface->channels = decoded.channels;
  surface->glFormat = decoded.glFormat;
  surface->opaque = decoded.opaque;
  surface->coverage = std::move(decoded.coverage);
  surface->coverColumns = decoded.coverColumns;
  surface->frameCovers.clear();
  surface->path = path;
  return true;
}
