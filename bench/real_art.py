#!/usr/bin/env python3
"""Writes real art for the benchmarks: the text of every screen in a folder
(the bytes before the 0x1A that ends the text, so before any SAUCE record),
concatenated and repeated until the output holds the size asked for.
Usage: real_art.py FOLDER OUTPUT MIB"""
import os
import sys

folder, output, mib = sys.argv[1], sys.argv[2], int(sys.argv[3])
texts = []
for name in sorted(os.listdir(folder)):
    if not name.lower().endswith(".ans"):
        continue
    with open(os.path.join(folder, name), "rb") as screen:
        texts.append(screen.read().split(b"\x1a", 1)[0])
one_pass = b"".join(texts)
wanted = mib << 20
with open(output, "wb") as out:
    written = 0
    while written < wanted:
        piece = one_pass[: wanted - written]
        out.write(piece)
        written += len(piece)
