#!/usr/bin/env python3
"""Writes the campaign's pictures the screens load by key under assets/GUI Previews/.

  Portraits/enemy_portrait_<node id>.png   the opponent of every node of the local
                                           game server's campaign (node blocks,
                                           the node pop-up, the map cards' boss)
  gui_campaignNode_0<chapter index>.png    the picture of every chapter card

Pictures are 16 x 16 RGBA: a head for a portrait, coloured by the opponent's
class and shaded by its title; a chapter picture is a band per map in a
colour by chapter. Enough for the headless client to load, decode and tell
apart.

Deterministic: the same catalogue gives byte-identical files.
  gen.py           write the files (and remove stale ones)
  gen.py --check   exit 1, listing the differences, unless the files are current
"""

import argparse
import json
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "tools" / "game-server" / "fixtures" / "initial_data.json"
OUT = ROOT / "assets" / "GUI Previews"
PORTRAITS = OUT / "Portraits"
SIZE = 16

HEAD = ["................", ".....######.....", "....########....", "...##########...",
        "...##.####.##...", "...##########...", "...####..####...", "....########....",
        ".....######.....", "......####......", "....########....", "..############..",
        ".##############.", ".##############.", "################", "################"]
CLASS_COLOUR = {"KNIGHT": (70, 110, 200), "WARRIOR": (200, 70, 60), "ASSASSIN": (70, 170, 90),
                "NONE": (150, 150, 150)}
TITLE_SHADE = {"HENCHMAN": 0.6, "SQUAD_LEADER": 0.8, "CHAPTER_BOSS": 1.0, "CRYPT_KEEPER": 0.9}
CHAPTER_COLOURS = [(180, 140, 60), (110, 110, 130), (60, 130, 150), (150, 70, 110),
                   (90, 150, 70), (170, 90, 50)]


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def campaign():
    data = json.loads(CATALOGUE.read_text(encoding="utf-8"))
    for pack in data.get("packs", []):
        for sub in pack:
            if isinstance(sub, dict) and sub.get("command") == "s_update_campaign_database":
                return sub.get("campaign_database", {})
    return {}


def portrait(node):
    colour = CLASS_COLOUR.get(str(node.get("npc_class")), CLASS_COLOUR["NONE"])
    shade = TITLE_SHADE.get(str(node.get("npc_title")), 0.6)
    ink = tuple(int(c * shade) for c in colour)
    return png([[(*ink, 255) if cell == "#" else (0, 0, 0, 0) for cell in row] for row in HEAD])


def chapter_picture(index, maps):
    colour = CHAPTER_COLOURS[index % len(CHAPTER_COLOURS)]
    bands = max(1, maps)
    rows = []
    for y in range(SIZE):
        band = y * bands // SIZE
        light = 0.6 + 0.4 * (band % 2)
        rows.append([(*(int(c * light) for c in colour), 255)] * SIZE)
    return png(rows)


def wanted():
    data = campaign()
    files = {}
    for node in data.get("node_data", []):
        files[PORTRAITS / f"enemy_portrait_{int(node['excel_id'])}.png"] = portrait(node)
    maps = {}
    for entry in data.get("map_data", []):
        chapter = int(entry["chapter_excel_id"])
        maps[chapter] = maps.get(chapter, 0) + 1
    for chapter in data.get("chapter_data", []):
        index = int(chapter["excel_id"])
        files[OUT / f"gui_campaignNode_0{index}.png"] = chapter_picture(index, maps.get(index, 1))
    return files


def present():
    found = set(PORTRAITS.glob("enemy_portrait_*.png")) if PORTRAITS.exists() else set()
    found |= set(OUT.glob("gui_campaignNode_0*.png"))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    files = wanted()
    stale = present() - set(files)
    if args.check:
        bad = [str(p.relative_to(ROOT)) for p, b in sorted(files.items())
               if not p.exists() or p.read_bytes() != b]
        bad += [f"{p.relative_to(ROOT)} (stale)" for p in sorted(stale)]
        for line in bad:
            print(line)
        return 1 if bad else 0
    PORTRAITS.mkdir(parents=True, exist_ok=True)
    for path, data in files.items():
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)
    for path in stale:
        path.unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main())
