#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a process killed while it writes --output FILE leaves behind.

Starts `sinetab --output FILE 32767 32767 -32768` (the largest table of a
call with options, 237 KB) KILLS times and sends it a signal at delays spread
evenly over the first SPAN milliseconds of its run, so that the kills fall on
every step: the table written, synced, named, given FILE's name. After each
kill it counts the names beside FILE (the process's own table left under a
hidden name), then runs one more --output into the same folder, for another
file, and counts what is left after that. It is a measurement, not a test:
the counts depend on the machine's speed, and the window is a few tens of
microseconds wide.

usage: bench/kill_window.py SINETAB [KILLS [SPAN_MS]]   (defaults 300 and 8)
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

OLD = b"an old table, not to be lost\n" * 100
ARGS = ["32767", "32767", "-32768"]


def spin(seconds):
    # time.sleep wakes too late for delays below a millisecond.
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        pass


def leftovers(folder, kept):
    return sorted(n for n in os.listdir(folder) if n not in kept)


def run(program, kills, span, sig, old_file):
    table = subprocess.run([program, "--"] + ARGS, check=True, capture_output=True).stdout
    folder = tempfile.mkdtemp(prefix="sinetab-kill-")
    target = os.path.join(folder, "sine.asm")
    other = os.path.join(folder, "other.asm")
    kept = {"sine.asm", "other.asm"}
    left = cleared = finished = 0
    for k in range(kills):
        if old_file:
            with open(target, "wb") as f:
                f.write(OLD)
        elif os.path.exists(target):
            os.unlink(target)
        p = subprocess.Popen([program, "--output", target] + ARGS)
        spin(span * k / kills)
        p.send_signal(sig)
        finished += p.wait() == 0
        if leftovers(folder, kept):
            left += 1
            subprocess.run([program, "--output", other, "1", "8"], check=True)
            if not leftovers(folder, kept):
                cleared += 1
            for name in leftovers(folder, kept):
                os.unlink(os.path.join(folder, name))
        whole = None
        if os.path.exists(target):
            with open(target, "rb") as f:
                whole = f.read()
        if whole not in (table, OLD if old_file else None):
            print(f"kill {k}: FILE holds neither the old table nor the new", file=sys.stderr)
    for name in os.listdir(folder):
        os.unlink(os.path.join(folder, name))
    os.rmdir(folder)
    return left, cleared, finished


def main():
    program = os.path.abspath(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    span = (float(sys.argv[3]) if len(sys.argv) > 3 else 8.0) / 1000
    print(f"{kills} kills, 0 to {span * 1000:g} ms after the start of"
          f" sinetab --output FILE {' '.join(ARGS)}")
    print(f"  {'signal':8} {'FILE':9} {'finished':>8} {'left':>5} {'then cleared':>13}")
    for sig, old_file in ((signal.SIGKILL, True), (signal.SIGKILL, False),
                          (signal.SIGTERM, True)):
        left, cleared, finished = run(program, kills, span, sig, old_file)
        print(f"  {sig.name:8} {'existing' if old_file else 'new':9} {finished:8}"
              f" {left:5} {cleared:13}")


if __name__ == "__main__":
    main()
