"""The pixels of a PNG file as rows of (r, g, b), for the pictures the tests compare: 8-bit RGB,
RGBA, grey or palette, or a palette of 1, 2 or 4 bits, not interlaced (what libgd writes)."""
import struct
import zlib


def _unfilter(data, width_bytes, rows, step):
    out = []
    previous = bytearray(width_bytes)
    at = 0
    for _ in range(rows):
        kind = data[at]
        line = bytearray(data[at + 1:at + 1 + width_bytes])
        at += 1 + width_bytes
        for i in range(width_bytes):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        out.append(line)
        previous = line
    return out


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace:
                raise ValueError("%s: interlaced" % path)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    width_bytes = (width * bits + 7) // 8
    lines = _unfilter(zlib.decompress(idat), width_bytes, height, max(1, bits // 8))
    pixels = []
    for line in lines:
        if colour == 3:
            per = 8 // depth
            row = [palette[(line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)]
                   for x in range(width)]
        elif colour == 0:
            row = [(v, v, v) for v in line[:width]]
        else:
            row = [tuple(line[x * channels:x * channels + 3]) for x in range(width)]
        pixels.append(row)
    return width, height, pixels


def differing_cells(first, second, cell_width=8, cell_height=16):
    """The (row, column) cells whose pixels differ; rows that only one picture
    has count as differing where they are not all black."""
    (w1, h1, p1), (w2, h2, p2) = first, second
    if w1 != w2:
        return [("width", w1, w2)]
    black = [(0, 0, 0)] * w1
    cells = set()
    for y in range(max(h1, h2)):
        a = p1[y] if y < h1 else black
        b = p2[y] if y < h2 else black
        if a == b:
            continue
        for x in range(w1):
            if a[x] != b[x]:
                cells.add((y // cell_height, x // cell_width))
    return sorted(cells)
