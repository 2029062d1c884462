#!/usr/bin/env python3
"""Writes the format fuzzer's seeds from the readers' tables of cases.

Each case's input becomes one seed: the format's number, a cut in the middle,
then the bytes. Run from the project root: python3 fuzz/format_seeds.py
"""
import os
import re

FORMATS = {  # the test file, the format's number in format_fuzzer.cpp, the lead byte the cases write as ^
    "utf8_codes_test.cpp": (0, None),
    "pcboard_codes_test.cpp": (1, None),
    "pipe_codes_test.cpp": (2, None),
    "ctrla_codes_test.cpp": (3, b"^"),
}
CASE = re.compile(r'\{"([^"]*)",\s*((?:"(?:[^"\\]|\\.)*"s?\s*)+),')
PIECE = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPE = re.compile(rb"\\(x[0-9a-fA-F]{1,2}|[rnt\\'\"])")


def decode(literal):
    simple = {b"r": b"\r", b"n": b"\n", b"t": b"\t", b"\\": b"\\", b"'": b"'", b'"': b'"'}

    def one(match):
        code = match.group(1)
        return bytes([int(code[1:], 16)]) if code[:1] == b"x" else simple[code]

    return ESCAPE.sub(one, literal.encode("latin-1"))


def main():
    out = os.path.join("fuzz", "format_corpus")
    os.makedirs(out, exist_ok=True)
    for test, (number, lead) in FORMATS.items():
        text = open(os.path.join("tests", test), encoding="utf-8").read()
        for name, literals in CASE.findall(text):
            data = b"".join(decode(piece) for piece in PIECE.findall(literals))
            if lead:
                data = data.replace(lead, b"\x01")
            seed = bytes([number, len(data) // 2]) + data
            file = test.split("_codes")[0] + "-" + re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")
            with open(os.path.join(out, file), "wb") as f:
                f.write(seed)


if __name__ == "__main__":
    main()
