#!/usr/bin/env python3
"""Checks the game's Windows icon from its files alone.

exe_icon.py ico <zarvola.ico> <icon.png>...   every picture of the .ico is its PNG: the PNG's own bytes,
                                               or its pixels with a mask set exactly where they are clear
exe_icon.py exe <program.exe> <zarvola.ico>    the program's first group icon holds the .ico's pictures
"""
import struct
import sys
import zlib


def png_pixels(data):
    """Width, height and RGBA rows of an 8-bit RGBA PNG, as the icon maker writes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "not 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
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
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def ico_images(data):
    """(width, height, image bytes) for every entry of an .ico file."""
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    assert reserved == 0 and kind == 1, "not an icon file"
    images = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        images.append((w or 256, h or 256, data[offset:offset + size]))
    return images


def bitmap_matches(image, width, rows):
    """Problems of a 32-bit icon bitmap against the PNG's rows; empty when it is that picture."""
    header, w, h2, planes, bits = struct.unpack("<IiiHH", image[:16])
    if (header, w, h2, planes, bits) != (40, width, 2 * width, 1, 32):
        return ["bitmap header %s" % ((header, w, h2, planes, bits),)]
    problems, pixels = [], image[40:40 + width * width * 4]
    mask_stride = (width + 31) // 32 * 4
    mask = image[40 + width * width * 4:]
    for y in range(width):
        src, out = rows[y], pixels[(width - 1 - y) * width * 4:(width - y) * width * 4]
        for x in range(width):
            r, g, b, a = src[4 * x:4 * x + 4]
            if tuple(out[4 * x:4 * x + 4]) != (b, g, r, a):
                problems.append("pixel %d,%d" % (x, y))
            clear = bool(mask[(width - 1 - y) * mask_stride + x // 8] & (0x80 >> (x % 8)))
            if clear != (a == 0):
                problems.append("mask at %d,%d" % (x, y))
    return problems[:5]


def check_ico(ico_path, png_paths):
    images = ico_images(open(ico_path, "rb").read())
    failures = 0
    if len(images) != len(png_paths):
        print("FAILED: %d pictures in the icon, %d drawings" % (len(images), len(png_paths)))
        return 1
    for (w, h, image), png_path in zip(images, png_paths):
        png = open(png_path, "rb").read()
        width, height, rows = png_pixels(png)
        if (w, h) != (width, height):
            problems = ["size %dx%d, drawn %dx%d" % (w, h, width, height)]
        elif image[:8] == b"\x89PNG\r\n\x1a\n":
            problems = [] if image == png else ["PNG bytes differ"]
        else:
            problems = bitmap_matches(image, width, rows)
        print("%s: %dx%d %s" % ("ok" if not problems else "FAILED", w, h, ", ".join(problems) or "as drawn"))
        failures += bool(problems)
    return failures


def resources(data):
    """{type: {name: bytes}} of a PE file's resources (first language of each)."""
    pe = struct.unpack("<I", data[0x3C:0x40])[0]
    assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
    sections, optional_size = struct.unpack("<H12xH", data[pe + 6:pe + 22])
    optional = pe + 24
    magic = struct.unpack("<H", data[optional:optional + 2])[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rva, size = struct.unpack("<II", data[directories + 16:directories + 24])  # entry 2: resources
    if not rva:
        return {}
    table = optional + optional_size
    spans = []
    for i in range(sections):
        vsize, vaddr, rawsize, rawptr = struct.unpack("<IIII", data[table + 40 * i + 8:table + 40 * i + 24])
        spans.append((vaddr, max(vsize, rawsize), rawptr))

    def at(address):
        for vaddr, span, rawptr in spans:
            if vaddr <= address < vaddr + span:
                return address - vaddr + rawptr
        raise ValueError("address %x in no section" % address)

    base = at(rva)

    def entries(offset):
        named, ids = struct.unpack("<12xHH", data[base + offset:base + offset + 16])
        for i in range(named + ids):
            key, target = struct.unpack("<II", data[base + offset + 16 + 8 * i:base + offset + 24 + 8 * i])
            yield key, target

    found = {}
    for kind, to_names in entries(0):
        for name, to_languages in entries(to_names & 0x7FFFFFFF):
            offset = to_languages & 0x7FFFFFFF
            if to_languages & 0x80000000:
                offset = next(entries(offset))[1]
            data_rva, data_size = struct.unpack("<II", data[base + offset:base + offset + 8])
            found.setdefault(kind, {})[name] = data[at(data_rva):at(data_rva) + data_size]
    return found


def check_exe(exe_path, ico_path):
    found = resources(open(exe_path, "rb").read())
    groups, icons = found.get(14, {}), found.get(3, {})  # RT_GROUP_ICON, RT_ICON
    if not groups:
        print("FAILED: %s has no group icon" % exe_path)
        return 1
    group = groups[min(groups)]
    count = struct.unpack("<H", group[4:6])[0]
    wanted = ico_images(open(ico_path, "rb").read())
    problems = []
    if count != len(wanted):
        problems.append("%d pictures, the icon has %d" % (count, len(wanted)))
    for i, (w, h, image) in enumerate(wanted[:count]):
        gw, gh, _, _, _, _, _, ident = struct.unpack("<BBBBHHIH", group[6 + 14 * i:20 + 14 * i])
        if (gw or 256, gh or 256) != (w, h) or icons.get(ident) != image:
            problems.append("picture %d (%dx%d) differs" % (i, w, h))
    print("%s: %s: group icon of %d pictures %s" %
          ("ok" if not problems else "FAILED", exe_path, count, ", ".join(problems) or "is the game's icon"))
    return len(problems)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "ico":
        sys.exit(1 if check_ico(sys.argv[2], sys.argv[3:]) else 0)
    if len(sys.argv) == 4 and sys.argv[1] == "exe":
        sys.exit(1 if check_exe(sys.argv[2], sys.argv[3]) else 0)
    sys.exit(__doc__)
