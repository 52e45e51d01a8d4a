// fork/exec with three pipes, read until both output pipes close.
#include "support/child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
// Uses the monotonic clock in seconds, so the deadlines built from it do not move when the wall
// clock is changed.
double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
}  // namespace

std::string BuiltProgram(const std::string& name) { return std::string(KITEMOTH_BINARY_DIR) + "/" + name; }

namespace {
// A pid of 0 or below reads this process's own entry through /proc/self.
std::string Proc(int pid, const char* file) {
  return "/proc/" + (pid > 0 ? std::to_string(pid) : std::string("self")) + "/" + file;
}
}  // namespace

// Scans the status file for the "VmHWM:" line; atol skips the spaces and stops at the unit, so
// "VmHWM:   5120 kB" gives 5120. It returns -1 when the file cannot be opened or has no such line.
long PeakMemoryKiB(int pid) {
  std::ifstream status(Proc(pid, "status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// False when clear_refs cannot be opened or the write of "5" fails.
bool ResetPeakMemory(int pid) {
  std::ofstream clear(Proc(pid, "clear_refs"));
  return static_cast<bool>(clear << "5" << std::flush);
}

// The temporary is finished before it is destroyed, so its destructor finds finished_ set and
// kills nothing.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  return ChildProcess(argv, options).Finish();
}

// An unfinished child is killed and then collected, so its pipes are closed and it is reaped
// before the object goes.
ChildProcess::~ChildProcess() {
  if (!finished_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    Finish();
  }
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // All six originals are closed; in particular, were in[1] kept open here, the child's own
    // standard input would never reach end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // A failed chdir exits with 127, as a failed exec does, so the parent sees an exit with status
    // 127 either way.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(127);
    for (const std::string& name : options.unset) unsetenv(name.c_str());
    for (const std::string& pair : options.set) putenv(strdup(pair.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does no PATH search, so argv[0] must be a path, such as one from BuiltProgram.
    execv(args[0], args.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Ignored for the whole test process, so writing input to a child that has already closed its
  // standard input gives an error rather than ending the tests.
  signal(SIGPIPE, SIG_IGN);
  if (!options.input.empty()) {
    // The input is written in full before any output is read, and the result is not checked.
    ssize_t ignored = write(in[1], options.input.data(), options.input.size());
    (void)ignored;
  }
  // Closing the write end is what gives the child end of file on its standard input.
  close(in[1]);
  pid_ = pid;
  out_ = out[0];
  err_ = err[0];
  // The timeout is counted from here, not from Finish.
  deadline_ = Now() + options.timeout;
}

bool ChildProcess::Running() const {
  if (finished_ || pid_ <= 0) return false;
  siginfo_t info;
  info.si_pid = 0;
  // WNOWAIT leaves it a zombie, for Finish to collect.
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// This can only bring the deadline closer: with 30 seconds left and seconds = 2, the child is
// killed 2 seconds from now.
ChildResult ChildProcess::Finish(double seconds) {
  const double soon = Now() + seconds;
  if (soon < deadline_) deadline_ = soon;
  return Finish();
}

// Both pipes are read until end of file before waiting, so a child that prints a lot cannot block
// on a full pipe.
ChildResult ChildProcess::Finish() {
  if (finished_) return result_;  // collected already; its pipes are closed
  finished_ = true;
  const pid_t pid = pid_;
  const int out[1] = {out_}, err[1] = {err_};
  const double deadline = deadline_;
  ChildResult result;
  bool open[2] = {true, true};
  bool killed = false;
  while (open[0] || open[1]) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    // Once the deadline has passed, the child is killed and reading stops, even if a pipe is still
    // open.
    int wait_ms = static_cast<int>((deadline - Now()) * 1000);
    if (wait_ms <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    // Each poll waits at most 200 ms, so the deadline is checked at least that often; a failed
    // poll, such as one broken by a signal, is simply tried again.
    if (poll(fds, 2, wait_ms < 200 ? wait_ms : 200) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts as readable, so a closed pipe with nothing left is still read, returns 0
      // and is marked done.
      if (!open[i] || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        open[i] = false;
      } else {
        (i == 0 ? result.out : result.err).append(buf, n);
      }
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A timeout kill is never reported as an exit; it shows up as signal 9.
  if (!killed && WIFEXITED(status)) {
    result.exited = true;
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  // Kept so that later calls to Finish return the same result.
  result_ = result;
  return result;
}
