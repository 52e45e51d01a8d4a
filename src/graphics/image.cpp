// c_Image: a surface cut into frames with a handle, and the image loaders.
// A frame grid that cannot fit its surface is a fatal run-time error; a
// file that cannot be loaded just gives no image.
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "graphics/graphics.h"
#include "host/errors.h"
#include "host/game.h"

namespace {
c_Frame FrameAt(int x, int y) {
  c_Frame f;
  f.m_new(x, y);
  return f;
}
}  // namespace

c_Image::~c_Image() {
  ++vx_graphics_changes;
  if (!m_sourceImage && m_surface && --m_surface->refs <= 0) delete m_surface;
}

// A frame count below one would divide the width by zero; it is read as one
// frame, the whole surface.
c_Image* c_Image::p_Init(gxtkSurface* surface, int frameCount, int flags) {
  if (m_surface) vxError("Image already initialized");
  if (!surface) return this;
  if (frameCount < 1) frameCount = 1;
  m_surface = surface;
  m_width = surface->Width() / frameCount;
  m_height = surface->Height();
  m_frames.clear();
  for (int i = 0; i < frameCount; ++i) m_frames.push_back(FrameAt(i * m_width, 0));
  p_ApplyFlags(flags);
  return this;
}

c_Image* c_Image::p_Init2(gxtkSurface* surface, int x, int y, int frameWidth, int frameHeight, int frameCount,
                          int flags, c_Image* sourceImage, int srcX, int srcY, int srcW, int srcH) {
  if (m_surface) vxError("Image already initialized");
  if (!surface) return this;
  m_surface = surface;
  m_sourceImage = sourceImage;
  m_width = frameWidth;
  m_height = frameHeight;
  m_frames.clear();
  // 64-bit, so that absurd sizes fail the fit test instead of wrapping.
  long long fx = x, fy = y;
  for (int i = 0; i < frameCount; ++i) {
    if (fx + frameWidth > srcW) {
      // Wider than the whole source: no row can hold it.
      if (frameWidth > srcW) vxError("Image frame outside surface");
      fx = 0;
      fy += frameHeight;
    }
    if (fy + frameHeight > srcH || frameWidth < 0 || frameHeight < 0) vxError("Image frame outside surface");
    m_frames.push_back(FrameAt(static_cast<int>(srcX + fx), static_cast<int>(srcY + fy)));
    fx += frameWidth;
  }
  p_ApplyFlags(flags);
  return this;
}

void c_Image::p_ApplyFlags(int flags) {
  ++vx_graphics_changes;
  // The whole-surface bit is the image's own finding, never the caller's.
  m_flags = flags & ~m_FlagWhole;
  if (m_flags & m_FlagPadX) {
    for (c_Frame& f : m_frames) f.m_x += 1;
    m_width -= 2;
  }
  if (m_flags & m_FlagPadY) {
    for (c_Frame& f : m_frames) f.m_y += 1;
    m_height -= 2;
  }
  if (m_flags & m_FlagCentre) {
    m_flags &= ~m_FlagCentre;
    m_handleX = m_width * 0.5f;
    m_handleY = m_height * 0.5f;
  }
  if (m_frames.size() == 1 && m_frames[0].m_x == 0 && m_frames[0].m_y == 0 && m_width == m_surface->Width() &&
      m_height == m_surface->Height())
    m_flags |= m_FlagWhole;
}

void c_Image::p_SetHandle(float x, float y) {
  ++vx_graphics_changes;
  m_handleX = x;
  m_handleY = y;
  m_flags &= ~m_FlagCentre;
}

// ---------------------------------------------------------------------------
// [SECTION] Loaders

namespace {

// The decoding helper: one thread that decodes the files asked for, in
// order, while the game goes on. Only decoding happens there (the host's
// LoadImageData and the premultiplication); surfaces, textures and the
// slots are made on the game's thread when it loads the image, on the step
// it always loaded it.
class Prefetcher {
 public:
  ~Prefetcher() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      queue_.clear();
    }
    if (worker_.joinable()) worker_.join();
    for (auto& r : ready_) std::free(r.second.pixels);
  }

  void Ask(const std::u16string& file, const String& resolved) {
    std::lock_guard<std::mutex> hold(lock_);
    if (ready_.count(file) || file == working_) return;
    for (const auto& q : queue_)
      if (q.first == file) return;
    queue_.emplace_back(file, resolved.Units());
    if (!running_) {
      if (worker_.joinable()) worker_.join();
      running_ = true;
      worker_ = std::thread([this] { Work(); });
    }
  }

  // The decode of a file asked for: waited for while it is under way.
  // False when it was never asked for (or is still queued: the caller
  // decodes it itself rather than wait for the files before it).
  bool Take(const std::u16string& file, bool* decoded, gxtkDecodedImage* out) {
    std::unique_lock<std::mutex> hold(lock_);
    for (auto q = queue_.begin(); q != queue_.end(); ++q)
      if (q->first == file) {
        queue_.erase(q);
        return false;
      }
    done_.wait(hold, [&] { return working_ != file; });
    auto r = ready_.find(file);
    if (r == ready_.end()) return false;
    *decoded = r->second.pixels != nullptr;
    *out = r->second;
    ready_.erase(r);
    return true;
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!queue_.empty()) {
      working_ = queue_.front().first;
      const String resolved(queue_.front().second);
      queue_.pop_front();
      hold.unlock();
      gxtkDecodedImage image;
      vx_graphics_DecodeImage(resolved, &image);
      hold.lock();
      ready_[working_] = image;
      working_.clear();
      done_.notify_all();
    }
    running_ = false;
  }

  std::mutex lock_;
  std::condition_variable done_;
  std::deque<std::pair<std::u16string, std::u16string>> queue_;  // data path, host file name
  std::map<std::u16string, gxtkDecodedImage> ready_;  // decoded, waiting to be loaded; no pixels = failed
  std::u16string working_;                            // under way
  bool running_ = false;
  std::thread worker_;
};

Prefetcher& Helper() {
  static Prefetcher helper;
  return helper;
}

// A file already held by another image is shared, not decoded again.
gxtkSurface* LoadImageSurface(const String& path) {
  if (!vx_graphics_device) return nullptr;
  const String file = vx_data_FixDataPath(path);
  auto held = vx_graphics_surfaces.find(file.Units());
  if (held != vx_graphics_surfaces.end()) {
    ++held->second->refs;
    return held->second;
  }
  gxtkSurface* surface = nullptr;
  bool decoded = false;
  gxtkDecodedImage image;
  if (Helper().Take(file.Units(), &decoded, &image)) {
    if (decoded) surface = vx_graphics_SurfaceFrom(image, file);
  } else {
    surface = vx_graphics_device->LoadSurface(file);
  }
  if (surface) vx_graphics_surfaces[file.Units()] = surface;
  return surface;
}

}  // namespace

// The host resolves the file name here, on the game's thread: its path
// cache is filled once and only read by the helper.
void vx_graphics_PrefetchImage(const String& path) {
  if (!VxGame::_game) return;
  const String file = vx_data_FixDataPath(path);
  if (vx_graphics_surfaces.count(file.Units())) return;
  Helper().Ask(file.Units(), VxGame::_game->PathToFilePath(file));
}

// Until an image loads the file, the table alone holds the surface.
void vx_graphics_PreloadImage(const String& path) {
  if (!vx_graphics_device || vx_graphics_surfaces.count(vx_data_FixDataPath(path).Units())) return;
  if (gxtkSurface* surface = LoadImageSurface(path)) surface->refs = 0;
}

c_Image* vx_graphics_LoadImage(const String& path, int frameCount, int flags) {
  gxtkSurface* surface = LoadImageSurface(path);
  if (!surface) return nullptr;
  return (new c_Image())->m_new()->p_Init(surface, frameCount, flags);
}

c_Image* vx_graphics_LoadImage2(const String& path, int frameWidth, int frameHeight, int frameCount, int flags) {
  gxtkSurface* surface = LoadImageSurface(path);
  if (!surface) return nullptr;
  return (new c_Image())->m_new()->p_Init2(surface, 0, 0, frameWidth, frameHeight, frameCount, flags, nullptr, 0, 0,
                                           surface->Width(), surface->Height());
}

// A fallback font that failed to load is tried again at the next call.
void vx_graphics_SetFont(c_Image* font, int firstChar) {
  c_GraphicsContext* g = vx_graphics_context;
  if (font) {
    g->m_fontImage = font;
    g->m_fontFirstChar = firstChar;
    return;
  }
  if (!g->m_fallbackFont) g->m_fallbackFont = vx_graphics_LoadImage("tova_font.png", 96, 2);
  g->m_fontImage = g->m_fallbackFont;
  g->m_fontFirstChar = 32;
}
