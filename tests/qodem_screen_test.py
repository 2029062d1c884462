#!/usr/bin/env python3
"""A judge outside our own screen model: Qodem, a real AVATAR terminal, draws every `.ans` of an
art folder with its ANSI emulation, sent as a BBS sends art (each LF as CR LF, QODEM_LINE=crlf),
and the `kelvoran --screen` conversion with its AVATAR emulation on a raw line (AVATAR travels as
binary), in an 80 x 25 window (tall art scrolls) and in an 80 x 1000 one (it does not). The two
screens must match cell by cell as they look, and the cursor must be left in the same place.
Where the source itself draws differently in the two windows (a position below row 25 or a move
up after the screen has scrolled: a 25-row screen and a tall one place it on other rows), the
conversion must draw as the source in one of them; such files are counted apart.
A table of small probes shows each quirk of Qodem's that makes real art differ, and fails when
one stops differing.

Usage (CTest runs it under the label qodem, in the normal build only):
    qodem_screen_test.py QODEM_TOOLS ART_FOLDER KELVORAN QODEM_BUILD [--jobs J]

Qodem is built with QODEM_TOOLS/build.sh into QODEM_BUILD unless QODEM_BUILD/qodem exists. Its
needs (libncurses-dev, tmux, a C compiler, make) are installed with apt-get when missing and the
test runs as root; otherwise it is skipped (exit 77), as it is without the tools or the art."""
import argparse
import collections
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
# Every file draws as its source today; a file named here would be allowed to differ.
EXPECTED_DIFFERENT = set()


def Skip(why):
    print("Skipped: %s" % why)
    sys.exit(SKIP)


def Missing():
    packages = [] if subprocess.run(["dpkg", "-s", "libncurses-dev", "tmux"], capture_output=True).returncode == 0 \
        else ["libncurses-dev", "tmux"]
    packages += [p for p, tool in (("gcc", "cc"), ("make", "make")) if not shutil.which(tool)]
    return packages


def BuildQodem(tools, folder):
    if os.access(os.path.join(folder, "qodem"), os.X_OK):
        return
    if not shutil.which("dpkg"):
        Skip("Qodem's build checks its needs with dpkg, which this system lacks")
    missing = Missing()
    if missing and os.geteuid() != 0:
        Skip("Qodem needs %s; run as root to install them" % ", ".join(missing))
    if missing:
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(["apt-get", "update", "-qq"], check=True, env=env)
        subprocess.run(["apt-get", "install", "-y", "-qq"] + missing, check=True, env=env)
    # build.sh runs make with $(nproc) jobs; nproc reads OMP_NUM_THREADS, which holds it to 4.
    subprocess.run(["sh", os.path.join(tools, "build.sh"), folder], check=True,
                   env=dict(os.environ, OMP_NUM_THREADS="4"))


# The tall window is taller than any real art: one that scrolls shows Qodem's own artefacts of
# scrolling (a full row's last glyph in column 80 of shorter rows below it).
WINDOWS = (25, 1000)
SAME, SOURCE_DIFFERS, DIFFERS = "same", "source-differs", "differs"

E = b"\x1b"
# Each probe, what Qodem makes of it against the --screen conversion, and why.
QUIRKS = [
    ("cursor-forward", E + b"[43mA" + E + b"[3CB\r\n" + E + b"[0mC", DIFFERS,
     "Qodem paints the cells ESC[nC passes past a row's written end in the colour in force; "
     "a PC screen and ansilove only move the cursor"),
    ("rgb", b"A" + E + b"[1;129;149;157tB" + E + b"[0;1;2;3tC", DIFFERS,
     "Qodem draws a sequence it does not know (here 24-bit colour, ESC[...t) as text; a PC screen ignores it"),
    ("below-row-25", b"top" + E + b"[30;5HX", SOURCE_DIFFERS,
     "a 25-row screen stops a position at its last row, a tall one does not"),
]


def Window(tall, rows):
    """The rows of a tall window that a screen of `rows` rows shows once the art has scrolled it,
    and the cursor there."""
    used = max(tall.used_rows(), tall.cursor[0] + 1)
    top = max(0, used - rows)
    return type(tall)(tall.cells[top:top + rows], (tall.cursor[0] - top, tall.cursor[1]))


def Notes(rows, ansi, avatar, compare):
    notes = []
    cells = compare.differing(ansi, avatar)
    if cells:
        notes.append("80 x %d: %d cells differ in rows %s"
                     % (rows, sum(len(c) for c in cells.values()),
                        ", ".join(str(r + 1) for r in sorted(cells)[:5])))
    if ansi.cursor != avatar.cursor:
        notes.append("80 x %d: cursor %d,%d, the source's %d,%d"
                     % ((rows,) + tuple(v + 1 for v in avatar.cursor + ansi.cursor)))
    return notes


def Judge(path, kelvoran, compare, draw):
    """(SAME, None) when Qodem draws the conversion as the source in both windows; (SOURCE_DIFFERS,
    what) when the source itself draws differently in them and the conversion draws as it in one;
    else (DIFFERS, what)."""
    with open(path, "rb") as f:
        source = f.read()
    try:
        output = compare.convert(path, kelvoran, ["--screen"])
    except RuntimeError as e:
        return DIFFERS, str(e)
    notes, sources, agreed = [], {}, False
    for rows in WINDOWS:
        sources[rows] = draw.draw(source, "ansi", rows=rows, line="crlf")
        avatar = draw.draw(output, "avatar", rows=rows, line="raw")
        window_notes = Notes(rows, sources[rows], avatar, compare)
        agreed = agreed or not window_notes
        notes += window_notes
    if not notes:
        return SAME, None
    short, tall = WINDOWS
    if agreed and Notes(short, sources[short], Window(sources[tall], short), compare):
        return SOURCE_DIFFERS, "; ".join(notes)
    return DIFFERS, "; ".join(notes)


def JudgeProbes(kelvoran, compare, draw):
    """Each probe's verdict must be the table's: a quirk that stops differing is taken off it."""
    failed = 0
    work = tempfile.mkdtemp(prefix="qodem-probe.")
    try:
        for name, data, expected, reason in QUIRKS:
            path = os.path.join(work, name + ".ans")
            with open(path, "wb") as f:
                f.write(data)
            verdict, what = Judge(path, kelvoran, compare, draw)
            good = verdict == expected
            failed += not good
            print("probe %s: %s, %s (%s)%s" % (name, verdict, "as expected" if good else "WRONG, expected "
                                               + expected, reason, ": " + what if what else ""))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tools")
    ap.add_argument("art")
    ap.add_argument("kelvoran")
    ap.add_argument("qodem_build")
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.tools, "build.sh")):
        Skip("no Qodem tools at %s" % a.tools)
    if not os.path.isdir(a.art):
        Skip("no art at %s" % a.art)
    BuildQodem(a.tools, os.path.abspath(a.qodem_build))
    sys.path.insert(0, os.path.abspath(a.tools))
    import compare  # noqa: E402
    import draw  # noqa: E402
    draw.QODEM = os.path.join(os.path.abspath(a.qodem_build), "qodem")
    kelvoran = os.path.abspath(a.kelvoran)
    files = sorted(os.path.join(a.art, f) for f in os.listdir(a.art)
                   if f.lower().endswith(".ans") and os.path.isfile(os.path.join(a.art, f)))
    if not files:
        sys.exit("no .ans files in %s" % a.art)

    def Twice(path):
        # A busy machine can leave Qodem drawing after the capture settles: a difference counts
        # only when a second drawing shows it too.
        first = Judge(path, kelvoran, compare, draw)
        return first if first[0] == SAME else Judge(path, kelvoran, compare, draw)

    failed = JudgeProbes(kelvoran, compare, draw)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        verdicts = dict(zip(files, ex.map(Twice, files)))
    for path, (verdict, what) in verdicts.items():
        name = os.path.basename(path)
        if verdict == SOURCE_DIFFERS:
            print("%s: the source itself draws differently at 80 x %d and 80 x %d: %s" % ((name,) + WINDOWS + (what,)))
        elif verdict == DIFFERS and name not in EXPECTED_DIFFERENT:
            print("%s: %s" % (name, what))
            failed += 1
        elif verdict != DIFFERS and name in EXPECTED_DIFFERENT:
            print("%s: draws as its source now; take it off the expected differences" % name)
            failed += 1
    count = collections.Counter(verdict for verdict, _ in verdicts.values())
    print("Qodem draws %d of %d --screen conversions as their sources at 80 x %d and 80 x %d, and %d more"
          " in one of them where the source itself draws differently in the two (%d expected to differ)"
          % ((count[SAME], len(files)) + WINDOWS + (count[SOURCE_DIFFERS], len(EXPECTED_DIFFERENT))))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
