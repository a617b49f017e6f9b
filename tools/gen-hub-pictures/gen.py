#!/usr/bin/env python3
"""Writes the fight screens' pictures the client loads by key under assets/GUI Previews/.

  gui_fightmenu_0<1..3>.png          the fight hub's mode buttons (campaign, arena, quests)
  gui_fightmenu_04.png               the picture of an event whose own picture failed
  gui_skill_<special attack>.png     the fight HUD's special-attack icons
  gui_screen_combat_tuto_0<1..3>.png the pages of the fight controls help

Pictures are 16 x 16 RGBA in a colour per picture with a darker frame: enough for the
headless client to load, decode and tell apart.

Deterministic: the same script gives byte-identical files.
  gen.py           write the files
  gen.py --check   exit 1, listing the differences, unless the files are current
"""

import argparse
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "GUI Previews"
SIZE = 16

PICTURES = {
    "gui_fightmenu_01.png": (180, 140, 60),
    "gui_fightmenu_02.png": (200, 70, 60),
    "gui_fightmenu_03.png": (70, 170, 90),
    "gui_fightmenu_04.png": (110, 110, 130),
    "gui_skill_tremor.png": (150, 110, 60),
    "gui_skill_devastating_attack.png": (210, 60, 40),
    "gui_skill_intercept.png": (60, 120, 210),
    "gui_skill_demoralizing_howl.png": (120, 60, 160),
    "gui_skill_bleeding_strike.png": (170, 20, 30),
    "gui_skill_blind_rage.png": (230, 150, 30),
    "gui_skill_hemorrhage.png": (120, 10, 40),
    "gui_screen_combat_tuto_01.png": (90, 150, 200),
    "gui_screen_combat_tuto_02.png": (90, 200, 150),
    "gui_screen_combat_tuto_03.png": (200, 150, 90),
}


def png(colour):
    frame = tuple(c // 2 for c in colour)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            edge = x in (0, SIZE - 1) or y in (0, SIZE - 1)
            row.append((frame if edge else colour) + (255,))
        rows.append(row)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for name, colour in sorted(PICTURES.items()):
        path = OUT / name
        body = png(colour)
        if args.check:
            if not path.exists() or path.read_bytes() != body:
                stale.append(name)
        else:
            path.write_bytes(body)
    if stale:
        print("stale: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
