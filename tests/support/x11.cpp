/*
 * Implements X11Session over one Xlib connection opened from $DISPLAY: it finds a window by title,
 * sends it window-manager requests, reads WM_STATE, _NET_WM_ICON and WM_CLASS, captures its pixels
 * and counts its frames from DAMAGE events. Requests about windows that may vanish run inside
 * DropErrors, so their protocol errors are discarded. Frames counts only after WatchFrames has
 * created the damage object.
 */
#include "support/x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>

namespace {
Display* D(void* p) { return static_cast<Display*>(p); }

// Depth-first: a window matches when its WM_NAME equals title and it is viewable; otherwise its
// children are searched in the order XQueryTree lists them, and the first match goes to out.
bool Search(Display* d, Window w, const std::string& title, Window* out) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool match = title == name;
    XFree(name);
    XWindowAttributes a;
    if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
      *out = w;
      return true;
    }
  }
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  // A window destroyed during the search makes XQueryTree fail, which ends only this branch.
  if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return false;
  bool found = false;
  for (unsigned i = 0; i < n && !found; ++i) found = Search(d, kids[i], title, out);
  if (kids) XFree(kids);
  return found;
}
}  // namespace

X11Session::X11Session() { display_ = XOpenDisplay(nullptr); }

X11Session::~X11Session() {
  if (display_) XCloseDisplay(D(display_));
}

namespace {
// A request about a window that has gone makes a protocol error, which
// would end the test process; within this scope such errors are dropped
// and the call reports what it got.
class DropErrors {
 public:
  // The sync sends errors from earlier requests to the old handler before the dropping one is
  // installed; the destructor's sync delivers this scope's errors to the dropping handler before
  // the old one returns.
  explicit DropErrors(Display* d) : d_(d) {
    XSync(d_, False);
    previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~DropErrors() {
    XSync(d_, False);
    XSetErrorHandler(previous_);
  }

 private:
  Display* d_;
  XErrorHandler previous_;
};
}  // namespace

bool X11Session::WatchFrames(const X11Window& window) {
  Display* d = D(display_);
  if (!d) return false;
  int error = 0;
  if (damageEvent_ < 0 && !XDamageQueryExtension(d, &damageEvent_, &error)) return false;
  DropErrors drop(d);
  if (damage_) XDamageDestroy(d, damage_);  // fails harmlessly if its window has gone
  // Raw rectangles need no acknowledgement, so no frame is folded into
  // another however late the test reads them.
  damage_ = XDamageCreate(d, window.id, XDamageReportRawRectangles);
  frames_ = 0;
  lastFrameTime_ = 0;
  return true;
}

long X11Session::Frames() {
  Display* d = D(display_);
  if (!d || !damage_) return frames_;
  // The round trip makes the server send every damage event produced so far, so the XPending loop
  // sees them all.
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != damageEvent_ + XDamageNotify) continue;
    // One request may damage several rectangles ("more" follows all but
    // the last); a frame split over requests lands within a millisecond.
    const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
    // E.g. a swap reported as three rectangles arrives as two events with more set and one
    // without; only the last counts, and a further request with the same timestamp is folded into
    // that frame.
    if (n.damage != damage_ || n.more || n.timestamp == lastFrameTime_) continue;
    lastFrameTime_ = n.timestamp;
    ++frames_;
  }
  return frames_;
}

bool X11Session::FindWindow(const std::string& title, X11Window* found, double seconds) {
  if (!display_) return false;
  // Polls every 50 ms for seconds * 20 + 1 tries: the default 10 gives 201 tries, and 0 gives a
  // single try.
  for (int tries = static_cast<int>(seconds * 20); tries >= 0; --tries) {
    Window w = 0;
    // A window may go while it is searched (the game's old window after
    // F11); it is then simply not found on this try.
    DropErrors drop(D(display_));
    XWindowAttributes a;
    if (Search(D(display_), DefaultRootWindow(D(display_)), title, &w) && XGetWindowAttributes(D(display_), w, &a)) {
      Window child;
      int x = 0, y = 0;
      // Coordinates relative to the root, since XGetWindowAttributes gives them relative to the
      // parent, which under a window manager is its frame.
      XTranslateCoordinates(D(display_), w, DefaultRootWindow(D(display_)), 0, 0, &x, &y, &child);
      found->id = w;
      found->x = x;
      found->y = y;
      found->width = a.width;
      found->height = a.height;
      found->title = title;
      return true;
    }
    usleep(50000);
  }
  return false;
}

// The ClientMessage a window manager sends, sent straight to the window with no event mask, so it
// goes to the client that created the window.
void X11Session::RequestClose(const X11Window& window) {
  Display* d = D(display_);
  if (!d) return;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = window.id;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window.id, False, NoEventMask, &e);
  XFlush(d);
}

void X11Session::Iconify(const X11Window& window) {
  XIconifyWindow(D(display_), window.id, DefaultScreen(D(display_)));
  XFlush(D(display_));
}

void X11Session::Restore(const X11Window& window) {
  XMapWindow(D(display_), window.id);
  XFlush(D(display_));
}

void X11Session::Focus(const X11Window& window) {
  XSetInputFocus(D(display_), window.id, RevertToPointerRoot, CurrentTime);
  XSync(D(display_), False);
}

X11Window X11Session::OpenWindow(int x, int y, int width, int height) {
  Display* d = D(display_);
  X11Window w;
  w.id = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, 0, WhitePixel(d, DefaultScreen(d)));
  XStoreName(d, w.id, "other");
  XMapWindow(d, w.id);
  XSync(d, False);
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  w.title = "other";
  return w;
}

int X11Session::WmState(const X11Window& window) {
  Display* d = D(display_);
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int state = 0;
  // Takes the first 32-bit item; a failed read, a missing property or another type leaves 0.
  if (XGetWindowProperty(d, window.id, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count >= 1)
    state = static_cast<int>(reinterpret_cast<long*>(data)[0]);
  if (data) XFree(data);
  return state;
}

std::vector<std::pair<int, int>> X11Session::IconSizes(const X11Window& window) {
  Display* d = D(display_);
  std::vector<std::pair<int, int>> sizes;
  const Atom icon = XInternAtom(d, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so up to 1 << 20 items are read.
  if (XGetWindowProperty(d, window.id, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    // Xlib hands 32-bit items over as longs: width, height, then the pixels.
    const long* v = reinterpret_cast<const long*>(data);
    // Each entry is width, height, then width * height pixels; e.g. a 16x16 then a 32x32 icon take
    // 258 and 1026 items, 1284 in all, giving (16,16) and (32,32). An entry claiming more items
    // than remain ends the walk.
    for (unsigned long i = 0; i + 2 <= count;) {
      const long w = v[i], h = v[i + 1];
      if (w <= 0 || h <= 0 || i + 2 + static_cast<unsigned long>(w * h) > count) break;
      sizes.emplace_back(static_cast<int>(w), static_cast<int>(h));
      i += 2 + static_cast<unsigned long>(w * h);
    }
  }
  if (data) XFree(data);
  return sizes;
}

std::string X11Session::WmClass(const X11Window& window) {
  XClassHint hint{};
  if (!XGetClassHint(D(display_), window.id, &hint)) return "";
  std::string out = std::string(hint.res_name ? hint.res_name : "") + "/" + (hint.res_class ? hint.res_class : "");
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return out;
}

bool X11Session::Capture(const X11Window& window, X11Image* image) {
  Display* d = D(display_);
  if (!d) return false;
  XImage* x = nullptr;
  {
    DropErrors drop(d);
    XWindowAttributes a;
    // Only a viewable window is read, since XGetImage of an unmapped one is an error.
    if (XGetWindowAttributes(d, window.id, &a) && a.map_state == IsViewable)
      x = XGetImage(d, window.id, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                    ZPixmap);
  }
  if (!x) return false;
  if (!x->red_mask || !x->green_mask || !x->blue_mask) {  // not a true-colour window
    XDestroyImage(x);
    return false;
  }
  image->width = x->width;
  image->height = x->height;
  image->rgb.assign(static_cast<size_t>(x->width) * x->height * 3, 0);
  for (int y = 0; y < x->height; ++y)
    for (int i = 0; i < x->width; ++i) {
      const unsigned long p = XGetPixel(x, i, y);
      unsigned char* q = &image->rgb[(static_cast<size_t>(y) * x->width + i) * 3];
      // Each channel is masked and shifted down by its mask's trailing zeros; e.g. with red_mask
      // 0xff0000 the pixel 0x336699 gives red 0x33.
      q[0] = static_cast<unsigned char>((p & x->red_mask) >> __builtin_ctzl(x->red_mask));
      q[1] = static_cast<unsigned char>((p & x->green_mask) >> __builtin_ctzl(x->green_mask));
      q[2] = static_cast<unsigned char>((p & x->blue_mask) >> __builtin_ctzl(x->blue_mask));
    }
  XDestroyImage(x);
  return true;
}

// Walks the loaded modules and, for each path ending in _dri.so, takes another reference:
// RTLD_NOLOAD loads nothing new and RTLD_NODELETE keeps the module mapped after its last dlclose.
// It acts only on drivers loaded at the time of the call.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        const std::string tail = "_dri.so";
        // The name must be longer than the suffix, which also skips the main program's empty name.
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
