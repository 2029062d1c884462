#!/usr/bin/env python3
"""Tall art after a coloured clear, judged by Qodem, a real terminal, in an 80 x 25 window, where
the art scrolls: each source below is sent as a BBS sends art (each LF as CR LF, QODEM_LINE=crlf)
and drawn by Qodem's ANSI emulation; its `kelvoran --screen` conversion is drawn by the AVATAR
emulation on a raw line. The two screens must match cell by cell as they look, cursor included.
The conversion drawn in an 80 x 400 window, where nothing scrolls, must show the same 25 rows
around the cursor: a coloured clear that a tall window would paint below row 25 is painted only
where the 25-row screen shows it.

A row that scrolls in is grey on black whatever the attribute in force, as Qodem fills it.

Usage (CTest runs it under the label qodem, in the normal build only):
    qodem_scroll_test.py QODEM_TOOLS KELVORAN QODEM_BUILD

Qodem is built as the Qodem screen test builds it (qodem_screen_test.py); without the tools the
test is skipped (exit 77)."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qodem_screen_test as screen_test  # noqa: E402

ESC = b"\x1b"


def Lines(count, end=b"\r\n", width=None, before=b"", after=b""):
    out = b""
    for i in range(count):
        text = b"line %d" % (i + 1)
        if width:
            text = (text * 20)[:width]
        out += before + text + after + end
    return out


CASES = [
    ("blue clear, reset, 30 CR LF lines", ESC + b"[44m" + ESC + b"[2J" + ESC + b"[0m" + Lines(30)),
    ("blue clear, reset, 30 bare LF lines", ESC + b"[44m" + ESC + b"[2J" + ESC + b"[0m" + Lines(30, b"\n")),
    ("blue clear, reset, 30 full rows that wrap", ESC + b"[44m" + ESC + b"[2J" + ESC + b"[0m" + Lines(30, b"", 80)),
    ("blinking blue clear, reset, 28 lines", ESC + b"[5;44m" + ESC + b"[2J" + ESC + b"[0m" + Lines(28)),
    ("cyan clear, coloured text reset at each line end",
     ESC + b"[46m" + ESC + b"[2J" + Lines(40, before=ESC + b"[1;33;41m", after=ESC + b"[0m")),
    ("red clear, reset, 27 lines, then up two rows and a mark",
     ESC + b"[41m" + ESC + b"[2J" + ESC + b"[0m" + Lines(27) + ESC + b"[2A" + ESC + b"[5CX"),
    ("blue clear, the line ends in blue", ESC + b"[44m" + ESC + b"[2J" + Lines(30)),
    ("no clear, the line ends in red", ESC + b"[41m" + Lines(30) + ESC + b"[0m"),
    ("no clear, full rows in green that wrap", ESC + b"[42m" + Lines(28, b"", 80) + ESC + b"[0m"),
]


def Differences(a, b, compare, offset=0):
    """Rows of b from `offset` against the rows of a, as they look, and the cursor."""
    notes = []
    cells = 0
    for row in range(25):
        for column in range(80):
            if compare.qd.visible(a.cells[row][column]) != compare.qd.visible(b.cells[row + offset][column]):
                cells += 1
    if cells:
        notes.append("%d cells differ" % cells)
    if (a.cursor[0] + offset, a.cursor[1]) != b.cursor:
        notes.append("cursor %d,%d, the source's %d,%d" % (b.cursor[0] + 1 - offset, b.cursor[1] + 1,
                                                           a.cursor[0] + 1, a.cursor[1] + 1))
    return "; ".join(notes)


def Judge(source, kelvoran, compare, draw):
    work = tempfile.mkdtemp(prefix="kelvoran-scroll.")
    try:
        path = os.path.join(work, "art.ans")
        with open(path, "wb") as f:
            f.write(source)
        output = compare.convert(path, kelvoran, ["--screen"])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    ansi = draw.draw(source, "ansi", rows=25, line="crlf")
    avatar = draw.draw(output, "avatar", rows=25, line="raw")
    tall = draw.draw(output, "avatar", rows=400, line="raw")
    short = Differences(ansi, avatar, compare)
    # The 25-row window shows the rows up to the cursor's: the tall one, the same rows.
    offset = tall.cursor[0] - avatar.cursor[0]
    painted = Differences(avatar, tall, compare, offset) if offset >= 0 else "the cursor is higher in 80 x 400"
    return short, painted


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    tools, kelvoran, qodem_build = sys.argv[1:]
    if not os.path.isfile(os.path.join(tools, "build.sh")):
        screen_test.Skip("no Qodem tools at %s" % tools)
    screen_test.BuildQodem(tools, os.path.abspath(qodem_build))
    sys.path.insert(0, os.path.abspath(tools))
    import compare  # noqa: E402
    import draw  # noqa: E402
    draw.QODEM = os.path.join(os.path.abspath(qodem_build), "qodem")
    kelvoran = os.path.abspath(kelvoran)
    failed = 0
    for name, source in CASES:
        # A busy machine can leave Qodem drawing after the capture settles: a difference counts
        # only when a second drawing shows it too.
        short, painted = Judge(source, kelvoran, compare, draw)
        if short or painted:
            short, painted = Judge(source, kelvoran, compare, draw)
        if painted:
            print("%s: 80 x 400 shows otherwise than 80 x 25: %s" % (name, painted))
            failed += 1
        if short:
            print("%s: 80 x 25: %s" % (name, short))
            failed += 1
    print("%d cases, %d failed" % (len(CASES), failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
