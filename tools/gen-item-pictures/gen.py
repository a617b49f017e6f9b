#!/usr/bin/env python3
"""Writes the item pictures the tiles load by key under assets/GUI Previews/.

  gui_<resource_name>.png                   the icon of every equipment definition
                                            of the local game server's catalogue
  Item rim masks/gui_<resource_name>_mask.png  the rim mask a forged item's icon
                                            shows, tinted with its effect's colour
  gui_transparent.png                       the empty placeholder of previews
  gui_store_chest_01.png .. _05.png         the chest pictures of the contents screen

Pictures are 16 x 16 RGBA: a silhouette by raw item type in a colour by set,
enough for the headless client to load, decode and tell apart. The masks are
the silhouette's outline in white.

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
MASKS = OUT / "Item rim masks"
SIZE = 16

# A silhouette per raw type: rows of 16 characters, '#' filled.
SHAPES = {
    "helmet": ["....######....", "..##########..", ".############.", ".####....####.",
               ".###......###.", ".###......###.", "..##......##.."],
    "chest": ["###.######.###", "##############", ".############.", "..##########..",
              "..##########..", "..##########..", "...########..."],
    "gloves": ["..#.#.#.......", "..#######.....", "..#######..##.", "..##########..",
               "...#######....", "...######.....", "...######....."],
    "legs": ["..##########..", "..##########..", "..####..####..", "..###....###..",
             "..###....###..", ".####....####.", ".####....####."],
    "shield": [".############.", ".############.", ".############.", "..##########..",
               "...########...", "....######....", "......##......"],
    "blade": [".............#", "............##", "..........###.", "........###...",
              "..#...###.....", "...####.......", "..##.#........"],
    "head": ["....######....", "...########...", "...##.##.##...", "...########...",
             "....######....", ".....####.....", "..............."],
}
TYPE_SHAPE = {
    "HELMET": "helmet", "CHEST": "chest", "GLOVES": "gloves", "LEGS": "legs",
    "SHIELD": "shield",
}


def shape_for(resource, raw_type):
    if raw_type in TYPE_SHAPE:
        return SHAPES[TYPE_SHAPE[raw_type]]
    if raw_type in ("DAGGER", "LIGHT_SWORD", "LIGHT_MACE", "LIGHT_AXE", "HEAVY_SWORD",
                    "HEAVY_MACE", "HEAVY_AXE", "LIGHT_HAMMER", "HEAVY_HAMMER"):
        return SHAPES["blade"]
    return SHAPES["head"]


def colour_for(set_id):
    palette = [(150, 150, 150), (190, 120, 60), (70, 130, 200), (160, 70, 200), (220, 180, 60)]
    return palette[int(set_id) % len(palette)] if str(set_id).isdigit() else palette[0]


def grid(shape):
    cells = [[False] * SIZE for _ in range(SIZE)]
    top = (SIZE - len(shape)) // 2
    for y, row in enumerate(shape):
        left = (SIZE - len(row)) // 2
        for x, c in enumerate(row):
            if c == "#":
                cells[top + y][left + x] = True
    return cells


def outline(cells):
    out = [[False] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if not cells[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < SIZE and 0 <= ny < SIZE) or not cells[ny][nx]:
                    out[y][x] = True
    return out


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def paint(cells, colour):
    return [[(*colour, 255) if cell else (0, 0, 0, 0) for cell in row] for row in cells]


def definitions():
    data = json.loads(CATALOGUE.read_text(encoding="utf-8"))
    for pack in data["packs"]:
        for sub in pack:
            if sub.get("command") == "s_update_items_definition":
                for d in sub["items_definition"]:
                    if d.get("resource_name"):
                        yield d


def wanted():
    files = {OUT / "gui_transparent.png": png([[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)])}
    for n in range(1, 6):
        files[OUT / f"gui_store_chest_0{n}.png"] = png(paint(grid(SHAPES["chest"]), colour_for(n - 1)))
    for d in definitions():
        resource = d["resource_name"]
        cells = grid(shape_for(resource, d.get("type", "")))
        files[OUT / f"gui_{resource}.png"] = png(paint(cells, colour_for(d.get("set_id", "0"))))
        if 1000 <= int(d.get("excel_id", "0")) < 10000:  # equipment, not the base parts
            files[MASKS / f"gui_{resource}_mask.png"] = png(paint(outline(cells), (255, 255, 255)))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    files = wanted()
    # The chapter pictures beside them are tools/gen-campaign-pictures' own.
    present = {p for folder in (OUT, MASKS) if folder.exists() for p in folder.glob("*.png")
               if not p.name.startswith("gui_campaignNode_")}
    stale = present - set(files)
    differ = [p for p, data in files.items() if not p.exists() or p.read_bytes() != data]
    if args.check:
        for p in sorted(differ):
            print(f"out of date: {p.relative_to(ROOT)}")
        for p in sorted(stale):
            print(f"stale: {p.relative_to(ROOT)}")
        return 1 if differ or stale else 0
    for p in stale:
        p.unlink()
    for p in differ:
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(files[p])
    print(f"{len(files)} pictures, {len(differ)} written, {len(stale)} removed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
