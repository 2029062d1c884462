#!/usr/bin/env python3
"""Whole-process time of `kelvoran --screen` against the default engine on the
same input, measured side by side in one run (interleaved rounds, medians):
32 MiB of printable art lines with a clear every 9,000 lines, and the real art
of a folder (each screen's text after a clear) repeated to 32 MiB.
Usage: screen_speed.py KELVORAN [CORPUS] [ROUNDS]"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

kelvoran = os.path.abspath(sys.argv[1])
corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..", "shared", "corpus")
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
size = 32 << 20


def printable_lines():
    pick = random.Random(9000)
    glyphs = bytes(range(0x20, 0x7F)) + bytes([0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xC4, 0xCD, 0xB3, 0xBA])
    lines = [bytes(pick.choice(glyphs) for _ in range(pick.randint(20, 79))) + b"\r\n" for _ in range(1000)]
    out = bytearray()
    count = 0
    while len(out) < size:
        if count % 9000 == 0:
            out += b"\x1b[2J"
        out += lines[pick.randrange(len(lines))]
        count += 1
    return bytes(out[:size])


def real_art():
    texts = []
    for name in sorted(os.listdir(corpus)):
        if name.lower().endswith(".ans"):
            with open(os.path.join(corpus, name), "rb") as screen:
                texts.append(b"\x1b[2J" + screen.read().split(b"\x1a", 1)[0])
    one_pass = b"".join(texts)
    return (one_pass * (size // len(one_pass) + 1))[:size]


def timed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR", "/tmp")) as work:
    inputs = {"printable lines": printable_lines(), "real art": real_art()}
    for index, data in enumerate(inputs.values()):
        with open(os.path.join(work, f"in{index}.ans"), "wb") as out:
            out.write(data)
    runs = {(name, engine): [] for name in inputs for engine in ("default", "--screen")}
    for _ in range(rounds):  # interleaved, so that a noisy moment hits both engines alike
        for index, name in enumerate(inputs):
            source = f"in{index}.ans"
            runs[(name, "default")].append(timed([kelvoran, source, "default.avt"], work))
            runs[(name, "--screen")].append(timed([kelvoran, "--screen", source, "screen.avt"], work))
    print(f"whole process on 32 MiB, median of {rounds} interleaved rounds:")
    for name in inputs:
        default = statistics.median(runs[(name, "default")])
        screen = statistics.median(runs[(name, "--screen")])
        print(f"  {name:16} default {default:6.3f} s, --screen {screen:6.3f} s, --screen / default = {screen / default:.2f}")
