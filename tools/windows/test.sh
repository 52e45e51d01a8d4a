#!/usr/bin/env bash
# The Windows build's tests under Wine, inside tools/headless.sh's Xvfb:
#   tools/windows/test.sh <windows build> [ctest options]
# A new Wine prefix in the build folder each run, and its wineserver ended
# at the end.
set -euo pipefail

build="$(cd "$1" && pwd)"
shift
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log="$build/wine.log"

wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX" "$build/wine-anchor"
echo "wine: creating the prefix $WINEPREFIX"
wine wineboot --init > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
# A crash prints its backtrace and ends the program, instead of waiting for
# a click on Wine's crash dialog until the test times out.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >> "$log" 2>&1
# Wine's own background processes (services, the desktop) live while any
# program does. One idle program keeps them for the whole run: started by a
# test instead, they would hold that test's output pipes open, and each new
# start would cost a second. It is a command prompt reading a FIFO that this
# script holds open, so it ends with the script at the latest.
mkfifo "$build/wine-anchor"
wine cmd < "$build/wine-anchor" >> "$log" 2>&1 &
exec 3> "$build/wine-anchor"
trap 'exec 3>&-; wineserver -k 2>/dev/null || true; rm -f "$build/wine-anchor"' EXIT

ctest --test-dir "$build" "$@"
