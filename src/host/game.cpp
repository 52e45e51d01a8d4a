// VxGame: guarded delegate calls, and the file, state and date services
// that every host shares. Paths are resolved by the (overridden)
// PathToFilePath; the operating system is reached through platform.h.
#include "host/game.h"

#include "host/errors.h"
#include "host/limits.h"
#include "host/platform.h"

VxGame* VxGame::_game = nullptr;

namespace {
const char* const kStateFile = "./.quibexstate";
// As a failed save names it to the player.
const char* const kStateName = ".quibexstate";
}  // namespace

VxGame::VxGame() { _game = this; }

VxGame::~VxGame() {
  if (_game == this) _game = nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Guarded event operations

#define VX_GUARDED(call)     \
  try {                      \
    call;                    \
  } catch (VxThrowable & e) { \
    Die(e);                  \
  }

void VxGame::StartGame() {
  if (started) return;
  started = true;
  VX_GUARDED(delegate->StartGame());
}

void VxGame::SuspendGame() {
  if (!started || suspended) return;
  suspended = true;
  VX_GUARDED(delegate->SuspendGame());
}

void VxGame::ResumeGame() {
  if (!started || !suspended) return;
  suspended = false;
  VX_GUARDED(delegate->ResumeGame());
}

void VxGame::UpdateGame() {
  if (!started || suspended) return;
  VX_GUARDED(delegate->UpdateGame());
}

void VxGame::RenderGame() {
  if (!started) return;
  VX_GUARDED(delegate->RenderGame());
}

void VxGame::KeyEvent(int event, int data) {
  if (!started) return;
  VX_GUARDED(delegate->KeyEvent(event, data));
}

void VxGame::MouseEvent(int event, int data, float x, float y) {
  if (!started) return;
  VX_GUARDED(delegate->MouseEvent(event, data, x, y));
}

void VxGame::TouchEvent(int event, int data, float x, float y) {
  if (!started) return;
  VX_GUARDED(delegate->TouchEvent(event, data, x, y));
}

void VxGame::MotionEvent(int event, int data, float x, float y, float z) {
  if (!started) return;
  VX_GUARDED(delegate->MotionEvent(event, data, x, y, z));
}

void VxGame::DiscardGraphics() {
  ++screenSeq;
  if (!started) return;
  VX_GUARDED(delegate->DiscardGraphics());
}

#undef VX_GUARDED

void VxGame::Die(const VxThrowable&) {
  vxPrint("Quibex Runtime Error : Uncaught Quibex Exception");
  vxHostExit(-1);
}

// ---------------------------------------------------------------------------
// [SECTION] Files and state

// Reads open only regular files up to the data-file limit: a FIFO, a
// device or a huge file reads as missing instead of blocking or flooding.
FILE* VxGame::OpenFile(const String& path, const String& mode) {
  String name = PathToFilePath(path);
  if (name.Empty()) return nullptr;
  const std::string m = mode.ToNarrow();
  if (!m.empty() && m[0] == 'r' && m.find('+') == std::string::npos)
    return vxHostOpenRegularFile(name, kVxMaxDataFileBytes);
  return vxHostOpenFile(name, m.c_str());
}

namespace {
// The rest of the file, which is closed; false when it grew past the limit
// after it was opened.
bool ReadAndClose(FILE* file, long long maxBytes, std::string* bytes) {
  const bool whole = vxReadRestUpTo(file, maxBytes, bytes);
  std::fclose(file);
  return whole;
}
}  // namespace

std::unique_ptr<unsigned char[]> VxGame::LoadData(const String& path, int* size) {
  FILE* f = OpenFile(path, "rb");
  std::string bytes;
  if (!f || !ReadAndClose(f, kVxMaxDataFileBytes, &bytes)) return nullptr;
  std::unique_ptr<unsigned char[]> out(new unsigned char[bytes.size() ? bytes.size() : 1]);
  std::copy(bytes.begin(), bytes.end(), out.get());
  *size = static_cast<int>(bytes.size());
  return out;
}

String VxGame::LoadString(const String& path) {
  FILE* f = OpenFile(path, "rb");
  std::string bytes;
  return f && ReadAndClose(f, kVxMaxDataFileBytes, &bytes) ? String::Decode(bytes) : String();
}

// Read once at start, which is also when the temporaries of saves killed
// part-way are swept. A state file that is not a regular file reads as
// missing, one past the size limit as a damaged record (""): either way
// the defaults apply.
String VxGame::LoadState() {
  const String name = PathToFilePath(kStateFile);
  vxHostRemoveStaleTemporaries(name);
  FILE* f = vxHostOpenRegularFile(name, kVxMaxStateFileBytes);
  std::string bytes;
  return f && ReadAndClose(f, kVxMaxStateFileBytes, &bytes) ? String::Decode(bytes) : String();
}

// The whole record or nothing replaces the file, whatever else saves there
// at the same time (see vxHostReplaceFile). A failure costs only this save:
// the player is told on standard error and the game goes on.
int VxGame::SaveState(const String& state) {
  std::string reason;
  const int result = vxHostReplaceFile(PathToFilePath(kStateFile), state.ToUtf8(), &reason);
  if (result != VX_REPLACE_DONE) {
    std::fprintf(stderr, "cannot save %s: %s\n", kStateName, reason.c_str());
    std::fflush(stderr);
  }
  return result;
}

void VxGame::GetDate(std::vector<int>& date) {
  if (date.empty()) return;
  int now[6];
  vxHostLocalTime(now);
  const int n = static_cast<int>(date.size());
  for (int i = 0; i < 6 && i < n; ++i) date[i] = now[i];
  if (n > 6) date[6] = 0;
}

int readInt(FILE* file) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) < 4) return -1;
  return static_cast<int>(static_cast<unsigned>(b[0]) | (static_cast<unsigned>(b[1]) << 8) |
                          (static_cast<unsigned>(b[2]) << 16) | (static_cast<unsigned>(b[3]) << 24));
}

String vx_data_FixDataPath(const String& path) {
  int colon = path.Find(":/");
  if (colon >= 0 && path.Find("/") == colon + 1) return path;
  if (path.StartsWith("./") || path.StartsWith("/")) return path;
  return "quibex://data/" + path;
}
