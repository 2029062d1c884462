#!/usr/bin/env python3
"""Judges of the BBS formats' readers by readers we did not write.

    reader_judges.py TOOLS VIEWER tables [KIND...]
    reader_judges.py TOOLS VIEWER files KIND FILE...
    reader_judges.py TOOLS VIEWER art KELVORAN FOLDER [KIND...]

TOOLS is the shared tools folder (qodem/, pipecodes/), VIEWER the built
kelvoran-view. Each kind's judge draws a file as the outside reader does and
as kelvoran-view reads it, and compares the two:

  pcb   the ansilove command (-t pcb) against kelvoran-view --png --ice, pixel
        for pixel (both draw the VGA font: bit 7 is a bright background there)
  pipe  the BBS package's own pipe-code reader turns the file into ANSI;
        kelvoran-view --compare checks that its page is the file's
  utf8  tmux (UTF-8) shows the file's bytes as a terminal does, and shows
        kelvoran-view's drawing of it; the two screens are compared
  avt   Qodem's AVATAR emulation draws the file; tmux shows kelvoran-view's
        drawing of it

`art` converts every .ans of FOLDER with KELVORAN into each kind (and, for
utf8, with iconv from code page 437 too, as a sysop makes a UTF-8 copy) and
judges the files; each kind must agree on at least 97 % of them.
`tables` runs the cases below, each either drawn alike or differing by a
quirk of the judge named beside it; a case that no longer does what the
table says fails. `files` prints, per kind, how many files are drawn alike
and names the others with their differing cells. Exit status 0 when every
expectation holds (tables) or every file agrees (files), 1 otherwise, 77
when a judge is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))  # the tests' own PNG reader
import png_pixels  # noqa: E402

SAME = "same"

# Quirks of the judges, each named once: a case that shows one differs.
QUIRKS = {
    "ansilove-pos": "ansilove's PCBoard loader does not read @POS:nn@ (drawn as text, its @ dropped)",
    "ansilove-macros": "ansilove's PCBoard loader knows only @X and @CLS@: other macros are text, their @ dropped",
    "ansilove-at": "ansilove's PCBoard loader drops every @ that starts no code it knows",
    "ansilove-keep": "ansilove draws @X00 and @XFF as the colours 00 and FF, not as keep and bring back",
    "ansilove-clear-colour": "ansilove's @CLS@ empties the picture: the colour in force is not painted",
    "ansilove-ansi": "ansilove's PCBoard loader reads no ANSI sequence: ESC is a glyph, the rest text",
    "ansilove-cr": "ansilove ignores CR: a row is not written over from its start",
    "enigma-bar": "the package's || drops the text between the code before it and itself",
    "enigma-high": "the package reads |32-|99 as 'bold off' and drops them; we leave them as text",
    "qodem-clear": "Qodem's 0C leaves attribute 07 in force, not 03 as AVATAR/0 has it",
    "tmux-wrap": "tmux waits at column 80 (VT100 style): CR LF after a full row adds no row",
}

def with_width(text, columns, file_type=1, flags=0):
    """Text with the SAUCE record of character art `columns` wide (ANSI, or PCBoard: 4)."""
    return text + b"\x1a" + b"SAUCE00" + b" " * 83 + b"\x00" * 4 + bytes([1, file_type]) \
        + columns.to_bytes(2, "little") + b"\x00" * 7 + bytes([flags]) + b"\x00" * 22


PCB_CASES = [
    ("colours", b"@X1FHello @X4EWorld@X07\r\n@X0AGreen\r\n", SAME),
    ("high backgrounds", b"@XC4A@X8FB@XF0C\r\n", SAME),
    ("backgrounds and foregrounds", b"".join(b"@X%02X#" % (a * 17) for a in range(1, 15)) + b"\r\n", SAME),
    ("a full row", b"@X2E" + b"=" * 80 + b"@X07next\r\n", SAME),
    ("a clear in black", b"AB\r\n@CLS@CD\r\n", SAME),
    ("text stops at Ctrl-Z", b"AB\x1a@X1FCD", SAME),
    ("lower-case hex is text only here", b"@X1fA\r\n", "ansilove-fails"),
    ("@POS", b"AB@POS:20@X\r\n", "ansilove-pos"),
    ("pauses and beeps", b"A@PAUSE@B@BEEP@C\r\n", "ansilove-macros"),
    ("a board's macro", b"Hi @USER@!\r\n", "ansilove-at"),
    ("a lone @", b"mail@home\r\n", "ansilove-at"),
    ("keep and bring back", b"@X4EA@X00B@XFFC\r\n", "ansilove-keep"),
    ("a clear in colour", b"AB\r\n@X1F@CLS@CD\r\n", "ansilove-clear-colour"),
    ("ANSI inside", b"\x1b[1;31mRED\x1b[0m\r\n", "ansilove-ansi"),
    ("a CR alone", b"ABCD\rXY\r\n", "ansilove-cr"),
    ("letters 9 pixels apart, as the record says", with_width(b"@X1F\xc4\xdbA\xb3\r\n", 80, 4, 0x04), SAME),
]

PIPE_CASES = [
    ("foregrounds", b"".join(b"|%02d#" % n for n in range(16)) + b"\r\n", SAME),
    ("backgrounds", b"".join(b"|%02d#" % n for n in range(16, 24)) + b"\r\n", SAME),
    ("blink backgrounds", b"".join(b"|%02d#" % n for n in range(24, 32)) + b"|16x|07\r\n", SAME),
    ("dark after bright", b"|12A|04B|14|17C|06D\r\n", SAME),
    ("|| right after a code is one bar", b"|07||15 and |12|| alone\r\n", SAME),
    ("|| after text", b"a||b\r\n", "enigma-bar"),
    ("one digit and letters are text", b"|7 |A |UN |CF12 end\r\n", SAME),
    ("ANSI beside codes", b"|09\x1b[44mA\x1b[0m|10B\r\n", SAME),
    ("line ends and a clear", b"|15top\r\n\x1b[2J|11after\r\n", SAME),
    ("high codes", b"|12A|32B|99C\r\n", "enigma-high"),
]



UTF8_CASES = [
    ("blocks and lines", "\x1b[1;33;44m█▓▒░\x1b[0m ┌─┐│└┘ ═║╔╗\r\n".encode(), SAME),
    ("accents and symbols", "é à ü Ç ñ £ ¥ ƒ α ß π Σ ∞ ± ≥ ÷ ° √ ²\r\n".encode(), SAME),
    ("the glyphs of controls", "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂\r\n".encode(), SAME),
    ("colours by sequence", b"\x1b[31mred \x1b[1mbright \x1b[42mon green\x1b[0m\r\n", SAME),
    ("cursor moves", b"\x1b[5;10HX\x1b[2;3HY\x1b[3BZ\x1b[2DW\r\n", SAME),
    ("a byte-order mark first", "\ufeffstart\r\n".encode(), SAME),
    ("a full row, then CR LF", ("─" * 80 + "\r\nnext\r\n").encode(), "tmux-wrap"),
    ("a move past column 80 in art 100 wide", with_width(("\x1b[1;36m" + "▄" * 80 + "\x1b[5CX\r\nnext\r\n").encode(), 100),
     SAME),
]

AVT_CASES = [
    ("attributes", b"\x16\x01\x1fHello \x16\x01\x4eWorld\x16\x01\x07\r\n", SAME),
    ("repeats", b"\x16\x01\x0e\x19\xdb\x28\x19-\x10\r\n", SAME),
    ("a clear and a position", b"\x0c\x16\x01\x1b\x16\x08\x05\x0aX\x16\x08\x02\x03Y", SAME),
    ("moves", b"AB\x16\x05\x16\x05C\x16\x04D\x16\x03\x16\x06E\r\n", SAME),
    ("clear to the row's end", b"\x16\x01\x2fABCD\r\x16\x07\r\n", SAME),
    ("text right after a clear", b"\x16\x01\x1e\x0cAB\r\n", "qodem-clear"),
    ("triangles", b"\x16\x01\x30\x10\x11\x1e\x1f\r\n", SAME),
]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, timeout=120, **kwargs)


# --- pcb: the ansilove command ------------------------------------------------------------------

def character_record(path):
    """A character file's SAUCE record, or nothing."""
    with open(path, "rb") as f:
        data = f.read()
    record = data[-128:]
    return record if len(record) == 128 and record[:7] == b"SAUCE00" and record[94] == 1 else None


def sauce_columns(path):
    """The width a character file's SAUCE record gives, else 80."""
    record = character_record(path)
    return (int.from_bytes(record[96:98], "little") or 80) if record else 80


def letter_spacing(path):
    """The pixels a glyph takes across: 9 where the record's flags ask for it, else 8."""
    record = character_record(path)
    return 9 if record and (record[105] >> 1) & 3 == 2 else 8


def judge_pcb(path, viewer, work):
    theirs, ours = os.path.join(work, "ansilove.png"), os.path.join(work, "ours.png")
    # Its PCBoard loader takes nothing from the record (-S): it is given the record's width and
    # letter spacing, which the viewer's pictures follow.
    columns, spacing = str(sauce_columns(path)), letter_spacing(path)
    if run(["ansilove", "-c", columns, "-b", str(spacing), "-t", "pcb", "-o", theirs, path]).returncode != 0:
        return "ansilove-fails", []
    result = run([viewer, "--png", "--ice", "-o", ours, path])
    if result.returncode != 0:
        return "ours-fails", [result.stderr.decode(errors="replace").strip()]
    cells = png_pixels.differing_cells(png_pixels.read_png(theirs), png_pixels.read_png(ours), spacing)
    return (SAME if not cells else "differs"), cells


# --- pipe: the package's own reader -------------------------------------------------------------

def judge_pipe(path, viewer, work, tools):
    ansi = os.path.join(work, "enigma.ans")
    with open(path, "rb") as source, open(ansi, "wb") as out:
        if subprocess.run(["sh", os.path.join(tools, "pipecodes", "run.sh")], stdin=source, stdout=out,
                          timeout=120).returncode != 0:
            return "reader-fails", []
    result = run([viewer, "--compare", path, ansi])
    text = result.stdout.decode(errors="replace").strip()
    return (SAME if result.returncode == 0 else "differs"), ([] if result.returncode == 0 else text.split("\n")[:6])


# --- utf8: tmux --------------------------------------------------------------------------------

tmux_servers = 0  # each screen on a server of its own: a server being shut down is not reused


def in_rows_of_80(capture, pieces):
    """Each row of a capture cut into `pieces` rows of 80 cells, as the capture
    reader takes them (its colours carry on from row to row)."""
    import draw

    out = []
    for line in capture.split("\n"):
        chunks, cells, i = [""], 0, 0
        while i < len(line):
            m = draw.SGR_RE.match(line, i)
            if not m:
                if cells and cells % 80 == 0:
                    chunks.append("")
                cells += 1
            end = m.end() if m else i + 1
            chunks[-1] += line[i:end]
            i = end
        out += (chunks + [""] * pieces)[:pieces]
    return "\n".join(out)


def tmux_screen(data, work, rows, tools, line="raw", columns=80):
    """tmux's screen, `columns` wide, after the bytes are written to it: raw,
    as a BBS sends a file, or through a terminal line that turns LF into CR LF,
    as a program's output to a terminal goes. Each row is a list of cells."""
    sys.path.insert(0, os.path.join(tools, "qodem"))
    import draw  # parse_capture: tmux's capture as cells

    sent, done = os.path.join(work, "sent.bin"), os.path.join(work, "done")
    with open(sent, "wb") as f:
        f.write(data)
    if os.path.exists(done):
        os.remove(done)
    global tmux_servers
    tmux_servers += 1
    sock = "fj%d_%d" % (os.getpid(), tmux_servers)
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", QSHOW_FILE=sent, QSHOW_DONE=done, QSHOW_LINE=line)
    env.pop("TMUX", None)
    subprocess.run(["tmux", "-u", "-L", sock, "-f", "/dev/null", "new-session", "-d", "-x", str(columns), "-y", str(rows),
                    "-s", "j", "sh " + os.path.join(tools, "qodem", "show.sh")], check=True, env=env)
    try:
        start = time.time()
        while not os.path.exists(done) and time.time() - start < 60:
            time.sleep(0.05)
        capture, previous = None, b""
        while capture != previous and time.time() - start < 60:  # until two captures 0.2 s apart agree
            previous = capture
            time.sleep(0.2)
            capture = run(["tmux", "-L", sock, "capture-pane", "-p", "-e", "-N", "-t", "j"]).stdout
    finally:
        subprocess.run(["tmux", "-L", sock, "kill-server"], capture_output=True)
    pieces = -(-columns // 80)
    cells = draw.parse_capture(in_rows_of_80(capture.decode("utf-8", "replace"), pieces), rows * pieces)
    return [sum(cells[r * pieces:(r + 1) * pieces], [])[:columns] for r in range(rows)]


def text_of(data):
    """The bytes a BBS sends of a file: up to its first Ctrl-Z (the SAUCE record behind it is not sent)."""
    return data.split(b"\x1a", 1)[0]


def judge_utf8(path, viewer, work, tools):
    rows = 1000
    with open(path, "rb") as f:
        data = text_of(f.read())
    result = run([viewer, path])
    if result.returncode != 0:
        return "ours-fails", [result.stderr.decode(errors="replace").strip()]
    # Sent as the package that keeps .utf8ans files sends them: every bare LF made CR LF, to a
    # terminal as wide as the art.
    columns = sauce_columns(path)
    theirs = tmux_screen(b"\x1b[0m" + data, work, rows, tools, "crlf", columns)
    ours = tmux_screen(result.stdout, work, rows, tools, "crlf", columns)
    sys.path.insert(0, os.path.join(tools, "qodem"))
    import draw

    cells = [(r, c) for r in range(rows) for c in range(columns)
             if draw.visible(theirs[r][c]) != draw.visible(ours[r][c])]
    return (SAME if not cells else "differs"), cells


# --- avt: Qodem ---------------------------------------------------------------------------------

# Qodem draws code page 437's 10h and 11h as other Unicode triangles than the usual ones (and as
# kelvoran-view): the same glyph.
QODEM_GLYPHS = {"\u25b6": "\u25ba", "\u25c0": "\u25c4"}


def judge_avt(path, viewer, work, tools):
    sys.path.insert(0, os.path.join(tools, "qodem"))
    import draw

    # Taller than the art (wide art folded at 80 columns runs past 400 rows), so that neither window
    # scrolls: kelvoran-view's drawing ends with a line end, which would scroll one row more.
    rows = 1000
    with open(path, "rb") as f:
        data = f.read()
    result = run([viewer, path])
    if result.returncode != 0:
        return "ours-fails", [result.stderr.decode(errors="replace").strip()]
    theirs = [[(QODEM_GLYPHS.get(g, g), a) for g, a in row] for row in draw.draw(data, "avatar", rows=rows).cells]
    # kelvoran-view's drawing, shown by tmux as a program's output is.
    ours = tmux_screen(result.stdout, work, rows, tools, "crlf")
    cells = [(r, c) for r in range(rows) for c in range(80) if draw.visible(theirs[r][c]) != draw.visible(ours[r][c])]
    return (SAME if not cells else "differs"), cells


JUDGES = {"pcb": judge_pcb, "pipe": judge_pipe, "utf8": judge_utf8, "avt": judge_avt}
TABLES = {"pcb": PCB_CASES, "pipe": PIPE_CASES, "utf8": UTF8_CASES, "avt": AVT_CASES}
EXTENSIONS = {"pcb": ".pcb", "pipe": ".pipe", "utf8": ".utf8ans", "avt": ".avt"}


def judge(kind, path, viewer, work, tools):
    """The file, under the name of its kind, judged."""
    named = os.path.join(work, "art" + EXTENSIONS[kind])
    if os.path.abspath(path) != named:
        shutil.copyfile(path, named)
    path = named
    if kind == "pcb":
        return judge_pcb(path, viewer, work)
    return JUDGES[kind](path, viewer, work, tools)


def missing_judge(kind, tools):
    """What the kind's judge lacks on this machine, or nothing."""
    need = {"pcb": ["ansilove"], "pipe": ["node", "npm"], "utf8": ["tmux"], "avt": ["tmux"]}
    missing = [tool for tool in need[kind] if shutil.which(tool) is None]
    # The shared tools (the pipe-code reader, the screen capture) sit beside the repository, not in it.
    script = {"pcb": None, "pipe": "pipecodes/run.sh", "utf8": "qodem/draw.py", "avt": "qodem/draw.py"}[kind]
    if script and not os.path.isfile(os.path.join(tools, script)):
        missing.append(os.path.join(tools, script))
    if kind == "avt" and not os.access(os.environ.get("QODEM", ""), os.X_OK):
        missing.append("qodem (set QODEM)")
    return ", ".join(missing)


def tables(viewer, tools, kinds):
    failures = 0
    judged = [kind for kind in kinds if not missing_judge(kind, tools)]
    for kind in set(kinds) - set(judged):
        print("%s: skipped, no %s" % (kind, missing_judge(kind, tools)))
    if not judged:
        return 77
    for kind in judged:
        for name, data, expected in TABLES[kind]:
            work = tempfile.mkdtemp(prefix="format-judge.")
            try:
                path = os.path.join(work, "art" + EXTENSIONS[kind])
                with open(path, "wb") as f:
                    f.write(data)
                verdict, detail = judge(kind, path, viewer, work, tools)
            finally:
                shutil.rmtree(work, ignore_errors=True)
            # A quirk case must differ, and a case drawn alike must agree.
            good = verdict == SAME if expected == SAME else verdict in ("differs", expected)
            if not good:
                failures += 1
            why = "" if expected == SAME else " (" + QUIRKS.get(expected, expected) + ")"
            print("%-4s %-40s %-8s %s%s" % (kind, name, verdict, "ok" if good else "WRONG", why))
            if not good and detail:
                print("     ", detail[:8])
    return 1 if failures else 0


def judge_files(viewer, tools, kind, names):
    """Prints the agreement and each file that differs; returns those."""
    agreed, differing = 0, []
    for name in names:
        work = tempfile.mkdtemp(prefix="format-judge.")
        try:
            verdict, detail = judge(kind, os.path.abspath(name), viewer, work, tools)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if verdict == SAME:
            agreed += 1
        else:
            differing.append((name, verdict, detail))
    for name, verdict, detail in differing:
        print("%s: %s %s" % (name, verdict, detail[:10]))
    print("%s: %d of %d files drawn as the judge draws them" % (kind, agreed, len(names)))
    return differing


def files(viewer, tools, kind, names):
    return 0 if not judge_files(viewer, tools, kind, names) else 1


AGREEMENT = 0.97
CONVERTED = {"pcb": "pcb", "pipe": "pipe", "utf8": "utf8ans", "avt": "avt"}


def art(viewer, tools, kelvoran, folder, kinds):
    """Real art converted into each kind and judged."""
    if not os.path.isdir(folder):
        print("art: no folder %s: skipped" % folder)
        return 77
    sources = sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.lower().endswith(".ans"))
    if not sources:
        print("art: no .ans in %s: skipped" % folder)
        return 77
    judged, status = 0, 0
    work = tempfile.mkdtemp(prefix="format-art.")
    try:
        for kind in kinds:
            if missing_judge(kind, tools):
                print("%s: skipped, no %s" % (kind, missing_judge(kind, tools)))
                continue
            out = os.path.join(work, kind)
            os.mkdir(out)
            result = run([kelvoran, "-q", "-s", "--to=" + CONVERTED[kind], "-t", out] + sources)
            if result.returncode != 0:
                print("%s: kelvoran failed: %s" % (kind, result.stderr.decode(errors="replace")))
                return 1
            sets = [("kelvoran --to=" + CONVERTED[kind], sorted(os.path.join(out, n) for n in os.listdir(out)))]
            if kind == "utf8" and shutil.which("iconv"):
                copies = os.path.join(work, "iconv")
                os.mkdir(copies)
                for source in sources:
                    copy = os.path.join(copies, os.path.splitext(os.path.basename(source))[0] + ".utf8ans")
                    with open(copy, "wb") as f:
                        subprocess.run(["iconv", "-f", "CP437", "-t", "UTF-8", source], stdout=f, check=True)
                sets.append(("iconv -f CP437 -t UTF-8", sorted(os.path.join(copies, n) for n in os.listdir(copies))))
            for how, names in sets:
                print("%s, made by %s:" % (kind, how))
                agreed = len(names) - len(judge_files(viewer, tools, kind, names))
                judged += 1
                if agreed < AGREEMENT * len(names):
                    status = 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return status if judged else 77


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    tools, viewer = os.path.abspath(argv[0]), os.path.abspath(argv[1])
    if argv[2] == "tables":
        return tables(viewer, tools, argv[3:] or list(TABLES))
    if argv[2] == "files" and len(argv) >= 4 and argv[3] in JUDGES:
        if missing_judge(argv[3], tools):
            print("%s: skipped, no %s" % (argv[3], missing_judge(argv[3], tools)))
            return 77
        return files(viewer, tools, argv[3], argv[4:])
    if argv[2] == "art" and len(argv) >= 5:
        return art(viewer, tools, os.path.abspath(argv[3]), argv[4], argv[5:] or ["pcb", "pipe", "utf8"])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
