#!/usr/bin/env python3
"""Both engines on a folder of art, judged by a real AVATAR terminal: Qodem draws each source with
its ANSI emulation and each engine's output with its AVATAR emulation, and the two screens are
compared cell by cell as they look, and by where the cursor is left. Prints one line per file
that differs, then per engine the files drawn the same, the cursors left alike and the output
bytes (with the SAUCE records kept behind the text, and without them). The glyph cells that no
AVATAR/0 code draws (05, 07, 09, 0B, 0C on the source's page, counted by kelvoran-view) are
listed per file, as the screen engine writes them as blanks.

Usage, from the project's root, once Qodem is built (see the Qodem tools' README):
    python3 bench/qodem_corpus.py QODEM_TOOLS FOLDER [--rows N] [--jobs J]
Takes build/kelvoran and build/kelvoran-view, and Qodem from build-qodem/qodem (or $QODEM)."""
import argparse
import concurrent.futures
import os
import subprocess
import sys

ENGINES = [("default", []), ("--screen", ["--screen"])]
# The code page 437 glyphs of 05, 07, 09, 0B and 0C, as kelvoran-view writes them.
UNDRAWABLE = ("\u2663", "\u2022", "\u25cb", "\u2642", "\u2640")


def text_length(output):
    """Bytes before the SAUCE trailer: the record, its comment block and the 0x1A before them."""
    end = len(output)
    if end >= 128 and output[end - 128:end - 121] == b"SAUCE00":
        comments = output[end - 128 + 104]
        end -= 128
        if comments and output[end - 5 - 64 * comments:end - 64 * comments] == b"COMNT":
            end -= 5 + 64 * comments
        if end > 0 and output[end - 1] == 0x1A:
            end -= 1
    return end


def undrawable_cells(viewer, path):
    shown = subprocess.run([viewer, path], capture_output=True, check=True).stdout.decode("utf-8", "replace")
    return sum(shown.count(glyph) for glyph in UNDRAWABLE)


def judge(path, tools, viewer, rows):
    with open(path, "rb") as f:
        source = f.read()
    ansi = tools["draw"].draw(source, "ansi", rows)
    result = {"undrawable": undrawable_cells(viewer, path)}
    for name, args in ENGINES:
        output = tools["compare"].convert(path, os.path.abspath("build/kelvoran"), args)
        avatar = tools["draw"].draw(output, "avatar", rows)
        cells = sum(len(c) for c in tools["compare"].differing(ansi, avatar).values())
        result[name] = {"cells": cells, "cursor": (ansi.cursor, avatar.cursor), "bytes": len(output),
                        "text": text_length(output)}
    return path, result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tools")
    ap.add_argument("folder")
    ap.add_argument("--rows", type=int, default=400)
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    sys.path.insert(0, os.path.abspath(a.tools))
    import compare  # noqa: E402
    import draw  # noqa: E402
    tools = {"compare": compare, "draw": draw}
    viewer = os.path.abspath("build/kelvoran-view")
    files = sorted(os.path.join(a.folder, f) for f in os.listdir(a.folder)
                   if f.lower().endswith(".ans") and os.path.isfile(os.path.join(a.folder, f)))
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda f: judge(f, tools, viewer, a.rows), files))
    for path, r in results:
        notes = []
        if r["undrawable"]:
            notes.append("%d undrawable glyph cells" % r["undrawable"])
        for name, _ in ENGINES:
            e = r[name]
            if e["cells"]:
                notes.append("%s: %d cells differ" % (name, e["cells"]))
            if e["cursor"][0] != e["cursor"][1]:
                notes.append("%s: cursor %d,%d, source's %d,%d" % ((name,) + tuple(
                    v + 1 for v in e["cursor"][1] + e["cursor"][0])))
        if notes:
            print("%s: %s" % (os.path.basename(path), "; ".join(notes)))
    print("%d files, Qodem %d rows" % (len(results), a.rows))
    for name, _ in ENGINES:
        same = sum(r[name]["cells"] == 0 for _, r in results)
        cursor = sum(r[name]["cursor"][0] == r[name]["cursor"][1] for _, r in results)
        total = sum(r[name]["bytes"] for _, r in results)
        text = sum(r[name]["text"] for _, r in results)
        print("%-9s draws the same: %d, cursor alike: %d, bytes: %d (without SAUCE trailers: %d)"
              % (name, same, cursor, total, text))


if __name__ == "__main__":
    main()
