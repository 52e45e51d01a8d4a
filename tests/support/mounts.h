// Real filesystem faults for a test, made with mounts in a mount namespace
// of the test process's own, so the machine never sees them: a small tmpfs
// that can be filled to its last block, or a folder bound over itself
// read-only. Needs root and mount namespaces (CI has both); refused() says
// why a mount failed, and notAllowed() whether that is because this machine
// allows no namespace here. Children started afterwards share the mounts.
// The calling process's working folder must be entered again (chdir) to see
// a mount made over it.
#pragma once

#include <string>

class TestMount {
 public:
  // A tmpfs of `bytes` over the folder.
  static constexpr long kSmall = 256 * 1024;
  enum Kind { kTmpfs, kReadOnly };
  TestMount(const std::string& dir, Kind kind, long bytes = kSmall);
  // Lazily, since a child left running by a failed test may still have its
  // working folder inside.
  ~TestMount();
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;
  const std::string& refused() const { return refused_; }
  // Not root, or root in a container that may not make namespaces.
  bool notAllowed() const { return notAllowed_; }

  // tmpfs: writes a filler file until no block is left, and removes it.
  bool Fill();
  void Free();
  // Read-only bind: writable again, or read-only again.
  bool SetWritable(bool writable);

 private:
  std::string Filler() const { return dir_ + "/filler"; }
  std::string dir_, refused_;
  bool mounted_ = false, notAllowed_ = false;
};
