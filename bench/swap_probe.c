/* Preloaded into the real game by bench/frames.py (LD_PRELOAD): every
 * glfwSwapBuffers is counted, and the main thread's CPU time since the
 * previous swap (one loop pass: its updates, render and swap) is written
 * into a file that the driver maps and reads while the game runs. Nothing
 * of the game is changed; without KITEMOTH_SWAP_PROBE the swap passes
 * straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

/* The file's layout, read by frames.py: a swap count, then the CPU time in
 * nanoseconds of each pass, kept for the last kRing passes. */
enum { kRing = 1 << 16 };
struct Probe {
  volatile uint64_t swaps;
  volatile uint64_t passNs[kRing];
};

static struct Probe* probe;
static uint64_t lastNs;

static uint64_t ThreadNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

static void Open(void) {
  const char* path = getenv("KITEMOTH_SWAP_PROBE");
  if (!path) return;
  int fd = open(path, O_RDWR | O_CREAT, 0644);
  if (fd < 0) return;
  if (ftruncate(fd, sizeof(struct Probe)) == 0) {
    void* p = mmap(NULL, sizeof(struct Probe), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) probe = p;
  }
  close(fd);
}

void glfwSwapBuffers(void* window) {
  static void (*real)(void*);
  static int opened;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
  if (!opened) {
    opened = 1;
    Open();
  }
  if (probe) {
    const uint64_t now = ThreadNs();
    probe->passNs[probe->swaps % kRing] = now - lastNs;
    lastNs = now;
    __atomic_store_n(&probe->swaps, probe->swaps + 1, __ATOMIC_RELEASE);
  }
  real(window);
}
