#!/usr/bin/env python3
"""Frame cost, stalls and memory of the real game, A/B in one sitting.

Starts each given game binary under an Xvfb of its own size (1920 x 1080 by
default), drives it with xdotool as a player would and reads, while it runs:
- the swaps it makes and the main thread's CPU time of every loop pass, from
  bench/swap_probe.so preloaded into it (see swap_probe.c);
- the whole process's CPU time and page faults (/proc/PID/stat), and its
  peak and current resident memory (/proc/PID/status).

Two starts per round and binary, the binaries taking turns so that the
machine's load falls on all of them alike, each round beginning with the
next one:
- "run": loading; the menu in the 640 x 480 window; a run started from the
  menu and played in the window; F11 during the run; the run full screen.
- "menu": loading; F11 on the menu; the menu full screen right after it,
  while its background still eases, then once it stands still; the
  credits full screen, a new picture every frame.

Per binary it prints the median over the rounds of each figure, and the
ratio of every binary's median to the first binary's.

    bench/frames.py --game OLD=build-old/kitemoth --game NEW=build-bench/kitemoth --rounds 5

Waits are counted in the game's own frames, never in seconds, so a loaded
machine makes the run longer, not different. CPU per frame is process CPU
time (all threads, Mesa's rasteriser included) over swaps.
"""
import argparse
import mmap
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RING = 1 << 16
TICK = os.sysconf("SC_CLK_TCK")


def build_probe(out_dir):
    lib = os.path.join(out_dir, "swap_probe.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", lib, os.path.join(HERE, "swap_probe.c"), "-ldl"],
                   check=True)
    return lib


class Xvfb:
    def __init__(self, width, height):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Game:
    """One start of the game with the probe, in a scratch folder."""

    def __init__(self, binary, display, probe_lib, deadline_s):
        self.folder = tempfile.mkdtemp(prefix="kitemoth-frames-")
        self.probe_path = os.path.join(self.folder, "probe")
        env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", ALSOFT_DRIVERS="null",
                   LD_PRELOAD=probe_lib, KITEMOTH_SWAP_PROBE=self.probe_path)
        env.pop("WAYLAND_DISPLAY", None)
        self.display = display
        self.deadline_s = deadline_s
        self.proc = subprocess.Popen([os.path.abspath(binary)], cwd=self.folder, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.map = None
        start = time.monotonic()
        while self.map is None:
            if self.proc.poll() is not None:
                raise RuntimeError(f"{binary} ended before its first frame")
            if time.monotonic() - start > deadline_s:
                raise RuntimeError(f"{binary} drew no frame within {deadline_s} s")
            if os.path.exists(self.probe_path) and os.path.getsize(self.probe_path) >= 8 * (RING + 1):
                with open(self.probe_path, "r+b") as f:
                    self.map = mmap.mmap(f.fileno(), 8 * (RING + 1))
            else:
                time.sleep(0.02)

    def swaps(self):
        return struct.unpack_from("<Q", self.map, 0)[0]

    def pass_ms(self, first, last):
        """Main-thread CPU of each loop pass ending with swaps first..last-1."""
        return [struct.unpack_from("<Q", self.map, 8 * (1 + i % RING))[0] / 1e6 for i in range(first, last)]

    def wait_frames(self, n):
        """Until the game has swapped n more times."""
        target = self.swaps() + n
        start = time.monotonic()
        while self.swaps() < target:
            if self.proc.poll() is not None:
                raise RuntimeError("the game ended")
            if time.monotonic() - start > self.deadline_s:
                raise RuntimeError(f"fewer than {n} frames within {self.deadline_s} s")
            time.sleep(0.01)
        return self.swaps()

    def stat(self):
        """Process CPU seconds and minor page faults so far."""
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK, int(fields[7])

    def status_mib(self, field):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def key(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), check=True)

    def tap(self, key):
        # Held until the game has drawn a few frames, so an update sees it,
        # and released likewise.
        self.key("keydown", key)
        self.wait_frames(4)
        self.key("keyup", key)
        self.wait_frames(4)

    def cost(self, frames):
        """CPU milliseconds and page faults per frame over the next frames."""
        cpu0, faults0 = self.stat()
        s0 = self.swaps()
        s1 = self.wait_frames(frames)
        cpu1, faults1 = self.stat()
        n = s1 - s0
        return 1e3 * (cpu1 - cpu0) / n, (faults1 - faults0) / n

    def longest(self, first, last):
        return max(self.pass_ms(first, last))

    def close(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        if self.map is not None:
            self.map.close()
        shutil.rmtree(self.folder, ignore_errors=True)


# Loading takes 61 updates; by this frame the menu's intro has settled.
MENU_SETTLED = 150


def session_run(g, frames):
    out = {}
    g.wait_frames(MENU_SETTLED)
    out["loading: longest pass ms"] = g.longest(1, MENU_SETTLED)
    out["after loading: peak MiB"] = g.status_mib("VmHWM")
    g.key("mousemove", "960", "540")
    out["menu 640x480: CPU ms/frame"], _ = g.cost(frames)
    # Start Game, then the first difficulty.
    s = g.swaps()
    g.tap("Return")
    g.wait_frames(20)
    g.tap("Return")
    g.wait_frames(60)
    out["start of run: longest pass ms"] = g.longest(s, g.swaps())
    out["run 640x480: CPU ms/frame"], out["run 640x480: faults/frame"] = g.cost(frames)
    out["in a run: peak MiB"] = g.status_mib("VmHWM")
    s = g.swaps()
    g.key("key", "F11")
    g.wait_frames(30)
    out["F11: longest pass ms"] = g.longest(s, g.swaps())
    out["run full screen: CPU ms/frame"], _ = g.cost(frames)
    out["after F11: peak MiB"] = g.status_mib("VmHWM")
    out["after F11: resident MiB"] = g.status_mib("VmRSS")
    return out


# After F11 the menu is a new picture to the renderer. Its background
# colour goes on easing toward its own for a few seconds more (until about
# frame 280), though the bytes it is drawn with arrive by about frame 140:
# a build that compares the colour as given draws each of these frames
# whole, one that compares the bytes draws two and then leaves the menu
# standing. By MENU_STILL every build's menu stands still.
MENU_EASING = 80
MENU_STILL = 600


def session_menu(g, frames):
    out = {}
    g.wait_frames(MENU_SETTLED)
    g.key("mousemove", "960", "540")
    s = g.swaps()
    g.key("key", "F11")
    g.wait_frames(10)
    out["F11 on the menu: longest pass ms"] = g.longest(s, g.swaps())
    out["menu full screen, after F11: CPU ms/frame"], _ = g.cost(MENU_EASING)
    g.wait_frames(MENU_STILL - MENU_SETTLED - 10 - MENU_EASING)
    out["menu full screen, still: CPU ms/frame"], _ = g.cost(frames)
    # The credits: circles pulsing over the menu's backdrop, a new picture
    # every frame.
    g.tap("Down")
    g.tap("Down")
    g.tap("Return")
    g.wait_frames(60)
    out["credits full screen: CPU ms/frame"], _ = g.cost(frames)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", action="append", required=True, help="NAME=path/to/kitemoth (first is the baseline)")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--frames", type=int, default=240, help="frames per cost window")
    ap.add_argument("--size", default="1920x1080", help="the desktop, so the full-screen size")
    ap.add_argument("--deadline", type=float, default=300, help="seconds for any one wait")
    args = ap.parse_args()
    games = [g.split("=", 1) for g in args.game]
    width, height = (int(v) for v in args.size.split("x"))

    work = tempfile.mkdtemp(prefix="kitemoth-bench-")
    probe = build_probe(work)
    x = Xvfb(width, height)
    results = {name: {} for name, _ in games}
    try:
        for r in range(args.rounds):
            # Each round starts with the next build, so that none always
            # comes last: in sittings G to I the last build's run in the
            # window came out 7-18 % dearer than the same drawing code
            # measured just before it.
            order = games[r % len(games):] + games[:r % len(games)]
            for session in (session_run, session_menu):
                for name, binary in order:
                    g = Game(binary, x.display, probe, args.deadline)
                    try:
                        for k, v in session(g, args.frames).items():
                            results[name].setdefault(k, []).append(v)
                    finally:
                        g.close()
            print(f"round {r + 1} of {args.rounds} done", file=sys.stderr)
    finally:
        x.close()
        shutil.rmtree(work, ignore_errors=True)

    base = games[0][0]
    keys = list(results[base].keys())
    head = f"{'figure':36s}" + "".join(f"{n:>12s}" for n, _ in games) + "".join(
        f"{n + '/' + base:>16s}" for n, _ in games[1:])
    print(f"medians of {args.rounds} rounds, {args.size} desktop, {args.frames} frames per cost window")
    print(head)
    for k in keys:
        med = {n: statistics.median(results[n][k]) for n, _ in games}
        line = f"{k:36s}" + "".join(f"{med[n]:12.1f}" for n, _ in games)
        line += "".join(f"{(med[n] / med[base] if med[base] else float('nan')):16.2f}" for n, _ in games[1:])
        print(line)
    print("every round:")
    for n, _ in games:
        for k in keys:
            print(f"  {n} {k}: " + " ".join(f"{v:.1f}" for v in results[n][k]))


if __name__ == "__main__":
    main()
