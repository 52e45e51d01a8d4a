// Windows realisation of the host's operating-system services: the module
// file name for the executable path, Sleep at a 1 ms timer period, the
// shell's "open" verb for URLs, the C runtime's wide-character file calls,
// and the state file's locked, flushed, write-through replacement.
// String is UTF-16 already, so file names go to the system unit for unit.
#include "host/platform.h"

#include <windows.h>
#include <shellapi.h>
#include <timeapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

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

FILE* vxHostOpenRegularFile(const String& name, long long maxBytes) {
  if (name.Empty()) return nullptr;
  // Shared with writers and renamers, so a save elsewhere never waits on a
  // read. A folder does not open this way; a device or pipe opens but is
  // told apart by its type before anything is read.
  const HANDLE h = CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(h, &size) || size.QuadPart > maxBytes) {
    CloseHandle(h);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  FILE* file = _fdopen(fd, "rb");
  if (!file) _close(fd);
  return file;
}

// ---------------------------------------------------------------------------
// [SECTION] Replacing a file

namespace {

// A save waits this long for another process's save of the same file; past
// it, it fails rather than freezing the game behind a stuck process.
constexpr DWORD kLockWaitMs = 3000;
constexpr wchar_t kTempInfix[] = L".tmp.";
constexpr size_t kTempRandomChars = 8;
// Beside the file, for LockFileEx: Windows locks byte ranges of files, not
// folders. Empty, and left in place.
constexpr wchar_t kLockSuffix[] = L".lock";

struct Handle {
  HANDLE h;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE && h) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h != INVALID_HANDLE_VALUE && h; }
};

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = LastSeparator(path);
  return slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
}

std::wstring BaseNameOf(const std::wstring& path) {
  const size_t slash = LastSeparator(path);
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The system's message for an error code, as UTF-8 without its full stop.
std::string Reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n && text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    out.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out.data(), bytes, nullptr, nullptr);
  }
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  return out.empty() ? "Error " + std::to_string(error) : out;
}

int Failed(int result, const std::string& why, std::string* reason) {
  if (reason) *reason = why;
  return result;
}

// The file a name leads to once every symbolic link is followed; the name
// itself when nothing is there yet.
bool FinalPath(const std::wstring& path, std::wstring* out, DWORD* error) {
  const Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.ok()) {
    *error = GetLastError();
    if (*error != ERROR_FILE_NOT_FOUND) return false;
    *out = path;
    return true;
  }
  wchar_t buf[32768];
  const DWORD n = GetFinalPathNameByHandleW(h.h, buf, sizeof buf / sizeof buf[0], FILE_NAME_NORMALIZED);
  if (n == 0 || n >= sizeof buf / sizeof buf[0]) {
    *error = n ? ERROR_FILENAME_EXCED_RANGE : GetLastError();
    return false;
  }
  *out = std::wstring(buf, n);
  return true;
}

// The lock file's exclusive lock, polled since LockFileEx's wait has no
// timeout. 0, or the error that stopped it.
DWORD LockBeside(const std::wstring& path, Handle* lock, DWORD waitMs) {
  lock->h = CreateFileW((path + kLockSuffix).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!lock->ok()) return GetLastError();
  const ULONGLONG end = GetTickCount64() + waitMs;
  for (;;) {
    OVERLAPPED at{};
    if (LockFileEx(lock->h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return error;
    if (GetTickCount64() >= end) return ERROR_LOCK_VIOLATION;
    Sleep(1);
  }
}

std::wstring RandomChars() {
  static const wchar_t kChars[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // The counter and the clock make clashes rare; CREATE_NEW makes them
  // harmless.
  static unsigned counter = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  unsigned long long x = static_cast<unsigned long long>(now.QuadPart) ^ (GetCurrentProcessId() * 2654435761ull);
  x ^= ++counter * 0x9E3779B97F4A7C15ull;
  std::wstring out;
  for (size_t i = 0; i < kTempRandomChars; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    out += kChars[(x >> 33) % (sizeof kChars / sizeof kChars[0] - 1)];
  }
  return out;
}

bool IsTemporaryOf(const std::wstring& entry, const std::wstring& base) {
  if (entry == base + L".tmp") return true;  // the fixed name earlier versions used
  const std::wstring prefix = base + kTempInfix;
  if (entry.size() != prefix.size() + kTempRandomChars || entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    const wchar_t c = entry[i];
    if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'))) return false;
  }
  return true;
}

}  // namespace

int vxHostReplaceFile(const String& name, const std::string& bytes, std::string* reason) {
  if (name.Empty()) return Failed(VX_REPLACE_CANNOT_CREATE, Reason(ERROR_FILE_NOT_FOUND), reason);
  std::wstring path;
  DWORD error = 0;
  if (!FinalPath(Wide(name), &path, &error)) return Failed(VX_REPLACE_CANNOT_CREATE, Reason(error), reason);

  // Held until the handle closes, after the rename.
  Handle lock(INVALID_HANDLE_VALUE);
  if ((error = LockBeside(path, &lock, kLockWaitMs)) != 0) {
    return Failed(VX_REPLACE_CANNOT_CREATE,
                  error == ERROR_LOCK_VIOLATION ? "Another save in the same folder did not finish in time" : Reason(error),
                  reason);
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND)
    return Failed(VX_REPLACE_CANNOT_CREATE, Reason(GetLastError()), reason);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Failed(VX_REPLACE_CANNOT_CREATE, "Not a regular file", reason);

  // CREATE_NEW fails on any existing name, a link included, so the bytes
  // never go through a link or into another save's temporary.
  const std::wstring folder = FolderOf(path), base = BaseNameOf(path);
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = folder + base + kTempInfix + RandomChars();
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) return Failed(VX_REPLACE_CANNOT_CREATE, Reason(GetLastError()), reason);

  // Windows files take their permissions from the folder; nothing to copy.
  error = 0;
  for (size_t done = 0; !error && done < bytes.size();) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr)) error = GetLastError();
    else if (n == 0) error = ERROR_DISK_FULL;
    done += n;
  }
  if (!error && !FlushFileBuffers(h)) error = GetLastError();
  if (!CloseHandle(h) && !error) error = GetLastError();
  // WRITE_THROUGH: the call returns only once the new name is on the disk.
  if (!error && !MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = GetLastError();
  if (error) {
    DeleteFileW(temp.c_str());
    return Failed(VX_REPLACE_FAILED, Reason(error), reason);
  }
  return VX_REPLACE_DONE;
}

void vxHostRemoveStaleTemporaries(const String& name) {
  std::wstring path;
  DWORD error = 0;
  if (name.Empty() || !FinalPath(Wide(name), &path, &error)) return;
  // A save in progress holds the lock, and its temporary is not stale.
  Handle lock(INVALID_HANDLE_VALUE);
  if (LockBeside(path, &lock, 0) != 0) return;
  const std::wstring folder = FolderOf(path), base = BaseNameOf(path);
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW((folder + base + L".tmp*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // Regular files only: never a folder, nor a link or other reparse point.
    if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        IsTemporaryOf(entry.cFileName, base))
      DeleteFileW((folder + entry.cFileName).c_str());
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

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

// Nothing to do: the Windows heap has no per-free trim to turn off; it
// keeps freed blocks for reuse on its own.
void vxHostKeepFreedHeap() {}

void vxHostInstallSignal(int sig, void (*handler)(int)) { std::signal(sig, handler); }
