#!/usr/bin/env python3
"""Writes real art for the benchmarks: the text of every screen in a folder
(the bytes before the 0x1A that ends the text, so before any SAUCE record),
concatenated and repeated until the output holds the size asked for. With
--clears each text starts with a clear screen, so that the screen engine's
page holds one screen at a time.
Usage: real_art.py [--clears] FOLDER OUTPUT MIB"""
import os
import sys

arguments = sys.argv[1:]
clears = arguments[:1] == ["--clears"]
if clears:
    arguments = arguments[1:]
folder, output, mib = arguments[0], arguments[1], int(arguments[2])
texts = []
for name in sorted(os.listdir(folder)):
    if not name.lower().endswith(".ans"):
        continue
    with open(os.path.join(folder, name), "rb") as screen:
        texts.append((b"\x1b[2J" if clears else b"") + screen.read().split(b"\x1a", 1)[0])
one_pass = b"".join(texts)
wanted = mib << 20
with open(output, "wb") as out:
    written = 0
    while written < wanted:
        piece = one_pass[: wanted - written]
        out.write(piece)
        written += len(piece)
