#!/usr/bin/env python3
"""Whole-process timings of kelvoran against dd and tr on the same real-art
file, measured in one run (each several times, interleaved, medians), peak
memory from 1 MiB to 1 GiB of input, and the per-file cost against cp.
Usage: compare_processes.py BUILD REAL_ART [BASELINE_KELVORAN]
With a baseline binary (an earlier build), it is timed in the same rounds."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build, real_art = sys.argv[1], os.path.abspath(sys.argv[2])
baseline = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
repeats = 7
kelvoran = os.path.abspath(os.path.join(build, "kelvoran"))
artgen = os.path.abspath(os.path.join(build, "bench", "artgen"))
programs = {"kelvoran": kelvoran}
if baseline:
    programs["baseline"] = baseline


def timed(command, cwd, stdin=None, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def peak_memory_kib(command, cwd):
    # GNU time is a small parent: a Python parent would count its own size,
    # copied into the child by fork, as the child's peak.
    report = os.path.join(cwd, "time.out")
    subprocess.run(["/usr/bin/time", "-o", report, "-f", "%M"] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(report) as lines:
        return int(lines.read().split()[-1])


def prefix_of(source, path, size):
    with open(source, "rb") as whole, open(path, "wb") as out:
        while size > 0:
            piece = whole.read(min(size, 1 << 24))
            if not piece:
                whole.seek(0)
                continue
            out.write(piece)
            size -= len(piece)


with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR", "/tmp")) as work:
    size_mib = os.path.getsize(real_art) >> 20
    os.symlink(real_art, os.path.join(work, "big.ans"))
    subprocess.run(["cat", real_art], stdout=subprocess.DEVNULL, check=True)  # warm the page cache

    def run_tr():
        with open(real_art, "rb") as source, open(os.path.join(work, "tr.out"), "wb") as out:
            return timed(["tr", "-d", "\033"], work, stdin=source, stdout=out)

    runs = {name: [] for name in list(programs) + ["dd bs=64k", "tr -d ESC"]}
    for _ in range(repeats):  # interleaved, so that a noisy moment hits all alike
        for name, program in programs.items():
            runs[name].append(timed([program, "big.ans", "big.avt"], work))
        runs["dd bs=64k"].append(timed(["dd", "if=big.ans", "of=dd.out", "bs=64k"], work))
        runs["tr -d ESC"].append(run_tr())
    medians = {name: statistics.median(times) for name, times in runs.items()}
    print(f"whole process on {size_mib} MiB of real art, median of {repeats} interleaved rounds:")
    for name, seconds in medians.items():
        print(f"  {name:10} {seconds:7.3f} s  {size_mib / seconds:8.1f} MiB/s")
    for name in programs:
        print(f"  {name} / dd = {medians[name] / medians['dd bs=64k']:.2f}, "
              f"{name} / tr = {medians[name] / medians['tr -d ESC']:.2f}")

    for mib in (1, 16, 256, 1024):
        path = os.path.join(work, f"m{mib}.ans")
        prefix_of(real_art, path, mib << 20)
        peaks = ", ".join(f"{name} {peak_memory_kib([program, path, path + '.avt'], work)} KiB"
                          for name, program in programs.items())
        print(f"  peak resident memory on {mib:5} MiB: {peaks}")
        os.remove(path)
        os.remove(path + ".avt")

    small = os.path.join(work, "small")
    os.mkdir(small)
    for i in range(1000):
        with open(os.path.join(small, f"p{i}.ans"), "wb") as out:
            subprocess.run([artgen, "art-like", str(2000 + i * 7), str(i + 1)], stdout=out, check=True)

    def each_file(command):
        start = time.perf_counter()
        for i in range(1000):
            subprocess.run(command(i), cwd=small, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start

    per_file = {name: [] for name in list(programs) + ["cp"]}
    for _ in range(3):
        for name, program in programs.items():
            per_file[name].append(each_file(lambda i: [program, f"p{i}.ans", f"p{i}.{name}.avt"]))
        per_file["cp"].append(each_file(lambda i: ["cp", f"p{i}.ans", f"p{i}.copy"]))
    cp = statistics.median(per_file["cp"])
    print("1,000 small files, one process each, median of 3:")
    for name in programs:
        k = statistics.median(per_file[name])
        print(f"  {name} {k:.3f} s, cp {cp:.3f} s, {name} / cp = {k / cp:.2f}")
