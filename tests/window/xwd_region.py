#!/usr/bin/env python3
"""The mean brightness (0..255) of a rectangle of an X screen dump (Xvfb -fbdir, 32-bit XWD), reading
only the rows it needs. Usage: xwd_region.py DUMP X Y WIDTH HEIGHT"""
import struct
import sys


def region_mean(path, x, y, w, h):
    with open(path, "rb") as f:
        header = struct.unpack(">25I", f.read(100))
        header_size, byte_order, bits_per_pixel, bytes_per_line, ncolors = (
            header[0], header[7], header[11], header[12], header[19])
        if bits_per_pixel != 32:
            raise SystemExit("unsupported depth %d" % bits_per_pixel)
        start = header_size + ncolors * 12
        # The three colour bytes of each pixel; the fourth is padding.
        first = 0 if byte_order == 0 else 1
        total = 0
        for row in range(y, y + h):
            f.seek(start + row * bytes_per_line + x * 4)
            line = f.read(w * 4)
            total += sum(line[first::4]) + sum(line[first + 1::4]) + sum(line[first + 2::4])
    return total / (w * h * 3)


if __name__ == "__main__":
    print("%.1f" % region_mean(sys.argv[1], *map(int, sys.argv[2:6])))
