#!/usr/bin/env bash
# Checks that the Windows build runs on a bare Windows: the game and the
# OpenAL Soft DLL import only Windows' own DLLs (and the game OpenAL32.dll),
# and the game is a windowed program, which opens no console.
#   tools/windows/check-binaries.sh <folder holding kitemoth.exe and OpenAL32.dll>
set -euo pipefail

# DLLs every 64-bit Windows has. msvcrt.dll is the system's C runtime, which
# MinGW-w64 builds on.
system="advapi32 gdi32 kernel32 msvcrt ole32 opengl32 shell32 user32 winmm"
failed=0

# check <file> <allowed DLL names, lower case>
check() {
  local headers dll
  headers="$(x86_64-w64-mingw32-objdump -p "$1")"
  for dll in $(sed -n 's/^\tDLL Name: \(.*\)\.dll$/\1/ip' <<< "$headers"); do
    if [[ " $2 " != *" ${dll,,} "* ]]; then
      echo "$(basename "$1") imports $dll.dll, not one of the Windows system DLLs it may rely on" >&2
      failed=1
    fi
  done
}

check "$1/kitemoth.exe" "$system openal32"
check "$1/OpenAL32.dll" "$system"
headers="$(x86_64-w64-mingw32-objdump -p "$1/kitemoth.exe")"
if [[ "$headers" != *$'\nSubsystem'*'(Windows GUI)'* ]]; then
  echo "kitemoth.exe is not a windowed program (subsystem Windows GUI)" >&2
  failed=1
fi
if [ $failed -eq 0 ]; then echo "kitemoth.exe and OpenAL32.dll need nothing but Windows"; fi
exit $failed
