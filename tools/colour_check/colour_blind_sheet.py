#!/usr/bin/env python3
"""Shows a game screenshot as children with the three strong colour-vision deficiencies see it.

    tools/colour_check/colour_blind_sheet.py SHOT.png SHEET.png

SHEET.png holds four half-size copies of SHOT.png: as it is, then protanopia, deuteranopia and
tritanopia (the full-severity matrices of Machado, Oliveira and Fernandes 2009, applied in linear
RGB). It also prints how far apart the four crayon colours stay for each (CIE76 colour distance;
below about 10 two colours are hard to tell apart). Only the standard library is used.
"""
import struct
import sys
import zlib

CRAYONS = {"blue": (0, 124, 255), "green": (98, 214, 0), "yellow": (255, 192, 0), "red": (230, 0, 0)}

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    c = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


LINEAR = [to_linear(float(v)) for v in range(256)]


def simulate(rgb, matrix):
    lin = [LINEAR[v] for v in rgb]
    return tuple(to_srgb(sum(m * c for m, c in zip(row, lin))) for row in matrix)


def lab(rgb):
    r, g, b = (LINEAR[v] for v in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in (x, y, z)]
    return (116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2]))


def distance(a, b):
    return sum((p - q) ** 2 for p, q in zip(lab(a), lab(b))) ** 0.5


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "only 8-bit RGB(A)"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, [[tuple(r[x * channels:x * channels + 3]) for x in range(width)] for r in rows]


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    width, height, pixels = read_png(sys.argv[1])
    half = [[pixels[y][x] for x in range(0, width - 1, 2)] for y in range(0, height - 1, 2)]
    views = [half] + [[[simulate(p, m) for p in row] for row in half] for m in MATRICES.values()]
    w, h = len(half[0]), len(half)
    sheet = [views[0][y] + views[1][y] for y in range(h)] + [views[2][y] + views[3][y] for y in range(h)]
    write_png(sys.argv[2], 2 * w, 2 * h, sheet)

    names = list(CRAYONS)
    for view, matrix in [("normal", None)] + list(MATRICES.items()):
        seen = {n: (CRAYONS[n] if matrix is None else simulate(CRAYONS[n], matrix)) for n in names}
        pairs = ["%s/%s %.0f" % (a, b, distance(seen[a], seen[b])) for i, a in enumerate(names) for b in names[i + 1:]]
        print("%-13s %s" % (view, ", ".join(pairs)))


if __name__ == "__main__":
    main()
