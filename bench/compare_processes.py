#!/usr/bin/env python3
"""Whole-process timings of kelvoran against dd and tr on the same generated
file, measured in one run (each several times, medians), plus peak memory and
the per-file cost against cp."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
size_mib = int(os.environ.get("SIZE_MIB", "256"))
repeats = int(os.environ.get("REPEATS", "5"))
kelvoran = os.path.abspath(os.path.join(build, "kelvoran"))
artgen = os.path.abspath(os.path.join(build, "bench", "artgen"))


def timed(command, cwd, stdin=None, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def median_of(make_run):
    return statistics.median(make_run() for _ in range(repeats))


def peak_memory_kib(command, cwd):
    # GNU time is a small parent: a Python parent would count its own size,
    # copied into the child by fork, as the child's peak.
    report = os.path.join(cwd, "time.out")
    subprocess.run(["/usr/bin/time", "-o", report, "-f", "%M"] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(report) as lines:
        return int(lines.read().split()[-1])


with tempfile.TemporaryDirectory(dir=os.environ.get("BENCH_DIR", "/tmp")) as work:
    big = os.path.join(work, "big.ans")
    with open(big, "wb") as out:
        subprocess.run([artgen, "art-like", str(size_mib << 20)], stdout=out, check=True)
    subprocess.run(["cat", big], stdout=subprocess.DEVNULL, check=True)  # warm the page cache

    def run_tr():
        with open(big, "rb") as source, open(os.path.join(work, "tr.out"), "wb") as out:
            return timed(["tr", "-d", "\033"], work, stdin=source, stdout=out)

    runs = {"kelvoran": [], "dd bs=64k": [], "tr -d ESC": []}
    for _ in range(repeats):  # interleaved, so that a noisy moment hits all three alike
        runs["kelvoran"].append(timed([kelvoran, "big.ans", "big.avt"], work))
        runs["dd bs=64k"].append(timed(["dd", "if=big.ans", "of=dd.out", "bs=64k"], work))
        runs["tr -d ESC"].append(run_tr())
    medians = {name: statistics.median(times) for name, times in runs.items()}
    print(f"whole process on a {size_mib} MiB art-like file, median of {repeats}:")
    for name, seconds in medians.items():
        print(f"  {name:10} {seconds:7.3f} s  {size_mib / seconds:8.1f} MiB/s")
    print(f"  kelvoran / dd = {medians['kelvoran'] / medians['dd bs=64k']:.2f}")
    print(f"  kelvoran / tr = {medians['kelvoran'] / medians['tr -d ESC']:.2f}")
    print(f"  peak resident memory of kelvoran: {peak_memory_kib([kelvoran, 'big.ans', 'big.avt'], work)} KiB")
    os.remove(big)

    small = os.path.join(work, "small")
    os.mkdir(small)
    for i in range(1000):
        with open(os.path.join(small, f"p{i}.ans"), "wb") as out:
            subprocess.run([artgen, "art-like", str(2000 + i * 7), str(i + 1)], stdout=out, check=True)

    def convert_all():
        start = time.perf_counter()
        for i in range(1000):
            subprocess.run([kelvoran, f"p{i}.ans"], cwd=small, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start

    def copy_all():
        start = time.perf_counter()
        for i in range(1000):
            subprocess.run(["cp", f"p{i}.ans", f"p{i}.copy"], cwd=small, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        return time.perf_counter() - start

    per_file = {"kelvoran": [], "cp": []}
    for _ in range(3):
        per_file["kelvoran"].append(convert_all())
        per_file["cp"].append(copy_all())
    k, c = statistics.median(per_file["kelvoran"]), statistics.median(per_file["cp"])
    print("1,000 small files, one process each, median of 3:")
    print(f"  kelvoran {k:.3f} s, cp {c:.3f} s, kelvoran / cp = {k / c:.2f}")
