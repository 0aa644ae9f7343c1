#!/usr/bin/env python3
"""Reads a journal the game recorded and prints what the game was handed: the pointer's start, and the
relative mouse motion it read after the window got its focus back (the last focus-gained event)."""
import struct
import sys

FOCUS_GAINED = 7
EVENT_SIZE = 13
MOUSE_SIZE = 16
JOYSTICK_SIZE = 10
GAMEPAD_SIZE = 1 + 15 + 12


def frames(data):
    """A whole journal (ZVJOURN7, frames counted) or one the game wrote as it ran (ZVJOURN8, frames to the
    end of the file, the last one possibly cut short); both keep the key bindings after the pointer's start,
    then the name of the platform that recorded them. ZVJOURN5 and ZVJOURN6 are the same without the
    platform; the formats before the bindings (ZVJOURN3, ZVJOURN4) are the same without them too."""
    magic = data[:8]
    if magic in (b"ZVJOURN3", b"ZVJOURN5", b"ZVJOURN7"):
        count, x, y = struct.unpack("<Iii", data[8:20])
        pos = 20
    elif magic in (b"ZVJOURN4", b"ZVJOURN6", b"ZVJOURN8"):
        count = None
        x, y = struct.unpack("<ii", data[8:16])
        pos = 16
    else:
        raise SystemExit("not a journal of this format: %r" % magic)
    if magic in (b"ZVJOURN5", b"ZVJOURN6", b"ZVJOURN7", b"ZVJOURN8"):
        (bindings,) = struct.unpack("<I", data[pos:pos + 4])
        pos += 4 + bindings
    if magic in (b"ZVJOURN7", b"ZVJOURN8"):
        (platform,) = struct.unpack("<I", data[pos:pos + 4])
        pos += 4 + platform
    out = []
    while count is None or len(out) < count:
        if pos + 4 > len(data):
            break
        (events,) = struct.unpack("<I", data[pos:pos + 4])
        size = 4 + events * EVENT_SIZE + 256 + MOUSE_SIZE + JOYSTICK_SIZE + 1 + 1 + 4 + GAMEPAD_SIZE
        if pos + size > len(data):
            break
        pos += 4
        types = [struct.unpack("<i", data[pos + i * EVENT_SIZE:pos + i * EVENT_SIZE + 4])[0] for i in range(events)]
        pos += events * EVENT_SIZE + 256
        dx, dy = struct.unpack("<ii", data[pos:pos + 8])
        pos += MOUSE_SIZE + JOYSTICK_SIZE + 1 + 1 + 4 + GAMEPAD_SIZE
        out.append((types, dx, dy))
    return (x, y), out


if __name__ == "__main__":
    (sx, sy), fs = frames(open(sys.argv[1], "rb").read())
    back = max((i for i, f in enumerate(fs) if FOCUS_GAINED in f[0]), default=None)
    after = fs[back:] if back is not None else []
    print("start %d %d" % (sx, sy))
    print("focus_back %s" % ("none" if back is None else back))
    print("moved_after %d %d" % (sum(f[1] for f in after), sum(f[2] for f in after)))
