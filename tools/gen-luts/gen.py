#!/usr/bin/env python3
"""Writes the arenas' colour-grading strips: assets/Textures/Lut/ArenaNN.png.

A strip has 16 slices of 16 x 16 side by side (256 x 16): slice b holds
blue b / 15, red grows along x inside the slice, green up from the bottom
row. Each arena's look is a small warm, cold or dim shift of the identity.
Run from the repository root: python3 tools/gen-luts/gen.py
"""

import os
import struct
import zlib

N = 16

# Per arena: a gain per channel, a lift per channel and a saturation.
LOOKS = {
    "Arena01": ((1.04, 1.0, 0.94), (0.02, 0.01, 0.0), 1.05),
    "Arena02": ((0.96, 1.0, 1.05), (0.0, 0.01, 0.03), 0.95),
    "Arena03": ((0.92, 0.9, 0.95), (0.03, 0.02, 0.04), 0.85),
}


def clamp(v):
    return max(0.0, min(1.0, v))


def graded(r, g, b, look):
    gain, lift, saturation = look
    c = [clamp(lift[i] + gain[i] * v) for i, v in enumerate((r, g, b))]
    grey = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    return [clamp(grey + (v - grey) * saturation) for v in c]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def strip(look):
    top = float(N - 1)
    rows = []
    # Image files start with the top row: green N - 1 first.
    for g in reversed(range(N)):
        row = []
        for b in range(N):
            for r in range(N):
                row += [round(v * 255) for v in graded(r / top, g / top, b / top, look)]
        rows.append(row)
    return png(N * N, N, rows)


def main():
    out = os.path.join("assets", "Textures", "Lut")
    os.makedirs(out, exist_ok=True)
    for name, look in LOOKS.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(strip(look))


if __name__ == "__main__":
    main()
