#!/usr/bin/env python3
"""AVATAR art given back as ANSI, judged by a real terminal: for each source of a folder,
`kelvoran --screen` makes the AVATAR file and `kelvoran-view --ansi` turns that back into ANSI;
Qodem's ANSI emulation draws the source and the ANSI file, and the two screens are compared cell
by cell as they look, and by where the cursor is left. Prints one line per file that differs,
then the counts and the bytes of the three files.

Usage, from the project's root, once Qodem is built (see the Qodem tools' README):
    python3 bench/qodem_ansi.py QODEM_TOOLS FOLDER [--rows N] [--jobs J]
Takes build/kelvoran and build/kelvoran-view, and Qodem from build-qodem/qodem (or $QODEM)."""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile


def judge(path, tools, rows):
    with tempfile.TemporaryDirectory() as work:
        avatar = os.path.join(work, "x.avt")
        subprocess.run([os.path.abspath("build/kelvoran"), "--screen", path, avatar], check=True,
                       capture_output=True)
        ansi = subprocess.run([os.path.abspath("build/kelvoran-view"), "--ansi", avatar], check=True,
                              capture_output=True).stdout
        with open(avatar, "rb") as f:
            avatar_bytes = len(f.read())
    with open(path, "rb") as f:
        source = f.read()
    drawn_source = tools["draw"].draw(source, "ansi", rows)
    drawn_ansi = tools["draw"].draw(ansi, "ansi", rows)
    cells = sum(len(c) for c in tools["compare"].differing(drawn_source, drawn_ansi).values())
    return path, {"cells": cells, "cursor": (drawn_source.cursor, drawn_ansi.cursor),
                  "bytes": (len(source), avatar_bytes, len(ansi))}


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
    files = sorted(os.path.join(a.folder, f) for f in os.listdir(a.folder)
                   if f.lower().endswith(".ans") and os.path.isfile(os.path.join(a.folder, f)))
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda f: judge(f, tools, a.rows), files))
    for path, r in results:
        notes = []
        if r["cells"]:
            notes.append("%d cells differ" % r["cells"])
        if r["cursor"][0] != r["cursor"][1]:
            notes.append("cursor %d,%d, source's %d,%d" % (tuple(v + 1 for v in r["cursor"][1] + r["cursor"][0])))
        if notes:
            print("%s: %s" % (os.path.basename(path), "; ".join(notes)))
    same = sum(r["cells"] == 0 for _, r in results)
    cursor = sum(r["cursor"][0] == r["cursor"][1] for _, r in results)
    totals = [sum(r["bytes"][i] for _, r in results) for i in range(3)]
    print("%d files, Qodem %d rows: drawn as the source %d, cursor alike %d; bytes: source %d, --screen %d, "
          "--ansi %d (with SAUCE trailers)" % ((len(results), a.rows, same, cursor) + tuple(totals)))


if __name__ == "__main__":
    main()
