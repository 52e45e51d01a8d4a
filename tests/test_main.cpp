// The test programs' entry: GoogleTest's, plus a stack trace on stderr when
// a test dies of a crash signal, so a crash seen once in a long parallel run
// says where it was. The sanitizer build keeps its own, fuller reports.
#include <gtest/gtest.h>

#include <csignal>

#if defined(_WIN32)
#include <windows.h>
#endif

// Linux only: the sanitizer build keeps its own reports, and Windows has
// no backtrace().
#if !defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
#define KITEMOTH_CRASH_STACKS 1
#include <execinfo.h>
#include <unistd.h>
#endif

namespace {

#if defined(KITEMOTH_CRASH_STACKS)
void PrintStackAndDie(int sig) {
  static const char kHeader[] = "\n*** crash signal; stack:\n";
  if (write(STDERR_FILENO, kHeader, sizeof kHeader - 1) < 0) {
  }
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(KITEMOTH_CRASH_STACKS)
  // Loaded before any crash can happen: backtrace() may allocate on its
  // first call, which a signal handler must not do.
  void* warm[1];
  backtrace(warm, 1);
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(sig, PrintStackAndDie);
#endif
#if defined(_WIN32)
  // Wine's xinput1_4.dll keeps a thread of its own running after its last
  // FreeLibrary (glfwTerminate in a test's teardown), which then faults in
  // the unmapped code; held here, it stays mapped until the process ends.
  LoadLibraryW(L"xinput1_4.dll");
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
