// The operating-system services the host needs, in one place so a port to
// another system replaces platform_linux.cpp and nothing else.
#pragma once

#include <cstdio>
#include <string>

#include "host/string.h"

// The executable's own full file name, or "" when the system won't say.
String vxHostExecutablePath();
// Blocks the calling thread for the given milliseconds (nothing for <= 0).
void vxHostSleepMs(int milliseconds);
// Hands a URL to the desktop's opener without waiting for it.
void vxHostOpenUrl(const std::string& url);
// Opens a file by its name in the program's text; null when it can't.
// For writing; reads go through vxHostOpenRegularFile.
FILE* vxHostOpenFile(const String& name, const char* mode);
// Opens an existing regular file for reading ("rb"), following symbolic
// links. Null, without ever blocking, for anything else (a folder, a FIFO,
// a device), for a file larger than `maxBytes`, or when it can't be opened.
FILE* vxHostOpenRegularFile(const String& name, long long maxBytes);

// Results of vxHostReplaceFile.
enum {
  VX_REPLACE_DONE = 0,
  VX_REPLACE_CANNOT_CREATE = -1,  // no new file could be made beside the old
  VX_REPLACE_FAILED = -2,         // writing, syncing or renaming it failed
};
// Replaces the contents of the file `name` with `bytes`, so that at every
// moment the file holds its old contents or the whole new ones, whatever
// other processes replacing it at the same time do and whenever any of
// them is killed:
// - a symbolic link at `name` is followed, and the regular file it leads
//   to (or would create) is replaced; the link stays. Anything else found
//   there (a folder, a FIFO, a device) is left alone, and the result is
//   VX_REPLACE_CANNOT_CREATE;
// - the bytes go into a new temporary file beside that file, named after it
//   plus ".tmp." and 8 random letters or digits, created exclusively and
//   never through a link, given the old file's permissions (else the
//   defaults), flushed to the disk, then renamed over the file;
// - replacements in one folder wait for each other through an advisory
//   lock, for a few seconds at most: a lock that stays taken gives
//   VX_REPLACE_CANNOT_CREATE rather than a hang.
// On failure the old file is untouched, no temporary is left, and `reason`
// (when not null) gets the cause in the system's words.
int vxHostReplaceFile(const String& name, const std::string& bytes, std::string* reason);
// Removes the temporaries that replacements of `name` left when they were
// killed part-way: regular files of vxHostReplaceFile's own temporary
// names (and of the plain name + ".tmp" of earlier versions) beside the
// file `name` leads to; never a link, nor a temporary that a running
// replacement is still writing. Quiet about anything it can't do.
void vxHostRemoveStaleTemporaries(const String& name);
// Local time as year, month 1-12, day, hour, minute, second.
void vxHostLocalTime(int out[6]);
// Ends the process at once: buffered output is flushed, nothing else runs.
[[noreturn]] void vxHostExit(int status);
// Keeps the memory the heap frees for reuse, instead of handing it back to
// the system after every frame only to fault it in again the next (the
// OpenGL driver allocates and frees its vertex uploads each frame). Large
// blocks still go back when freed. Called before any thread starts.
void vxHostKeepFreedHeap();
// Turns the C runtime's fatal signals into the given handler.
void vxHostInstallSignal(int signal, void (*handler)(int));
