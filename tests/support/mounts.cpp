/*
 * Creates a test-only mount inside a new mount namespace. It first makes every existing mount
 * private, then mounts either a size-limited tmpfs or a bind of the folder over itself, which it
 * remounts read-only. Any failing step stops the constructor and stores the errno text in
 * refused_. mounted_ tells the destructor whether to detach.
 */
#include "support/mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
std::string Why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }
}  // namespace

TestMount::TestMount(const std::string& dir, Kind kind, long bytes) : dir_(dir) {
  if (unshare(CLONE_NEWNS) != 0) {
    notAllowed_ = errno == EPERM;
    refused_ = Why("unshare(CLONE_NEWNS)");
    return;
  }
  // Without MS_PRIVATE, the mounts made below could propagate to the shared mounts outside this
  // namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    refused_ = Why("making the mounts private");
    return;
  }
  if (kind == kTmpfs) {
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      refused_ = Why("mount -t tmpfs");
      return;
    }
    mounted_ = true;
    return;
  }
  // A bind mount ignores MS_RDONLY on creation, so read-only is applied by a second, remounting
  // call.
  if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    refused_ = Why("mount --bind");
    return;
  }
  // Set before the remount, so a failed remount is still detached in the destructor.
  mounted_ = true;
  if (!SetWritable(false)) refused_ = Why("remounting read-only");
}

TestMount::~TestMount() {
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
}

bool TestMount::Fill() {
  const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'x');
  ssize_t n = 0;
  while ((n = write(fd, block.data(), block.size())) > 0) {
  }
  // Full only when writing stopped with ENOSPC; any other error, or a zero-byte write, gives
  // false.
  const bool full = n < 0 && errno == ENOSPC;
  close(fd);
  return full;
}

void TestMount::Free() { unlink(Filler().c_str()); }

bool TestMount::SetWritable(bool writable) {
  return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | (writable ? 0 : MS_RDONLY), nullptr) == 0;
}
