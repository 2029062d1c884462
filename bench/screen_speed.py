#!/usr/bin/env python3
"""Whole-process time of `kelvoran --screen` against the default engine on the
same input, measured side by side in one run (interleaved rounds, medians):
32 MiB of printable art lines with a clear every 9,000 lines (artgen
cleared-lines) and a file of real art repeated with clears (real_art.py
--clears). Usage: screen_speed.py BUILD REAL_ART_WITH_CLEARS [ROUNDS]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build, real_art = sys.argv[1], os.path.abspath(sys.argv[2])
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
kelvoran = os.path.abspath(os.path.join(build, "kelvoran"))
artgen = os.path.abspath(os.path.join(build, "bench", "artgen"))


def timed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR", "/tmp")) as work:
    with open(os.path.join(work, "lines.ans"), "wb") as out:
        subprocess.run([artgen, "cleared-lines", str(32 << 20)], stdout=out, check=True)
    os.symlink(real_art, os.path.join(work, "real.ans"))
    inputs = {"printable lines": "lines.ans", f"real art ({os.path.getsize(real_art) >> 20} MiB)": "real.ans"}
    for source in inputs.values():  # warm the page cache; a page too tall would fail here
        timed([kelvoran, "--screen", source, "screen.avt"], work)
    runs = {(name, engine): [] for name in inputs for engine in ("default", "--screen")}
    for _ in range(rounds):  # interleaved, so that a noisy moment hits both engines alike
        for name, source in inputs.items():
            runs[(name, "default")].append(timed([kelvoran, source, "default.avt"], work))
            runs[(name, "--screen")].append(timed([kelvoran, "--screen", source, "screen.avt"], work))
    print(f"whole process, median of {rounds} interleaved rounds:")
    for name in inputs:
        default = statistics.median(runs[(name, "default")])
        screen = statistics.median(runs[(name, "--screen")])
        print(f"  {name:18} default {default:6.3f} s, --screen {screen:6.3f} s, "
              f"--screen / default = {screen / default:.2f}")
