// The Windows side of child.h: CreateProcessW with three pipes, the output
// pipes drained by a thread each so neither can fill and stall the child.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <thread>

#include "support/child.h"

// The output text is written by the reader threads and read only after they are joined in Finish.
struct ChildProcess::Windows {
  HANDLE process = nullptr;
  HANDLE out = nullptr, err = nullptr;
  std::thread outReader, errReader;
  std::string outText, errText;
};

namespace {

// The tests' text is UTF-8.
std::wstring Wide(const std::string& s) {
  // Each UTF-8 byte yields at most one UTF-16 unit, so s.size() is enough room; a conversion
  // failure gives an empty string.
  if (s.empty()) return std::wstring();
  std::wstring out(s.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(),
                                    static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// One argument quoted the way the C runtime splits a command line.
std::wstring Quote(const std::wstring& arg) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// This process's environment with the options' changes, as the
// double-NUL-terminated block CreateProcessW takes.
std::wstring Environment(const ChildOptions& options) {
  // The map merges entries by name, so the unset and set options below override what this process
  // has.
  std::map<std::wstring, std::wstring> vars;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* p = block; *p; p += std::wcslen(p) + 1) {
      const std::wstring entry = p;
      const size_t eq = entry.find(L'=', 1);  // "=C:=C:\..." entries start with '='
      if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    FreeEnvironmentStringsW(block);
  }
  for (const std::string& name : options.unset) vars.erase(Wide(name));
  for (const std::string& pair : options.set) {
    const size_t eq = pair.find('=');
    // A set entry without '=' is ignored.
    if (eq != std::string::npos) vars[Wide(pair.substr(0, eq))] = Wide(pair.substr(eq + 1));
  }
  std::wstring out;
  for (const auto& [name, value] : vars) out += name + L"=" + value + L'\0';
  // Each entry ends in a NUL, and one more NUL ends the block.
  return out + L'\0';
}

// Reads until ReadFile fails or returns 0 bytes, which happens once every write end of the pipe is
// closed.
void Drain(HANDLE pipe, std::string* into) {
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) into->append(buf, n);
}

double Now() { return static_cast<double>(GetTickCount64()) / 1000; }

}  // namespace

std::string BuiltProgram(const std::string& name) { return std::string(KITEMOTH_BINARY_DIR) + "/" + name + ".exe"; }

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  return ChildProcess(argv, options).Finish();
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
  // All handles are made inheritable here; the parent's own ends are then marked not inheritable.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0) || !CreatePipe(&outRead, &outWrite, &inherit, 0) ||
      !CreatePipe(&errRead, &errWrite, &inherit, 0))
    std::abort();
  // The child inherits its own ends only.
  for (HANDLE h : {inWrite, outRead, errRead}) SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);

  std::wstring command;
  // Each argument is quoted and joined with spaces; with no application name, the first token
  // names the program.
  for (const std::string& a : argv) command += (command.empty() ? L"" : L" ") + Quote(Wide(a));
  std::wstring env = Environment(options);
  const std::wstring cwd = Wide(options.cwd);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = inRead;
  si.hStdOutput = outWrite;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi{};
  // Handles are inherited (TRUE), and CREATE_UNICODE_ENVIRONMENT is needed because the block is
  // wide characters.
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                     cwd.empty() ? nullptr : cwd.c_str(), &si, &pi);
  const DWORD error = started ? 0 : GetLastError();
  // The parent's copies of the child's ends are closed, so the readers see end of file once the
  // child's copies go.
  CloseHandle(inRead);
  CloseHandle(outWrite);
  CloseHandle(errWrite);

  windows_ = new Windows;
  // On failure the error is the only output; pid_ stays -1, so Finish reports the child as not
  // having exited.
  if (!started) windows_->errText = "CreateProcessW failed: error " + std::to_string(error) + "\n";
  if (started) {
    CloseHandle(pi.hThread);
    windows_->process = pi.hProcess;
    pid_ = static_cast<int>(pi.dwProcessId);
    if (!options.input.empty()) {
      DWORD written = 0;
      WriteFile(inWrite, options.input.data(), static_cast<DWORD>(options.input.size()), &written, nullptr);
    }
  }
  // Closed after any input is written, so the child sees end of its input.
  CloseHandle(inWrite);
  windows_->out = outRead;
  windows_->err = errRead;
  // The readers start even when the child did not; their pipes then have no write ends left and
  // they end at once.
  windows_->outReader = std::thread(Drain, outRead, &windows_->outText);
  windows_->errReader = std::thread(Drain, errRead, &windows_->errText);
  deadline_ = Now() + options.timeout;
}

// An unfinished child is ended with exit code 1 before Finish joins the readers, since windows_
// must outlive those threads.
ChildProcess::~ChildProcess() {
  if (!finished_) {
    if (windows_->process) TerminateProcess(windows_->process, 1);
    Finish();
  }
  delete windows_;
}

bool ChildProcess::Running() const {
  return !finished_ && windows_->process && WaitForSingleObject(windows_->process, 0) == WAIT_TIMEOUT;
}

ChildResult ChildProcess::Finish(double seconds) {
  const double soon = Now() + seconds;
  if (soon < deadline_) deadline_ = soon;
  return Finish();
}

// Waits only for the time left before the deadline; any result other than the process ending,
// failure included, terminates it.
ChildResult ChildProcess::Finish() {
  if (finished_) return result_;  // collected already; its pipes are closed
  finished_ = true;
  ChildResult result;
  bool killed = false;
  DWORD code = 1;
  if (HANDLE process = windows_->process) {
    const double left = deadline_ - Now();
    if (WaitForSingleObject(process, left > 0 ? static_cast<DWORD>(left * 1000) : 0) != WAIT_OBJECT_0) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, INFINITE);
      killed = true;
    }
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    windows_->process = nullptr;
  }
  // The readers end when the last write end closes, which the child's exit
  // does unless something it started still holds them.
  windows_->outReader.join();
  windows_->errReader.join();
  CloseHandle(windows_->out);
  CloseHandle(windows_->err);
  result.out = std::move(windows_->outText);
  result.err = std::move(windows_->errText);
  // Statuses compare as on Linux, where only the low byte survives (-1 is
  // 255); an exception code (a crash) counts as not having exited.
  const bool crashed = code >= 0xC0000000u && code != 0xFFFFFFFFu;
  result.exited = pid_ > 0 && !killed && !crashed;
  // An exit code of 0xFFFFFFFF (-1) gives status 255 and counts as an exit; a crash code such as
  // 0xC0000005 sets signal to that code and exited to false.
  result.status = static_cast<int>(code & 0xFF);
  result.signal = crashed ? static_cast<int>(code) : 0;
  if (crashed) {
    char line[64];
    std::snprintf(line, sizeof line, "ended by exception 0x%08lX\n", static_cast<unsigned long>(code));
    result.err += line;
  }
  result_ = result;
  return result;
}
