// Windows realisation of the host's operating-system services: the module
// file name for the executable path, Sleep at a 1 ms timer period, the
// shell's "open" verb for URLs, the C runtime's wide-character file calls.
// String is UTF-16 already, so file names go to the system unit for unit.
#include "host/platform.h"

#include <windows.h>
#include <shellapi.h>
#include <timeapi.h>

#include <fcntl.h>
#include <io.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "file names are handed over as UTF-16 units");

namespace {

std::wstring Wide(const String& name) {
  const std::u16string& u = name.Units();
  return std::wstring(u.begin(), u.end());
}

// Narrow texts here are ASCII (modes) or bytes that were units (URLs).
std::wstring Widen(const std::string& bytes) {
  std::wstring out;
  for (unsigned char c : bytes) out += static_cast<wchar_t>(c);
  return out;
}

// The standard streams carry the same bytes as on Linux ("\n", not "\r\n"),
// so printed lines and the debugger protocol are byte for byte the same.
// Set before main: a failed start prints before anything else runs.
const bool kBinaryStreams = [] {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}();

}  // namespace

String vxHostExecutablePath() {
  // The system's own limit on this name is MAX_PATH (260) units; a longer
  // one comes back cut and flagged as such, and counts as no answer.
  wchar_t buf[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return String();
  return String(std::u16string(buf, buf + n));
}

void vxHostSleepMs(int milliseconds) {
  if (milliseconds <= 0) return;
  // The default timer tick is about 15.6 ms, far coarser than one update;
  // raised once for the whole process, and dropped by the system at exit.
  static const bool fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)fineTimer;
  Sleep(static_cast<DWORD>(milliseconds));
}

void vxHostOpenUrl(const std::string& url) {
  // The shell hands it to the registered browser and returns at once.
  ShellExecuteW(nullptr, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

FILE* vxHostOpenFile(const String& name, const char* mode) {
  if (name.Empty()) return nullptr;
  return _wfopen(Wide(name).c_str(), Widen(mode).c_str());
}

bool vxHostCommitFile(FILE* file, const String& temporary, const String& target) {
  const std::wstring tmp = Wide(temporary);
  bool ok = std::fflush(file) == 0;
  if (ok) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h) != 0;
  }
  ok = (std::fclose(file) == 0) && ok;
  // WRITE_THROUGH: the call returns only once the new name is on disk, the
  // rename's equivalent of syncing the folder.
  if (ok) ok = MoveFileExW(tmp.c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) _wremove(tmp.c_str());
  return ok;
}

void vxHostRemoveFile(const String& name) { _wremove(Wide(name).c_str()); }

void vxHostLocalTime(int out[6]) {
  SYSTEMTIME local;
  GetLocalTime(&local);
  out[0] = local.wYear;
  out[1] = local.wMonth;
  out[2] = local.wDay;
  out[3] = local.wHour;
  out[4] = local.wMinute;
  out[5] = local.wSecond;
}

void vxHostExit(int status) {
  std::fflush(nullptr);
  // Not ExitProcess: that would run every DLL's detach code (OpenAL's
  // shuts its device down there), and the game ends with no shutdown at all.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  _exit(status);  // not reached
}

void vxHostInstallSignal(int sig, void (*handler)(int)) { std::signal(sig, handler); }
