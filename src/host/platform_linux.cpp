// Linux realisation of the host's operating-system services: /proc for the
// executable path, a monotonic nanosleep, xdg-open for URLs, POSIX files
// (replaced through a temporary and rename(2) under a flock(2) on the
// folder, read only when fstat(2) says they are regular).
#include "host/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

// A Linux path is bytes, and it must reach open() exactly as the system
// gave it. Decoded, valid UTF-8 becomes its characters (those above U+FFFF
// as surrogate pairs) and every byte that is not part of valid UTF-8
// becomes a lone U+DC80-U+DCFF, which valid UTF-8 can never produce; the
// encoder turns that back into the byte, so any path survives the trip.
String PathFromBytes(const unsigned char* p, size_t n) {
  std::u16string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    const unsigned b = p[i];
    unsigned c = 0;
    size_t len = 0;
    if (b < 0x80) {
      c = b, len = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      c = b & 0x1F, len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      c = b & 0x0F, len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      c = b & 0x07, len = 4;
    }
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      ok = (p[i + k] & 0xC0) == 0x80;
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (ok && ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c < 0xE000)))
      ok = false;
    if (!ok) {
      out.push_back(static_cast<char16_t>(0xDC00 + b));
      i += 1;
      continue;
    }
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += len;
  }
  return String(std::move(out));
}

std::string FileName(const String& name) {
  std::string out;
  const std::u16string& u = name.Units();
  for (size_t i = 0; i < u.size(); ++i) {
    unsigned c = u[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC80 && c < 0xDD00) {
      out += static_cast<char>(c - 0xDC00);  // a byte that was not UTF-8
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

String vxHostExecutablePath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return String();
  return PathFromBytes(reinterpret_cast<unsigned char*>(buf), static_cast<size_t>(n));
}

void vxHostSleepMs(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

void vxHostOpenUrl(const std::string& url) {
  char opener[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {opener, arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
    // Reap it in the background; the game does not wait for the browser.
    signal(SIGCHLD, SIG_IGN);
  }
}

FILE* vxHostOpenFile(const String& name, const char* mode) {
  if (name.Empty()) return nullptr;
  return std::fopen(FileName(name).c_str(), mode);
}

FILE* vxHostOpenRegularFile(const String& name, long long maxBytes) {
  if (name.Empty()) return nullptr;
  const std::string path = FileName(name);
  // Looked at before it is opened, since opening a device can do things.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) return nullptr;
  // Non-blocking all the same: it may have become a FIFO since.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

// ---------------------------------------------------------------------------
// [SECTION] Replacing a file

namespace {

// As many as the kernel itself follows.
constexpr int kMaxLinks = 40;
// A save waits this long for another process's save in the same folder
// (a slow disk's fsync can take a while); past it, it fails rather than
// freezing the game behind a process that is stopped or stuck.
constexpr int kLockWaitMs = 3000;
constexpr char kTempInfix[] = ".tmp.";
constexpr size_t kTempRandomChars = 8;

// Closes the descriptor when it goes out of scope.
struct Fd {
  int fd;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links at the end of the path until something that is
// not a link, or nothing, is there. False (errno set) for a loop.
bool FollowLinks(std::string* path) {
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st;
    if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char to[PATH_MAX];
    const ssize_t n = readlink(path->c_str(), to, sizeof to);
    if (n < 0) return false;
    if (n == static_cast<ssize_t>(sizeof to)) {
      errno = ENAMETOOLONG;
      return false;
    }
    *path = to[0] == '/' ? std::string(to, n) : FolderOf(*path) + "/" + std::string(to, n);
  }
  errno = ELOOP;
  return false;
}

double MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Takes the folder's advisory lock, polling since flock has no timeout.
// 0, or the errno that stopped it (EWOULDBLOCK: held by another process
// all along). A filesystem without such locks is not waited for at all.
int LockFolder(int dir, int waitMs) {
  const double end = MonotonicMs() + waitMs;
  for (;;) {
    if (flock(dir, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) return errno;
    if (MonotonicMs() >= end) return EWOULDBLOCK;
    vxHostSleepMs(1);
  }
}

std::string RandomChars() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTempRandomChars];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // No entropy yet: the clock and the process id still make clashes rare,
    // and O_EXCL makes them harmless.
    static unsigned counter = 0;
    unsigned long long x = static_cast<unsigned long long>(MonotonicMs() * 1000) ^ (getpid() * 2654435761ull);
    x ^= ++counter;
    for (unsigned char& r : random) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      r = static_cast<unsigned char>(x >> 56);
    }
  }
  std::string out;
  for (unsigned char r : random) out += kChars[r % (sizeof kChars - 1)];
  return out;
}

bool IsTemporaryOf(const std::string& entry, const std::string& base) {
  if (entry == base + ".tmp") return true;  // the fixed name earlier versions used
  const std::string prefix = base + kTempInfix;
  if (entry.size() != prefix.size() + kTempRandomChars || entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int Failed(int result, const char* why, std::string* reason) {
  if (reason) *reason = why;
  return result;
}

}  // namespace

int vxHostReplaceFile(const String& name, const std::string& bytes, std::string* reason) {
  std::string path = FileName(name);
  if (path.empty()) return Failed(VX_REPLACE_CANNOT_CREATE, std::strerror(ENOENT), reason);
  if (!FollowLinks(&path)) return Failed(VX_REPLACE_CANNOT_CREATE, std::strerror(errno), reason);
  const std::string base = BaseNameOf(path);
  // Everything below goes through the folder's descriptor, so a folder
  // renamed meanwhile cannot split the temporary from its target.
  const Fd dir(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return Failed(VX_REPLACE_CANNOT_CREATE, std::strerror(errno), reason);
  // Held until the descriptor closes, after the rename.
  if (const int error = LockFolder(dir.fd, kLockWaitMs)) {
    const char* why = error == EWOULDBLOCK ? "Another save in the same folder did not finish in time" : nullptr;
    return Failed(VX_REPLACE_CANNOT_CREATE, why ? why : std::strerror(error), reason);
  }

  struct stat old;
  const bool exists = fstatat(dir.fd, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return Failed(VX_REPLACE_CANNOT_CREATE, std::strerror(errno), reason);
  // A FIFO, a device or a folder is no state file of ours to replace.
  if (exists && !S_ISREG(old.st_mode)) return Failed(VX_REPLACE_CANNOT_CREATE, "Not a regular file", reason);

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = base + kTempInfix + RandomChars();
    fd = openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Failed(VX_REPLACE_CANNOT_CREATE, std::strerror(errno), reason);

  // The old file's owner and mode, as far as the system allows: only root
  // may give a file away, and some filesystems (FAT) keep no modes.
  if (exists) {
    int ignored = fchown(fd, old.st_uid, old.st_gid);
    ignored = fchmod(fd, old.st_mode & 0777);
    (void)ignored;
  }
  int error = 0;
  for (size_t done = 0; !error && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : ENOSPC;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && renameat(dir.fd, temp.c_str(), dir.fd, base.c_str()) != 0) error = errno;
  if (error) {
    unlinkat(dir.fd, temp.c_str(), 0);
    return Failed(VX_REPLACE_FAILED, std::strerror(error), reason);
  }
  // Makes the rename itself durable; a failure here loses nothing already
  // on disk, so it is not reported.
  fsync(dir.fd);
  return VX_REPLACE_DONE;
}

void vxHostRemoveStaleTemporaries(const String& name) {
  std::string path = FileName(name);
  if (path.empty() || !FollowLinks(&path)) return;
  const std::string base = BaseNameOf(path);
  DIR* folder = opendir(FolderOf(path).c_str());
  if (!folder) return;
  // A save in progress holds the lock, and its temporary is not stale. A
  // filesystem without locks cannot tell, so nothing is removed there.
  if (flock(dirfd(folder), LOCK_EX | LOCK_NB) == 0) {
    while (const dirent* entry = readdir(folder)) {
      struct stat st;
      if (IsTemporaryOf(entry->d_name, base) && fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(st.st_mode))
        unlinkat(dirfd(folder), entry->d_name, 0);
    }
  }
  closedir(folder);
}

void vxHostLocalTime(int out[6]) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  out[0] = local.tm_year + 1900;
  out[1] = local.tm_mon + 1;
  out[2] = local.tm_mday;
  out[3] = local.tm_hour;
  out[4] = local.tm_min;
  out[5] = local.tm_sec;
}

void vxHostExit(int status) {
  std::fflush(nullptr);
  _exit(status);
}

void vxHostInstallSignal(int sig, void (*handler)(int)) { std::signal(sig, handler); }

// glibc trims the heap's top as soon as 128 KiB of it are free, and maps
// every block from 128 KiB up on its own, so Mesa's 1 MiB vertex upload
// buffers, made and dropped every frame, were faulted in page by page each
// time. Fixed thresholds keep such blocks in the heap and up to 4 MiB of
// it freed; blocks from 1.5 MiB up (decoded sheets, textures' storage) are
// still mapped on their own and handed back when freed. Fixing them also
// stops glibc from raising the mmap threshold as it goes. One heap for
// every thread: a thread of its own arena (the decoding helper's) kept up
// to that much again, and the sheets it decoded were freed into it.
void vxHostKeepFreedHeap() {
  mallopt(M_MMAP_THRESHOLD, 1536 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
  mallopt(M_ARENA_MAX, 1);
}
