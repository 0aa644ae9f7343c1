#!/usr/bin/env python3
"""Reads a PNG screen dump: the mean brightness of a rectangle, or (--differ) whether two dumps differ there."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if f else 0):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def mean(rows, x, y, w, h):
    total = 0
    for yy in range(y, y + h):
        line = rows[yy]
        total += sum(line[x * 3:(x + w) * 3])
    return total / (w * h * 3)


if __name__ == "__main__":
    if sys.argv[1] == "--differ":
        _, _, a = read_png(sys.argv[2])
        _, _, b = read_png(sys.argv[3])
        x, y, w, h = map(int, sys.argv[4:8])
        changed = sum(1 for yy in range(y, y + h) for xx in range(x, x + w)
                      if abs(a[yy][3 * xx] - b[yy][3 * xx]) + abs(a[yy][3 * xx + 1] - b[yy][3 * xx + 1]) > 30)
        sys.exit(0 if changed > w * h // 50 else 1)
    _, _, rows = read_png(sys.argv[1])
    x, y, w, h = map(int, sys.argv[2:6])
    print("%.1f" % mean(rows, x, y, w, h))
