#!/usr/bin/env python3
"""What a WAV file written by ALSA's file plugin holds.
  wav_level.py level FILE FROM_S TO_S   RMS and peak in dBFS, the count of samples at full scale, and
                                        the largest step between neighbouring samples of one channel
  wav_level.py match FILE RAW           how many leading stereo frames equal RAW (16-bit stereo)"""
import math
import struct
import sys


def read_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAVE file ({len(data)} bytes)")
    at, fmt = 12, None
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if cid == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, at + 8)
        elif cid == b"data":
            # A writer that was stopped early leaves the size unset: take the rest of the file.
            end = len(data) if size in (0, 0xFFFFFFFF) or at + 8 + size > len(data) else at + 8 + size
            return fmt, data[at + 8:end]
        at += 8 + size + (size & 1)
    raise SystemExit(f"{path}: no data chunk")


def samples16(path):
    (tag, channels, rate, _, _, bits), body = read_wav(path)
    if tag != 1 or bits != 16 or channels != 2:
        raise SystemExit(f"{path}: format {tag}, {bits} bits, {channels} channels: not 16-bit stereo")
    return struct.unpack_from(f"<{len(body) // 2}h", body)


def match(path, raw_path):
    written = samples16(path)
    raw = open(raw_path, "rb").read()
    expected = struct.unpack_from(f"<{len(raw) // 2}h", raw)
    n = min(len(written), len(expected))
    same = 0
    while same < n and written[same] == expected[same]:
        same += 1
    print(f"matching-frames {same // 2} of {len(expected) // 2}")


def level(path, start, stop):
    (tag, channels, rate, _, _, bits), body = read_wav(path)
    if tag == 1 and bits == 16:
        count = len(body) // 2
        values = [v / 32768.0 for v in struct.unpack_from(f"<{count}h", body)]
    elif tag == 3 and bits == 32:
        count = len(body) // 4
        values = list(struct.unpack_from(f"<{count}f", body))
    else:
        raise SystemExit(f"{path}: format {tag} at {bits} bits is not read here")
    seconds = count / channels / rate
    first, last = int(start * rate) * channels, int(stop * rate) * channels
    part = values[first:last]
    if not part:
        raise SystemExit(f"{path}: only {seconds:.2f} s written, nothing between {start} and {stop} s")
    rms = math.sqrt(sum(v * v for v in part) / len(part))
    peak = max(abs(v) for v in part)
    full = sum(1 for v in part if abs(v) >= 32767 / 32768.0)
    step = max(abs(part[i] - part[i - channels]) for i in range(channels, len(part)))
    db = lambda x: 20 * math.log10(x) if x > 0 else -999.0
    print(f"format {tag}/{bits} bit {channels} ch {rate} Hz, {seconds:.2f} s written")
    print(f"rms-dbfs {db(rms):.2f}")
    print(f"peak-dbfs {db(peak):.2f}")
    print(f"full-scale {full}")
    print(f"largest-step {step:.4f}")


if sys.argv[1] == "match":
    match(sys.argv[2], sys.argv[3])
else:
    level(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]))
