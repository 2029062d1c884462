#!/usr/bin/env python3
"""Judges outside our own screen model for the formats `kelvoran --to` writes: every `.ans` of an
art folder is converted in one run (`kelvoran -q --to=FORMAT -t DIR`), and a reader we did not
write draws each output beside the source:

  ans      Qodem's ANSI emulation draws the output and the source (cells as they look, cursor).
  pipe     a BBS package's own pipe-code reader (PIPECODES/run.sh, under Node) turns the output
           into ANSI, which Qodem draws beside the source (cells; a pipe-code file has no cursor
           codes).
  utf8ans  a real terminal: the output is shown in tmux in UTF-8 and read back with capture-pane
           (every cell of it, coloured blanks past a row's written end too); Qodem draws the
           source, its triangles for 10h and 11h read as the usual ones. Probes hold both true.
  pcb      the `ansilove` command draws the output with its PCBoard loader and the source with its
           ANSI loader: the pictures must match pixel for pixel, but for the source's `@`, which
           the PCBoard loader cannot draw (see AT_PROBE).

Qodem's window is 80 columns wide: `ans` art of another width (its SAUCE record's) is drawn by the
`ansilove` command at that width instead, source and output alike (pixel for pixel). A pipe-code
file without iCE colours has no blink (`|24`-`|31` are written only where the record says iCE):
there the blink bit is left out of the comparison, on both sides. `utf8ans` art of another width
is shown by tmux at that width, the source copied into UTF-8 by iconv beside the output.

At least 97 % of the files must draw alike, and only files named in EXCEPTIONS (with the reason)
may differ. Usage (CTest runs it under the labels judge and qodem):
    format_judges.py FORMAT ART_FOLDER KELVORAN QODEM_TOOLS QODEM_BUILD [PIPECODES] [--jobs J]

Without the art, a tool or its packages (and not root to install them), the test is skipped
(exit 77). Qodem is built as tests/qodem_screen_test.py builds it."""
import argparse
import concurrent.futures
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_pixels  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "judges"))
import reader_judges  # noqa: E402

SKIP = 77
SHARE = 0.97

# Files of the shared corpus that a judge draws differently, with the reason; a file named here
# that draws alike is reported, so that the table stays true.
EXCEPTIONS = {
    "ans": {},
    "pipe": {},
    "utf8ans": {},
    "pcb": {},
}

# Quirks of the ansilove command's two loaders: what one does that the other does not, and the
# options that draw the source so that the two agree where the files mean the same.
ANSILOVE_QUIRKS = [
    # The PCBoard loader draws a background of 8-F (attribute bit 7) as a bright background, where
    # the ANSI loader without iCE colours draws the plain background: the source is drawn with
    # iCE colours.
    ("bit 7 is a bright background in the PCBoard loader", ["-i"]),
]
# No option evens this one out: the PCBoard loader drops every `@` that starts no code it knows, so
# no PCBoard file shows an `@` there, and the `pcb` writer writes a blank in the cell's background
# instead. A cell the source's picture shows as the `@` glyph is judged as that blank, and only
# while the loader still drops a lone `@` (AT_PROBE draws as AT_DROPPED).
AT_PROBE, AT_DROPPED = b"mail@home\r\n", b"mailhome\r\n"
# A source and a PCBoard file around an `@`, and whether the judge must take them as alike: the
# blank stands for the `@` only in the `@` cell's background.
AT_SOURCE = b"\x1b[1;33;44ma@b\x1b[0m\r\n"
AT_CASES = [
    ("a blank in the @ cell's background", AT_SOURCE, b"@X1Ea b@X07\r\n", True),
    ("a blank in the @ glyph's colour", AT_SOURCE, b"@X1Ea@XEE @X1Eb@X07\r\n", False),
    ("a blank in another background", AT_SOURCE, b"@X1Ea@X07 @X1Eb@X07\r\n", False),
    ("a lone @ written, and dropped", AT_SOURCE, b"@X1Ea@b@X07\r\n", False),
    ("a blank for another glyph", b"\x1b[1;33;44maxb\x1b[0m\r\n", b"@X1Ea b@X07\r\n", False),
]


def Skip(why):
    print("Skipped: %s" % why)
    sys.exit(SKIP)


def Convert(kelvoran, fmt, files, out):
    run = subprocess.run([kelvoran, "-q", "--to=" + fmt, "-t", out] + files, capture_output=True, timeout=300)
    if run.returncode != 0:
        sys.exit("kelvoran --to=%s failed (%d): %s" % (fmt, run.returncode, run.stderr.decode(errors="replace")))


def SauceRecord(data):
    """The 128-byte SAUCE record at the end of the file, or None."""
    record = data[-128:]
    return record if len(record) == 128 and record.startswith(b"SAUCE00") else None


def SauceColumns(data):
    """The width a character file's record gives (TInfo1), else 80."""
    record = SauceRecord(data)
    columns = record[96] | record[97] << 8 if record and record[94] == 1 else 0
    return columns or 80


def SauceIceColours(data):
    record = SauceRecord(data)
    return bool(record and record[105] & 1)


def CutAtEnd(data):
    """The text a BBS sends: up to the Ctrl-Z before the record (our outputs hold no other)."""
    end = data.find(b"\x1a")
    return data if end < 0 else data[:end]


def DifferingCells(compare, a, b):
    cells = compare.differing(a, b)
    return sum(len(c) for c in cells.values()), sorted(cells)


def Verdict(count, rows, cursors=None):
    notes = []
    if count:
        notes.append("%d cells differ in rows %s" % (count, ", ".join(str(r + 1) for r in rows[:5])))
    if cursors and cursors[0] != cursors[1]:
        notes.append("cursor %d,%d, the source's %d,%d" % tuple(v + 1 for v in cursors[1] + cursors[0]))
    return "; ".join(notes) or None


# --- a real terminal: tmux in UTF-8 -------------------------------------------------------------

def TmuxCapture(draw, data, rows, columns, line, timeout):
    """The cells capture-pane reports of tmux's screen after the bytes are written to it, and the
    cursor."""
    work = tempfile.mkdtemp(prefix="utf8-judge.")
    sock = "uj%d_%s" % (os.getpid(), os.path.basename(work).split(".")[-1])
    try:
        shown, done = os.path.join(work, "shown"), os.path.join(work, "done")
        with open(shown, "wb") as f:
            f.write(data)
        stty = "opost onlcr" if line == "crlf" else "-opost"
        cmd = "stty %s -echo; cat %s; : > %s; exec sleep 100000" % (stty, shlex.quote(shown), shlex.quote(done))
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("TMUX", None)
        subprocess.run(["tmux", "-u", "-L", sock, "-f", "/dev/null", "new-session", "-d", "-x", str(columns), "-y",
                        str(rows), "-s", "u", "sh", "-c", cmd], check=True, env=env)
        try:
            start = time.time()
            while not os.path.exists(done) and time.time() - start < timeout:
                time.sleep(0.05)
            capture = subprocess.run(["tmux", "-L", sock, "capture-pane", "-p", "-e", "-N", "-t", "u"],
                                     capture_output=True, check=True, env=env).stdout.decode("utf-8", "replace")
            cursor = subprocess.run(["tmux", "-L", sock, "display", "-p", "-t", "u", "#{cursor_y},#{cursor_x}"],
                                    capture_output=True, env=env).stdout.decode().strip()
        finally:
            subprocess.run(["tmux", "-L", sock, "kill-server"], capture_output=True)
        y, x = (int(v) for v in cursor.split(",")) if "," in cursor else (0, 0)
        # The capture reader takes rows of 80 cells: a wider row is read in pieces of 80 and joined.
        pieces = -(-columns // 80)
        cells = draw.parse_capture(reader_judges.in_rows_of_80(capture, pieces), rows * pieces)
        return [sum(cells[r * pieces:(r + 1) * pieces], [])[:columns] for r in range(rows)], (y, x)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def LastColumnMarks(rows, columns, shift):
    """A glyph in the last column of every row, so that capture-pane reports each cell before it:
    it leaves out the cells past a row's last written one, also those a clear or an erase coloured.
    With `shift`, each row is first moved one cell left, so that the last column's cell is
    reported too. Any sequence left open is cancelled first, and the modes that would move the
    marks are reset."""
    marks = b"\x18\x1b[0m\x1b[4l\x1b[?6l\x1b[r"
    for row in range(1, rows + 1):
        marks += (b"\x1b[%d;1H\x1b[P" % row if shift else b"") + b"\x1b[%d;%dHX" % (row, columns)
    return marks


def TmuxScreen(draw, data, rows=400, timeout=30, columns=80, line="raw"):
    """tmux's screen, `columns` wide, after the bytes are written to it: raw, as a BBS sends a
    file, or with each LF made CR LF on the way (`line` "crlf"). Every cell is read as tmux shows
    it, coloured blanks past a row's written end too: the bytes are drawn three times, once for the
    cursor and twice with marks."""
    _, cursor = TmuxCapture(draw, data, rows, columns, line, timeout)
    cells, _ = TmuxCapture(draw, data + LastColumnMarks(rows, columns, False), rows, columns, line, timeout)
    moved, _ = TmuxCapture(draw, data + LastColumnMarks(rows, columns, True), rows, columns, line, timeout)
    return draw.Screen([row[:-1] + last[-2:-1] for row, last in zip(cells, moved)], cursor)


def DifferingWideCells(draw, a, b):
    """As DifferingCells, for screens of any one width."""
    cells = [(r, c) for r in range(max(a.used_rows(), b.used_rows()))
             for c in range(len(a.cells[r])) if draw.visible(a.cells[r][c]) != draw.visible(b.cells[r][c])]
    return len(cells), sorted({r for r, _ in cells})


def TmuxSource(draw, source, columns):
    """The source as a real terminal as wide as the art shows it: copied into UTF-8 by iconv, as a
    sysop makes a UTF-8 copy, its LFs sent as Qodem is sent them."""
    text = subprocess.run(["iconv", "-f", "CP437", "-t", "UTF-8"], input=draw.cut_at_eof(source, "ansi"),
                          capture_output=True, check=True).stdout
    return TmuxScreen(draw, text, columns=columns, line=os.environ.get("QODEM_LINE", "raw"))


# Qodem draws code page 437's 10h and 11h as other Unicode triangles than the ones a UTF-8 file
# holds for them, which tmux shows: the same glyphs, so Qodem's are read as those.
QODEM_TRIANGLES = {"\u25b6": "\u25ba", "\u25c0": "\u25c4"}


def QodemGlyphs(screen):
    screen.cells = [[(QODEM_TRIANGLES.get(glyph, glyph), attribute) for glyph, attribute in row]
                    for row in screen.cells]
    return screen


def ProbeTriangles(draw):
    """Whether Qodem still draws 10h and 11h otherwise than tmux shows the glyphs a UTF-8 file
    holds for them, and only by QODEM_TRIANGLES: else the table is taken off."""
    qodem = draw.draw(b"\x10\x11", "ansi").row_text(0)[:2]
    tmux = TmuxScreen(draw, "\u25ba\u25c4".encode()).row_text(0)[:2]
    good = qodem != tmux and "".join(QODEM_TRIANGLES.get(glyph, glyph) for glyph in qodem) == tmux
    print("probe triangles: Qodem draws 10h 11h as %s, tmux shows U+25BA U+25C4 as %s: %s"
          % (qodem, tmux, "as expected" if good else "WRONG, QODEM_TRIANGLES no longer says what differs"))
    return good


def ProbeCapture(draw):
    """Whether capture-pane still leaves out the blanks a coloured clear paints past a row's
    written end, and the marks bring them back."""
    data = b"\x1b[0;44m\x1b[2J\x1b[HX"
    reported = TmuxCapture(draw, data, 4, 80, "raw", 30)[0]
    shown = TmuxScreen(draw, data, rows=4).cells
    blue = (" ", 0x17)
    blanks = [cell for r, row in enumerate(shown) for c, cell in enumerate(row) if (r, c) != (0, 0)]
    good = reported[0][1] != blue and shown[0][0] == ("X", 0x17) and all(cell == blue for cell in blanks)
    print("probe capture: after a clear in blue, capture-pane reports %s past the written end, %s with the marks: %s"
          % ("%02x" % reported[0][1][1], "%02x" % shown[3][79][1], "as expected" if good else "WRONG"))
    return good


def SauceFor(columns):
    """The Ctrl-Z and SAUCE record that end a character file `columns` wide."""
    record = bytearray(b"SAUCE00" + b" " * 83 + bytes(38))
    record[94:98] = bytes([1, 1]) + columns.to_bytes(2, "little")
    return b"\x1a" + bytes(record)


# Art 100 columns wide whose blanks run past column 80: the output moves over them, and a move
# stops at the edge of a terminal 80 columns wide, where the blanks fold onto the next row.
WIDE_ART = b"\x1b[1;36m" + b"\xdc" * 80 + b"     X\r\nnext\r\n" + SauceFor(100)


def ProbeWide(judge, draw, compare, kelvoran):
    """Whether wide art still draws otherwise in 80 columns, and the judge at its width tells its
    output (the same) from a spoilt one."""
    work = tempfile.mkdtemp(prefix="wide-probe.")
    try:
        source = os.path.join(work, "wide.ans")
        with open(source, "wb") as f:
            f.write(WIDE_ART)
        Convert(kelvoran, "utf8ans", [source], work)
        with open(os.path.join(work, "wide.utf8ans"), "rb") as f:
            output = f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    narrow = DifferingCells(compare, draw.draw(WIDE_ART, "ansi"), TmuxScreen(draw, CutAtEnd(output)))[0]
    wide, spoilt = judge(WIDE_ART, output, None), judge(WIDE_ART, output.replace(b"X", b"Y"), None)
    good = narrow > 0 and wide is None and spoilt is not None
    print("probe wide: 80 columns: %d cells differ; at the art's width: %s; spoilt: %s: %s"
          % (narrow, wide or "the same", spoilt or "the same", "as expected" if good else "WRONG"))
    return good


# --- the ansilove command and its pictures ------------------------------------------------------

def AnsilovePicture(path, kind, work, options=()):
    picture = os.path.join(work, os.path.basename(path) + ".png")
    run = subprocess.run(["ansilove", "-q", "-t", kind] + list(options) + ["-o", picture, path], capture_output=True,
                         timeout=60)
    if run.returncode != 0 or not os.path.exists(picture):
        raise RuntimeError("ansilove -t %s failed: %s" % (kind, (run.stdout + run.stderr).decode(errors="replace")))
    return png_pixels.read_png(picture)


def DifferingPixelRows(first, second):
    """Character rows (16 pixels each) whose pixels differ; rows past either picture count as
    black."""
    black = (0, 0, 0)
    (width, height_a, a), (_, height_b, b) = first, second
    rows = set()
    for y in range(max(height_a, height_b)):
        line_a = a[y] if y < height_a else [black] * width
        line_b = b[y] if y < height_b else [black] * width
        if line_a != line_b:
            rows.add(y // 16)
    return sorted(rows)


# --- the judges ---------------------------------------------------------------------------------

def JudgeWithQodem(draw, compare, source, output, cursor=True):
    a, b = draw.draw(source, "ansi"), draw.draw(output, "ansi")
    count, rows = DifferingCells(compare, a, b)
    return Verdict(count, rows, (a.cursor, b.cursor) if cursor else None)


def WithoutBlink(screen):
    screen.cells = [[(glyph, attribute & 0x7F) for glyph, attribute in row] for row in screen.cells]
    return screen


def Judges(fmt, tools, pipecodes):
    sys.path.insert(0, tools)
    import compare  # noqa: E402
    import draw  # noqa: E402

    def Ans(source, output, work):
        return JudgeWithQodem(draw, compare, source, output)

    def Pipe(source, output, work):
        run = subprocess.run(["sh", os.path.join(pipecodes, "run.sh")], input=CutAtEnd(output), capture_output=True,
                             timeout=120)
        if run.returncode != 0:
            return "the pipe-code reader failed: %s" % run.stderr.decode(errors="replace")[-200:]
        if SauceIceColours(source):
            return JudgeWithQodem(draw, compare, source, run.stdout, cursor=False)
        a, b = WithoutBlink(draw.draw(source, "ansi")), WithoutBlink(draw.draw(run.stdout, "ansi"))
        return Verdict(*DifferingCells(compare, a, b))

    def Utf8(source, output, work):
        columns = SauceColumns(source)
        if columns != 80:
            # Qodem's window is 80 columns wide: a real terminal as wide as the art shows both.
            a, b = TmuxSource(draw, source, columns), TmuxScreen(draw, CutAtEnd(output), columns=columns)
            return Verdict(*DifferingWideCells(draw, a, b), (a.cursor, b.cursor))
        a, b = QodemGlyphs(draw.draw(source, "ansi")), TmuxScreen(draw, CutAtEnd(output))
        count, rows = DifferingCells(compare, a, b)
        return Verdict(count, rows, (a.cursor, b.cursor))

    return {"ans": Ans, "pipe": Pipe, "utf8ans": Utf8}[fmt], draw


def JudgeWide(source_path, output_path, work):
    rows = DifferingPixelRows(AnsilovePicture(source_path, "ans", work, ["-S"]),
                              AnsilovePicture(output_path, "ans", work, ["-S"]))
    return "pixels differ in rows %s" % ", ".join(str(r + 1) for r in rows[:5]) if rows else None


def DrawnBytes(data, kind, work):
    path = os.path.join(work, "probe." + kind)
    with open(path, "wb") as f:
        f.write(data)
    return AnsilovePicture(path, kind, work)


def AtGlyph(work):
    """The pixels of the `@` glyph in its cell, as the ANSI loader draws it (grey on black), or
    nothing when the PCBoard loader no longer drops a lone `@`."""
    if DrawnBytes(AT_PROBE, "pcb", work) != DrawnBytes(AT_DROPPED, "pcb", work):
        return None
    _, _, pixels = DrawnBytes(b"@", "ans", work)
    return [[pixel != (0, 0, 0) for pixel in line[:8]] for line in pixels[:16]]


def Cell(picture, row, column):
    """The pixels of a character cell (8 x 16); rows past the picture are black."""
    width, height, pixels = picture
    black = [(0, 0, 0)] * width
    return [(pixels[y] if y < height else black)[column * 8:column * 8 + 8] for y in range(row * 16, row * 16 + 16)]


def AtAsBlank(source, output, at):
    """Whether the source's cell is the `@` glyph in one colour on another and the output's cell is
    that other colour alone."""
    ink = {pixel for line, mask in zip(source, at) for pixel, inked in zip(line, mask) if inked}
    paper = {pixel for line, mask in zip(source, at) for pixel, inked in zip(line, mask) if not inked}
    return len(ink) == 1 and len(paper) == 1 and ink != paper and {p for line in output for p in line} == paper


def JudgePcb(source_path, output_path, work, at):
    options = [option for _, quirk in ANSILOVE_QUIRKS for option in quirk]
    source, output = AnsilovePicture(source_path, "ans", work, options), AnsilovePicture(output_path, "pcb", work)
    rows = [row for row in DifferingPixelRows(source, output)
            if any(Cell(source, row, column) != Cell(output, row, column)
                   and not AtAsBlank(Cell(source, row, column), Cell(output, row, column), at)
                   for column in range(source[0] // 8))]
    return "pixels differ in rows %s" % ", ".join(str(r + 1) for r in rows[:5]) if rows else None


def Needs(fmt, pipecodes):
    needs = [] if shutil.which("ansilove") or fmt not in ("pcb", "ans") else ["ansilove"]
    if fmt == "pcb":
        return needs
    needs += [] if shutil.which("tmux") else ["tmux"]
    if fmt == "pipe" and not shutil.which("node"):
        needs += ["nodejs", "npm"]
    return needs


def Install(packages):
    if os.geteuid() != 0:
        Skip("this judge needs %s; run as root to install them" % ", ".join(packages))
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(["apt-get", "install", "-y", "-qq"] + packages, check=True, env=env)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("format", choices=sorted(EXCEPTIONS))
    ap.add_argument("art")
    ap.add_argument("kelvoran")
    ap.add_argument("tools")
    ap.add_argument("qodem_build")
    ap.add_argument("pipecodes", nargs="?")
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    if not os.path.isdir(a.art):
        Skip("no art at %s" % a.art)
    if a.format == "pipe" and not (a.pipecodes and os.path.isfile(os.path.join(a.pipecodes, "run.sh"))):
        Skip("no pipe-code reader at %s" % a.pipecodes)
    needs = Needs(a.format, a.pipecodes)
    if needs:
        Install(needs)
    if a.format != "pcb":
        if not os.path.isfile(os.path.join(a.tools, "build.sh")):
            Skip("no Qodem tools at %s" % a.tools)
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import qodem_screen_test  # noqa: E402
        qodem_screen_test.BuildQodem(a.tools, os.path.abspath(a.qodem_build))
    files = sorted(os.path.join(a.art, f) for f in os.listdir(a.art)
                   if f.lower().endswith(".ans") and os.path.isfile(os.path.join(a.art, f)))
    if not files:
        sys.exit("no .ans files in %s" % a.art)
    work = tempfile.mkdtemp(prefix="format-judges.")
    try:
        out = os.path.join(work, "out")
        os.mkdir(out)
        Convert(os.path.abspath(a.kelvoran), a.format, files, out)
        extension = {"ans": "ans", "pipe": "pipe", "utf8ans": "utf8ans", "pcb": "pcb"}[a.format]
        outputs = {f: os.path.join(out, os.path.splitext(os.path.basename(f))[0] + "." + extension) for f in files}
        probes_failed = False
        if a.format == "pcb":
            at = AtGlyph(work)
            if at is None:
                sys.exit("ansilove's PCBoard loader draws a lone @ now: the writer may write it, and the judge "
                         "must stop taking the source's @ for a blank")
            for name, source, output, alike in AT_CASES:
                with open(os.path.join(work, "at.ans"), "wb") as f, open(os.path.join(work, "at.pcb"), "wb") as g:
                    f.write(source)
                    g.write(output)
                if (JudgePcb(os.path.join(work, "at.ans"), os.path.join(work, "at.pcb"), work, at) is None) != alike:
                    sys.exit("the judge takes %s for %s" % (name, "a difference" if alike else "the @"))

            def JudgeOne(path):
                return JudgePcb(path, outputs[path], work, at)
        else:
            judge, draw = Judges(a.format, os.path.abspath(a.tools), a.pipecodes and os.path.abspath(a.pipecodes))
            draw.QODEM = os.path.join(os.path.abspath(a.qodem_build), "qodem")
            if a.format == "utf8ans":
                import compare  # noqa: E402
                probes = [ProbeCapture(draw), ProbeTriangles(draw),
                          ProbeWide(judge, draw, compare, os.path.abspath(a.kelvoran))]
                probes_failed = not all(probes)

            def JudgeOne(path):
                with open(path, "rb") as f, open(outputs[path], "rb") as g:
                    source, output = f.read(), g.read()
                if a.format == "ans" and SauceColumns(source) != 80:
                    return JudgeWide(path, outputs[path], work)
                # A busy machine can leave Qodem drawing after the capture settles: a difference
                # counts only when a second drawing shows it too.
                return judge(source, output, work) and judge(source, output, work)

        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            verdicts = dict(zip(files, pool.map(JudgeOne, files)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    expected = EXCEPTIONS[a.format]
    failed = int(probes_failed)
    for path, what in verdicts.items():
        name = os.path.basename(path)
        if what and name not in expected:
            print("%s: %s" % (name, what))
            failed += 1
        elif what:
            print("%s: %s (expected: %s)" % (name, what, expected[name]))
        elif name in expected:
            print("%s: draws as its source now; take it off the exceptions" % name)
            failed += 1
    same = sum(what is None for what in verdicts.values())
    print("%s: %d of %d files draw as their sources (%.1f %%), %d named exceptions"
          % (a.format, same, len(files), 100.0 * same / len(files), len(expected)))
    sys.exit(1 if failed or same < SHARE * len(files) else 0)


if __name__ == "__main__":
    main()
