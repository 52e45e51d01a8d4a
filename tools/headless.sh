#!/usr/bin/env bash
# Runs a command under its own Xvfb with Mesa's software OpenGL and OpenAL
# Soft's null backend, so tests need no screen and no sound card. The server
# goes away with the command.
set -euo pipefail

# Xvfb picks a free display itself and writes its number to a file once it
# accepts connections (-displayfd), so there is no race for a number with
# another server starting beside it, and no guess at when it is ready.
ready=$(mktemp)
# -noreset: by default the server resets whenever its last client leaves,
# and parallel tests leave it clientless many times a run; a test starting
# during a reset can fail glfwInit (and one start-up crash was seen).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 1 600); do
  [ "$(wc -l <"$ready")" -ge 1 ] && break
  kill -0 $xvfb 2>/dev/null || { echo "headless: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
display=$(head -n 1 "$ready")
[ -n "$display" ] || { echo "headless: Xvfb gave no display within 30 s" >&2; exit 1; }

export DISPLAY=":$display"
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
unset WAYLAND_DISPLAY
"$@"
