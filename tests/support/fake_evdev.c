/* Preloaded into the game by the end-to-end tests: shows GLFW's Linux
 * joystick code a folder of virtual event devices in place of /dev/input,
 * since the test machines have no joystick and no /dev/uinput.
 *
 * FAKE_EVDEV_DIR names the folder. Each device there is a FIFO named
 * eventN, which the test holds open for writing and feeds whole
 * struct input_event records, and a text file eventN.device beside it
 * describing what the kernel would answer about it:
 *
 *   name Microsoft X-Box 360 pad
 *   id 3 045e 028e 0114          bus, vendor, product, version (hex)
 *   key 304 305 307 ...          key and button codes it has
 *   abs 0 -32768 32767 0         an axis: code, minimum, maximum and
 *                                where it rests (0 if left out)
 *
 * Only the calls GLFW makes are taken over, and only for that folder:
 * opendir and inotify_add_watch of /dev/input, open of a path in it, and
 * ioctl, read and close of what was opened there. Everything else goes
 * straight to the C library. Without FAKE_EVDEV_DIR nothing is changed. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#define INPUT_DIR "/dev/input"
#define MAX_DEVICES 16
#define MAX_FD 1024

struct device {
  int used;
  char name[128];
  struct input_id id;
  unsigned char evBits[(EV_CNT + 7) / 8];
  unsigned char keyBits[(KEY_CNT + 7) / 8];
  unsigned char absBits[(ABS_CNT + 7) / 8];
  /* The axes' ranges, and their values as the events read so far left
   * them: GLFW asks for them again after every report. */
  struct input_absinfo abs[ABS_CNT];
};

static struct device devices[MAX_DEVICES];
static struct device* byFd[MAX_FD];

static void setBit(unsigned char* bits, int bit) { bits[bit / 8] |= (unsigned char)(1u << (bit % 8)); }
static int hasBit(const unsigned char* bits, int bit) { return (bits[bit / 8] >> (bit % 8)) & 1; }

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

static const char* folder(void) {
  const char* dir = getenv("FAKE_EVDEV_DIR");
  return dir && *dir ? dir : NULL;
}

/* "/dev/input/x" becomes "<folder>/x"; false for any other path. */
static int redirect(const char* path, char* out, size_t size) {
  const char* dir = folder();
  const size_t n = strlen(INPUT_DIR);
  if (!dir || !path || strncmp(path, INPUT_DIR, n) != 0) return 0;
  if (path[n] != '\0' && path[n] != '/') return 0;
  return snprintf(out, size, "%s%s", dir, path + n) < (int)size;
}

/* The description beside an opened device; NULL if it has none or it
 * cannot be read, which leaves the file an ordinary one. */
static struct device* describe(const char* path) {
  char descPath[4096];
  if (snprintf(descPath, sizeof descPath, "%s.device", path) >= (int)sizeof descPath) return NULL;
  FILE* in = fopen(descPath, "r");
  if (!in) return NULL;
  struct device* d = NULL;
  for (int i = 0; i < MAX_DEVICES && !d; ++i)
    if (!devices[i].used) d = &devices[i];
  if (!d) {
    fclose(in);
    return NULL;
  }
  memset(d, 0, sizeof *d);
  setBit(d->evBits, EV_SYN);
  char line[4096];
  while (fgets(line, sizeof line, in)) {
    line[strcspn(line, "\n")] = '\0';
    if (strncmp(line, "name ", 5) == 0) {
      snprintf(d->name, sizeof d->name, "%.127s", line + 5);
    } else if (strncmp(line, "id ", 3) == 0) {
      unsigned bus = 0, vendor = 0, product = 0, version = 0;
      sscanf(line + 3, "%x %x %x %x", &bus, &vendor, &product, &version);
      d->id.bustype = (unsigned short)bus;
      d->id.vendor = (unsigned short)vendor;
      d->id.product = (unsigned short)product;
      d->id.version = (unsigned short)version;
    } else if (strncmp(line, "key ", 4) == 0) {
      char* p = line + 4;
      char* end;
      for (long code = strtol(p, &end, 10); end != p; code = strtol(p, &end, 10)) {
        if (code >= 0 && code < KEY_CNT) {
          setBit(d->keyBits, (int)code);
          setBit(d->evBits, EV_KEY);
        }
        p = end;
      }
    } else if (strncmp(line, "abs ", 4) == 0) {
      int code = -1, minimum = 0, maximum = 0, rest = 0;
      if (sscanf(line + 4, "%d %d %d %d", &code, &minimum, &maximum, &rest) >= 3 && code >= 0 && code < ABS_CNT) {
        setBit(d->absBits, code);
        setBit(d->evBits, EV_ABS);
        d->abs[code].minimum = minimum;
        d->abs[code].maximum = maximum;
        d->abs[code].value = rest;
      }
    }
  }
  fclose(in);
  d->used = 1;
  return d;
}

DIR* opendir(const char* name) {
  static DIR* (*real)(const char*);
  if (!real) real = (DIR * (*)(const char*)) next("opendir");
  char path[4096];
  return real(redirect(name, path, sizeof path) ? path : name);
}

int inotify_add_watch(int fd, const char* name, uint32_t mask) {
  static int (*real)(int, const char*, uint32_t);
  if (!real) real = (int (*)(int, const char*, uint32_t))next("inotify_add_watch");
  char path[4096];
  return real(fd, redirect(name, path, sizeof path) ? path : name, mask);
}

int open(const char* name, int flags, ...) {
  static int (*real)(const char*, int, ...);
  if (!real) real = (int (*)(const char*, int, ...))next("open");
  mode_t mode = 0;
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  char path[4096];
  if (!redirect(name, path, sizeof path)) return real(name, flags, mode);
  const int fd = real(path, flags, mode);
  if (fd < 0) return fd;
  struct device* d = describe(path);
  if (d && fd < MAX_FD) {
    byFd[fd] = d;
  } else if (d) {
    d->used = 0;
  }
  return fd;
}

int close(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))next("close");
  if (fd >= 0 && fd < MAX_FD && byFd[fd]) {
    byFd[fd]->used = 0;
    byFd[fd] = NULL;
  }
  return real(fd);
}

/* The test keeps its end open, so an empty FIFO gives EAGAIN as an idle
 * device does. Should the test be gone (end of file), the device still
 * reads as idle: GLFW would otherwise loop on a read of nothing. */
ssize_t read(int fd, void* buffer, size_t size) {
  static ssize_t (*real)(int, void*, size_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t))next("read");
  const ssize_t n = real(fd, buffer, size);
  struct device* d = fd >= 0 && fd < MAX_FD ? byFd[fd] : NULL;
  if (!d) return n;
  if (n == 0) {
    errno = EAGAIN;
    return -1;
  }
  /* Records are written whole and read whole (a FIFO keeps writes of up
   * to PIPE_BUF bytes together). */
  for (ssize_t at = 0; at + (ssize_t)sizeof(struct input_event) <= n; at += sizeof(struct input_event)) {
    struct input_event e;
    memcpy(&e, (const char*)buffer + at, sizeof e);
    if (e.type == EV_ABS && e.code < ABS_CNT) d->abs[e.code].value = e.value;
  }
  return n;
}

static int copyOut(void* to, const void* from, size_t have, size_t room) {
  const size_t n = have < room ? have : room;
  memcpy(to, from, n);
  return (int)n;
}

int ioctl(int fd, unsigned long request, ...) {
  static int (*real)(int, unsigned long, ...);
  if (!real) real = (int (*)(int, unsigned long, ...))next("ioctl");
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  struct device* d = fd >= 0 && fd < MAX_FD ? byFd[fd] : NULL;
  if (!d) return real(fd, request, arg);

  const unsigned nr = _IOC_NR(request);
  const size_t size = _IOC_SIZE(request);
  if (_IOC_TYPE(request) == 'E' && _IOC_DIR(request) == _IOC_READ) {
    if (request == EVIOCGID) {
      memcpy(arg, &d->id, sizeof d->id);
      return 0;
    }
    if (nr == _IOC_NR(EVIOCGNAME(0))) return copyOut(arg, d->name, strlen(d->name) + 1, size);
    if (nr == _IOC_NR(EVIOCGBIT(0, 0))) return copyOut(arg, d->evBits, sizeof d->evBits, size);
    if (nr == _IOC_NR(EVIOCGBIT(EV_KEY, 0))) return copyOut(arg, d->keyBits, sizeof d->keyBits, size);
    if (nr == _IOC_NR(EVIOCGBIT(EV_ABS, 0))) return copyOut(arg, d->absBits, sizeof d->absBits, size);
    if (nr >= _IOC_NR(EVIOCGBIT(0, 0)) && nr < _IOC_NR(EVIOCGBIT(EV_CNT, 0))) {
      memset(arg, 0, size);  // a kind of event the device has none of
      return (int)size;
    }
    if (nr >= _IOC_NR(EVIOCGABS(0)) && nr < _IOC_NR(EVIOCGABS(ABS_CNT)) && size == sizeof(struct input_absinfo)) {
      const unsigned code = nr - _IOC_NR(EVIOCGABS(0));
      if (!hasBit(d->absBits, (int)code)) {
        errno = EINVAL;
        return -1;
      }
      memcpy(arg, &d->abs[code], sizeof d->abs[code]);
      return 0;
    }
  }
  errno = EINVAL;
  return -1;
}
