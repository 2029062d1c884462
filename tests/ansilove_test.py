#!/usr/bin/env python3
"""A judge outside our own pictures' reading: the `ansilove` command draws each `.ans` of an art
folder with `-S` (the SAUCE record's width, iCE flag and letter spacing), and `kelvoran-view
--png` must draw the same picture, pixel for pixel. Art made here for widths 100, 132 and 160 is
judged the same way, and its page written with `--ansi` must draw as its source again, in our
pictures and in ansilove's.

A file named in EXPECTED_DIFFERENT, with the reason, must differ, so that the reason is checked;
any other file that differs is named and fails the test.

Usage (CTest runs it under the label ansilove):
    ansilove_test.py ART_FOLDER KELVORAN_VIEW
Without the ansilove command or the art the test is skipped (exit 77)."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import read_png  # noqa: E402

SKIP = 77
# ansilove's known readings of its own (ignoring a bare CR, reading unknown sequences its own way,
# a TAB as 8 columns, a clear's colour left out, no scrolling below row 25) would be listed here
# by file name with their reason; none of the shared art meets them today.
EXPECTED_DIFFERENT = {}
ESC = b"\x1b"
# Small files of readings met on real art that is not in the repository. Those with a reason are
# where ansilove departs from a PC screen and we keep the screen's: each must still differ, so
# that the reason is checked; the others must draw alike.
CASES = [
    # A row that scrolls in below the screen's 25 is grey on black whatever the colour in force,
    # as ansilove's canvas, which never scrolls, is black there.
    ("scrolled.ans", b"x\r\n" * 30 + ESC + b"[44m" + b"A" * 80 + ESC + b"[0mB", None),
    ("scrolled-lines.ans", b"x\r\n" * 24 + ESC + b"[44m" + b"blue\r\n" * 6 + b"blue" + ESC + b"[0m", None),
    ("past-edge.ans", b"A" + ESC + b"[1;90HX",
     "a PC screen stops a position at the last column; ansilove loses the glyphs past its right edge"
     " up to the next line end"),
    ("rgb.ans", ESC + b"[1;129;149;157t\xdb" + ESC + b"[47m" + ESC + b"[0;157;174;179t\xb2 text",
     "ansilove paints the 24-bit colour of ESC[...t; a PC screen has 16 colours and ignores it"),
]


def Record(width, rows):
    """A SAUCE record of ANSI character art `width` columns wide."""
    record = b"SAUCE00" + b" " * 83 + b"\x00\x00\x00\x00\x01\x01"
    record += width.to_bytes(2, "little") + rows.to_bytes(2, "little") + b"\x00" * 4 + b"\x00\x00"
    return record + b"\x00" * 22


def WideArt(width):
    """Rows shorter than the page, as wide as it and wider, in colours, with moves and bare LFs."""
    out = b""
    for row in range(12):
        colour = ESC + b"[%d;%d;%dm" % (row % 2, 30 + row % 8, 40 + (row * 3) % 8)
        length = [width // 3, width, width + 7, width - 1][row % 4]
        text = bytes(0x41 + (row + i) % 26 for i in range(length))
        move = ESC + b"[%dC" % (width // 2) if row % 5 == 0 else b""
        out += colour + move + text + ESC + b"[0m" + (b"\n" if row % 3 else b"\r\n")
    return out + b"\x1a" + Record(width, 25)


def Picture(command, path):
    """The pixels of the picture the command writes (OUT is replaced by its name), or why none."""
    out = path + ".png"
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run([out if word == "OUT" else word for word in command], capture_output=True)
    if not os.path.exists(out):
        return "%s wrote no picture: %s" % (command[0], (run.stderr or run.stdout).decode(errors="replace").strip())
    return read_png(out)


def Differs(path, view):
    """What differs between our picture of the file and ansilove's, or nothing."""
    ours = Picture([view, "--png", path, "-o", "OUT"], path + ".ours")
    theirs = Picture(["ansilove", "-S", "-q", "-o", "OUT", path], path + ".ansilove")
    for picture in (ours, theirs):
        if isinstance(picture, str):
            return picture
    if ours[:2] != theirs[:2]:
        return "%d x %d pixels, ansilove's %d x %d" % (ours[0], ours[1], theirs[0], theirs[1])
    pixels = sum(a != b for row_a, row_b in zip(ours[2], theirs[2]) for a, b in zip(row_a, row_b))
    return "%d pixels differ" % pixels if pixels else ""


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    art, view = sys.argv[1], os.path.abspath(sys.argv[2])
    if not shutil.which("ansilove"):
        print("Skipped: no ansilove command (Debian package ansilove)")
        sys.exit(SKIP)
    if not os.path.isdir(art):
        print("Skipped: no art at %s" % art)
        sys.exit(SKIP)
    names = sorted(f for f in os.listdir(art) if f.lower().endswith(".ans"))
    work = tempfile.mkdtemp(prefix="kelvoran-ansilove.")
    failed = same = 0
    try:
        for name in names:
            path = os.path.join(work, name)
            shutil.copy(os.path.join(art, name), path)
            what = Differs(path, view)
            reason = EXPECTED_DIFFERENT.get(name)
            if what and not reason:
                print("%s: %s" % (name, what))
                failed += 1
            elif reason and not what:
                print("%s: draws as ansilove now; take it off the expected differences (%s)" % (name, reason))
                failed += 1
            elif reason:
                print("%s: differs as expected (%s): %s" % (name, reason, what))
            same += not what
        print("%d of %d files of %s draw as ansilove -S draws them" % (same, len(names), art))
        for name, data, reason in CASES:
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(data)
            what = Differs(path, view)
            if what and not reason:
                print("%s: %s" % (name, what))
                failed += 1
            elif reason and not what:
                print("%s: draws as ansilove now; take off its reason (%s)" % (name, reason))
                failed += 1
            elif reason:
                print("%s: differs as expected (%s): %s" % (name, reason, what))
        for width in (100, 132, 160):
            path = os.path.join(work, "wide%d.ans" % width)
            with open(path, "wb") as f:
                f.write(WideArt(width))
            what = Differs(path, view)
            if what:
                print("%d columns: %s" % (width, what))
                failed += 1
            back = os.path.join(work, "back%d.ans" % width)
            subprocess.run([view, "--ansi", path, "-o", back], check=True, capture_output=True)
            compared = subprocess.run([view, "--compare", "--cursor", path, back], capture_output=True)
            if compared.returncode != 0:
                print("%d columns, --ansi drawn back: %s" % (width, compared.stdout.decode().strip()))
                failed += 1
            what = Differs(back, view)
            if what:
                print("%d columns, --ansi drawn by ansilove: %s" % (width, what))
                failed += 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
