#!/usr/bin/env python3
"""Two builds side by side: every output of both programs, byte for byte.

Usage, from the project's root:
    python3 tests/compare_builds.py OLD_BUILD NEW_BUILD [--corpus DIR] [--count N] [--jobs J]

OLD_BUILD and NEW_BUILD are build folders holding kelvoran and kelvoran-view, e.g.
    python3 tests/compare_builds.py /path/to/old/build build

Each program run gets a fresh temporary folder holding only its input, so that the names on the
console and the destinations are the same for both builds. The inputs: every file of the corpus
(default ../shared/corpus beside the project), of examples/ and of fuzz/corpus/, and N (default
2,000) generated ones (art-like bytes from a fixed seed: colours, cursor moves, clears, runs,
raw AVATAR code bytes, 0x1A, SAUCE records with and without a 0x1A before them). Each source is
converted by `kelvoran` and by `kelvoran -s`, and drawn by `kelvoran-view`, as are both
conversions; a generated source is also drawn as AVATAR (named .avt). A set of error cases
follows (no arguments, a missing source, the same file twice, an existing .ans destination,
/dev/full, a folder, standard input, /dev/zero). For every run the destination folder's files,
standard error (a pipe), standard output and the exit status are compared; a run that does not
end within the timeout counts as status "timeout".

Prints the number of cases, how many are identical, the count per kind of run, and the first
differing cases with what differs. Exits 1 when any case differs, 2 on a usage error.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TIMEOUT = 10
SHOWN = 10


class Build:
    def __init__(self, folder):
        self.programs = {name: os.path.join(os.path.abspath(folder), name)
                         for name in ("kelvoran", "kelvoran-view")}


# --- generated inputs -----------------------------------------------------------------------

COLOURS = ["", "0", "1", "5", "7", "01", "22", "25", "39", "49", "38;5;4", "2", "4", "8"] + \
    [str(n) for n in range(30, 38)] + [str(n) for n in range(40, 48)]
ODD_SEQUENCES = [b"\x1b[s", b"\x1b[u", b"\x1b[?7h", b"\x1b[7h", b"\x1b[>2A", b"\x1b[2 A", b"\x1b[=1h",
                 b"\x1b[6n", b"\x1b[0;1;5;37;44;m", b"\x1bc", b"\x1b", b"\x1b[1X", b"\x1b[" + b"9" * 300 + b"m",
                 b"\x1b[!p", b"\x1b[?25l", b"\x1b[3;4r"]


def Number(rng):
    return rng.choice(["", "0", "1", "2", "3", "9", "24", "80", "99", "255", "256", "300"])


def Token(rng):
    pick = rng.random()
    if pick < 0.30:
        return bytes(rng.choice(b" .:oO#@_-=|\\/'`" + bytes(range(0xB0, 0xE0))) for _ in range(rng.randint(1, 40)))
    if pick < 0.40:
        glyph = rng.choice(b" \xdb\xb0\xb1\xb2\xdcA-\x00\xff\x1b\x1a\x16\x19\x0c")
        return bytes([glyph]) * rng.choice([2, 3, 4, 5, 79, 80, 81, 255, 256, 600])
    if pick < 0.55:
        return b"\x1b[" + ";".join(rng.choice(COLOURS) for _ in range(rng.randint(1, 4))).encode() + b"m"
    if pick < 0.63:
        return b"\x1b[" + Number(rng).encode() + rng.choice(b"ABCD").to_bytes(1, "big")
    if pick < 0.68:
        return b"\x1b[%s;%s%c" % (Number(rng).encode(), Number(rng).encode(), rng.choice(b"Hf"))
    if pick < 0.72:
        return rng.choice([b"\x1b[2J", b"\x1b[J", b"\x1b[1J", b"\x1b[K", b"\x1b[1K", b"\x1b[2K", b"\x1b[0K"])
    if pick < 0.77:
        return rng.choice(ODD_SEQUENCES)
    if pick < 0.92:
        return rng.choice([b"\r\n", b"\r\n", b"\n", b"\r", b"\t", b"\b", b"\r\n\r\n"])
    if pick < 0.99:
        return rng.choice([b"\x00", b"\x07", b"\x0c", b"\x16\x01\x1f", b"\x16\x08\x05\x05", b"\x16",
                           b"\x19\xdb\x10", b"\x19", b"\x7f", b"\xff", b"\x05", b"\x0b"])
    return b"\x1a"


def Sauce(rng, text_length):
    comments = rng.choice([0, 0, 1, 2])
    record = bytearray(b"SAUCE00" + bytes(rng.randrange(32, 127) for _ in range(121)))
    record[90:94] = text_length.to_bytes(4, "little")
    record[94], record[95] = 1, rng.choice([1, 5])
    record[104] = comments
    block = b"COMNT" + b"x" * 64 * comments if comments else b""
    if comments and rng.random() < 0.3:
        block = block[1:]  # a block that does not begin with COMNT
    return rng.choice([b"\x1a", b"\x1a", b""]) + block + bytes(record)


def Generated(count):
    rng = random.Random(19)
    for i in range(count):
        size = rng.choice([0, 1, 5, 20, 100, 400, 400, 1500])
        data = b"".join(Token(rng) for _ in range(size))
        if i % 97 == 0:
            data += b"\x1b[9999B" * 2 + b"X"  # past the screen engine's page
        if rng.random() < 0.25:
            data += Sauce(rng, len(data))
        yield "generated/%04d" % i, "g%04d.ans" % i, data


# --- cases ----------------------------------------------------------------------------------

def Files(folder):
    """The files of FOLDER; a name without a dot gets .ans, as the converter would look for it."""
    return [(os.path.join(os.path.basename(folder), name), name if "." in name else name + ".ans",
             open(os.path.join(folder, name), "rb").read())
            for name in sorted(os.listdir(folder)) if os.path.isfile(os.path.join(folder, name))]


def IsAvatar(name):
    return name.lower().endswith(".avt")


def ErrorCases(sample):
    """(case, program, arguments, files in the folder, standard input). A file is its bytes, a link
    (to a device, as the names of /dev hold no dot and would get an extension) or None (a folder)."""
    source = {"x.ans": sample}
    return [
        ("no arguments", "kelvoran", [], {}, None),
        ("--help", "kelvoran", ["--help"], {}, None),
        ("--version", "kelvoran", ["--version"], {}, None),
        ("missing source", "kelvoran", ["missing"], {}, None),
        ("missing source -s", "kelvoran", ["-s", "missing.ans"], {}, None),
        ("missing source, viewer", "kelvoran-view", ["missing.ans"], {}, None),
        ("same file twice", "kelvoran", ["x.ans", "x.ans"], source, None),
        ("same file in other case", "kelvoran", ["x.ans", "X.ANS"], source, None),
        ("same file by another path", "kelvoran", ["x.ans", "./x.ans"], source, None),
        ("existing .ans destination", "kelvoran", ["x.ans", "y.ans"], dict(source, **{"y.ans": b"keep"}), None),
        ("/dev/full destination", "kelvoran", ["x.ans", "full.avt"], dict(source, **{"full.avt": "/dev/full"}), None),
        ("/dev/full destination -s", "kelvoran", ["-s", "x.ans", "full.avt"], dict(source, **{"full.avt": "/dev/full"}),
         None),
        ("folder as source", "kelvoran", ["sub/"], {"sub/": None}, None),
        ("folder as destination", "kelvoran", ["x.ans", "sub"], dict(source, **{"sub/": None}), None),
        ("standard input", "kelvoran", ["in.ans", "out.avt"], {"in.ans": "/dev/stdin"}, sample),
        ("standard input -s", "kelvoran", ["-s", "in.ans", "out.avt"], {"in.ans": "/dev/stdin"}, sample),
        ("/dev/zero -s", "kelvoran", ["-s", "zero.ans", "z.avt"], {"zero.ans": "/dev/zero"}, None),
        ("/dev/zero, viewer", "kelvoran-view", ["/dev/zero"], {}, None),
        ("viewer, no arguments", "kelvoran-view", [], {}, None),
        ("viewer, two files", "kelvoran-view", ["x.ans", "x.avt"], dict(source, **{"x.avt": sample}), None),
    ]


def Run(build, program, args, files, stdin):
    """Runs one program in a new folder holding FILES; returns what it left and printed."""
    folder = tempfile.mkdtemp(prefix="kelvoran-compare.")
    try:
        for name, data in files.items():
            path = os.path.join(folder, name)
            if data is None:
                os.makedirs(path)
            elif isinstance(data, str):
                os.symlink(data, path)
            else:
                with open(path, "wb") as f:
                    f.write(data)
        try:
            p = subprocess.run([build.programs[program]] + args, cwd=folder, capture_output=True, timeout=TIMEOUT,
                               input=stdin, stdin=None if stdin is not None else subprocess.DEVNULL)
            outcome = {"status": p.returncode, "stdout": p.stdout, "stderr": p.stderr}
        except subprocess.TimeoutExpired:
            outcome = {"status": "timeout", "stdout": b"", "stderr": b""}
        for top, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(top, name)
                if os.path.islink(path):
                    continue
                with open(path, "rb") as f:
                    outcome["file " + os.path.relpath(path, folder)] = f.read()
        return outcome
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def Difference(old, new):
    """What differs between two outcomes, or None."""
    for key in sorted(set(old) | set(new)):
        a, b = old.get(key), new.get(key)
        if a == b:
            continue
        if a is None or b is None:
            return "%s only in %s" % (key, "new" if a is None else "old")
        if key == "status":
            return "status %s, was %s" % (b, a)
        at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
        return "%s differs from byte %d (%d bytes, was %d)" % (key, at, len(b), len(a))
    return None


def CompareInput(old, new, case, name, data):
    """Both builds on one source: its conversions, its drawing and the drawings of the conversions."""
    results = []

    def Both(kind, program, args, files, stdin=None):
        a, b = Run(old, program, args, files, stdin), Run(new, program, args, files, stdin)
        results.append((kind, "%s: %s" % (case, " ".join([program] + args)), Difference(a, b)))
        return a, b

    if not IsAvatar(name):
        for kind, args in (("kelvoran", []), ("kelvoran -s", ["-s"])):
            a, b = Both(kind, "kelvoran", args + [name], {name: data})
            for side, build in ((a, old), (b, new)):
                for key in sorted(k for k in side if k.startswith("file ") and IsAvatar(k)):
                    shown = key[5:]
                    side["view " + shown] = Run(build, "kelvoran-view", [shown], {shown: side[key]}, None)
            for key in sorted(k for k in set(a) | set(b) if k.startswith("view ")):
                results.append(("kelvoran-view on conversions", "%s: %s then %s" % (case, " ".join(["kelvoran"] + args), key),
                                Difference(a.get(key, {}), b.get(key, {}))))
    Both("kelvoran-view", "kelvoran-view", [name], {name: data})
    if case.startswith("generated/"):
        shown = name[:-4] + ".avt"
        Both("kelvoran-view as AVATAR", "kelvoran-view", [shown], {shown: data})
    return results


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--corpus", default=os.path.join(ROOT, "..", "shared", "corpus"))
    ap.add_argument("--count", type=int, default=2000, help="generated inputs (default 2000)")
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    old, new = Build(a.old), Build(a.new)
    for build in (old, new):
        for path in build.programs.values():
            if not os.access(path, os.X_OK):
                sys.exit("compare_builds.py: no program at %s" % path)
    if not os.path.isdir(a.corpus):
        sys.exit("compare_builds.py: no corpus folder at %s" % a.corpus)
    inputs = Files(a.corpus) + Files(os.path.join(ROOT, "examples")) + Files(os.path.join(ROOT, "fuzz", "corpus"))
    inputs += list(Generated(a.count))
    sample = open(os.path.join(ROOT, "examples", "studio.ans"), "rb").read()

    def Error(c):
        case, program, args, files, stdin = c
        return [("error cases", "%s: %s" % (case, " ".join([program] + args)),
                 Difference(Run(old, program, args, files, stdin), Run(new, program, args, files, stdin)))]

    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        jobs = [ex.submit(CompareInput, old, new, *i) for i in inputs] + \
            [ex.submit(Error, c) for c in ErrorCases(sample)]
        results = [r for j in jobs for r in j.result()]

    differing = [(case, what) for _, case, what in results if what]
    print("%d cases from %d inputs and %d error cases: %d identical, %d differing"
          % (len(results), len(inputs), len(ErrorCases(sample)), len(results) - len(differing), len(differing)))
    kinds = {}
    for kind, _, what in results:
        counts = kinds.setdefault(kind, [0, 0])
        counts[0] += 1
        counts[1] += what is None
    for kind, (total, same) in kinds.items():
        print("  %-30s %5d cases, %5d identical" % (kind, total, same))
    for case, what in differing[:SHOWN]:
        print("differs: %s: %s" % (case, what))
    if len(differing) > SHOWN:
        print("... and %d more" % (len(differing) - SHOWN))
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
