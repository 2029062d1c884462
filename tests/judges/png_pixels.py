"""PNG pictures as pixels, with the standard library alone: enough for the
8-bit RGB and palette pictures that the art renderers write."""
import struct
import zlib


def _unfilter(data, width_bytes, height, bpp):
    rows, prev, at = [], bytearray(width_bytes), 0
    for _ in range(height):
        kind, line = data[at], bytearray(data[at + 1:at + 1 + width_bytes])
        at += 1 + width_bytes
        for i in range(width_bytes):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        prev = line
    return rows


def read_png(path):
    """(width, height, rows of 0xRRGGBB values)."""
    blob = open(path, "rb").read()
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": no PNG")
    at, idat, palette = 8, b"", []
    while at < len(blob):
        length, kind = struct.unpack(">I4s", blob[at:at + 8])
        body = blob[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [body[i] << 16 | body[i + 1] << 8 | body[i + 2] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    rows = _unfilter(zlib.decompress(idat), (width * bits + 7) // 8, height, max(1, bits // 8))
    pixels = []
    for line in rows:
        if colour == 3:
            per = 8 // depth
            values = [(line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1) for x in range(width)]
            pixels.append([palette[v] for v in values])
        else:
            pixels.append([line[x * channels] << 16 | line[x * channels + 1] << 8 | line[x * channels + 2]
                           for x in range(width)])
    return width, height, pixels


def differing_cells(first, second, cell_width=8, cell_height=16):
    """The (row, column) cells whose pixels differ; rows that only one picture
    has count as differing where they are not all black."""
    (w1, h1, p1), (w2, h2, p2) = first, second
    if w1 != w2:
        return [("width", w1, w2)]
    cells = set()
    for y in range(max(h1, h2)):
        a = p1[y] if y < h1 else [0] * w1
        b = p2[y] if y < h2 else [0] * w2
        if a == b:
            continue
        for x in range(w1):
            if a[x] != b[x]:
                cells.add((y // cell_height, x // cell_width))
    return sorted(cells)
