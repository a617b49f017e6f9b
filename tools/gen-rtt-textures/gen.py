#!/usr/bin/env python3
"""Writes the texture layers the character texture generators stack, as PNG
files under assets/Textures/<key>.png: every "rtt_" key of the generators'
style tables and fixed keys, with every suffix the recipes append (colour
variants, "_df", "_nm", "_alpha"); and the generator template
assets/Appearance/TextureGenerator.json.

The template: an orthographic camera (1 x 1 unit of view, cleared opaque
black, seeing only layer 30) looking along +z at the "Layers" parent, four
layer-quad templates (full-view quads, shader "Custom/TextureLayer", tint
alpha 0 until their texture is set) kept under an inactive "QuadTypes", and
the alpha-mask quad ("Custom/TextureLayerMask") under "Layers".

Each picture has the size of the render target it is drawn into, so the
compositor copies it texel for texel: head and torso pictures 512 x 512, the
hair and beard styles (painted into the 256 x 256 hair and beard targets),
hands and legs 256 x 256; the stubble ("beard_00") belongs to the head.

Pictures are simple flat shapes so they stay small and look distinct: skins
are opaque with a pattern per body part, hair and beard colours opaque with
strands per style (their shape comes from the "_alpha" mask), eyebrows,
scars, paints, tattoos, wrinkles, stubble and the eye are shapes on
transparency, normal layers are the flat normal (128, 128, 255) with bumps.

Deterministic: the same script gives byte-identical files.
  gen.py           write the files (and remove stale rtt_ files)
  gen.py --check   exit 1, listing the differences, unless the files are current
"""

import argparse
import json
import math
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "Textures"
TEMPLATE = ROOT / "assets" / "Appearance" / "TextureGenerator.json"
LAYER = 30

HAIR_STYLES = ["01", "13", "16", "17", "18"]
BEARD_STYLES = ["01", "02", "03", "04", "05"]
EYEBROWS = ["%02d" % i for i in range(1, 8)]
FACE_SCARS = ["01", "02", "03", "04", "05"]
FACE_PAINTS = ["paint_%02d" % i for i in range(1, 10)] + ["tattoo_02"]
TORSO_SCARS = ["01", "02", "03"]
TORSO_TATTOOS = ["%02d" % i for i in range(1, 6)]
COLOURS = {
    "white": (235, 235, 228),
    "red": (170, 60, 25),
    "blonde": (225, 190, 95),
    "black": (28, 24, 22),
}
RACES = {
    "caucasian": (236, 190, 165),
    "asian": (226, 196, 140),
    "african": (110, 70, 48),
}
FLAT_NORMAL = (128, 128, 255, 255)


def png(size, pixels):
    """RGBA bytes, top row first, as a PNG file."""
    raw = bytearray()
    stride = size * 4
    for y in range(size):
        raw.append(0)
        raw += pixels[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, size, fill=(0, 0, 0, 0)):
        self.size = size
        self.px = bytearray(bytes(fill) * (size * size))

    def put(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            i = (y * self.size + x) * 4
            self.px[i:i + 4] = bytes(c)

    def span(self, y, x0, x1, c):
        if not 0 <= y < self.size:
            return
        x0, x1 = max(0, x0), min(self.size, x1)
        if x1 > x0:
            i = (y * self.size + x0) * 4
            self.px[i:i + (x1 - x0) * 4] = bytes(c) * (x1 - x0)

    def rect(self, u0, v0, u1, v1, c):
        s = self.size
        for y in range(int(v0 * s), int(v1 * s)):
            self.span(y, int(u0 * s), int(u1 * s), c)

    def ellipse(self, cu, cv, ru, rv, c):
        s = self.size
        cy, ry, cx, rx = cv * s, rv * s, cu * s, ru * s
        for y in range(int(cy - ry), int(cy + ry) + 1):
            t = (y + 0.5 - cy) / ry if ry else 2
            if abs(t) <= 1:
                w = rx * math.sqrt(1 - t * t)
                self.span(y, int(cx - w), int(cx + w), c)

    def stroke(self, u0, v0, u1, v1, width, c):
        s = self.size
        steps = int(max(abs(u1 - u0), abs(v1 - v0)) * s) + 1
        r = max(1, int(width * s / 2))
        for k in range(steps + 1):
            t = k / steps
            x = int((u0 + (u1 - u0) * t) * s)
            y = int((v0 + (v1 - v0) * t) * s)
            for dy in range(-r, r + 1):
                self.span(y + dy, x - r, x + r + 1, c)

    def bytes(self):
        return png(self.size, self.px)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + (255,)


def opaque(size, base, pattern):
    """An opaque picture: base colour, darker where pattern(u, v) is true."""
    cv = Canvas(size)
    light, dark = shade(base, 1.0), shade(base, 0.82)
    row = bytearray(size * 4)
    for y in range(size):
        v = (y + 0.5) / size
        for x in range(size):
            c = dark if pattern((x + 0.5) / size, v) else light
            row[x * 4:x * 4 + 4] = bytes(c)
        cv.px[y * size * 4:(y + 1) * size * 4] = row
    return cv


# Skins: the part's own pattern, the race's tone.
PART_PATTERNS = {
    "head": lambda u, v: (u - 0.5) ** 2 / 0.09 + (v - 0.45) ** 2 / 0.16 > 1,
    "torso": lambda u, v: int(v * 8) % 2 == 0 and abs(u - 0.5) < 0.3,
    "hands": lambda u, v: int(u * 6) % 3 == 0,
    "legs": lambda u, v: int((u + v) * 5) % 2 == 0,
}
PART_SIZES = {"head": 512, "torso": 512, "hands": 256, "legs": 256}


def normal_base(size, part):
    cv = Canvas(size, FLAT_NORMAL)
    bumps = 6 if part == "head" else 9
    for i in range(bumps):
        for j in range(bumps):
            cv.ellipse((i + 0.5) / bumps, (j + 0.5) / bumps, 0.18 / bumps, 0.18 / bumps,
                       (150, 110, 240, 255))
    return cv


def strands(style_index, angle_count):
    """Strand stripes whose angle and width follow the style."""
    slope = (style_index % 3) - 1
    width = 3 + style_index % 4

    def pattern(u, v):
        return int((u * angle_count + v * slope * 4) * width) % 3 == 0
    return pattern


def hair_mask(size, style_index):
    cv = Canvas(size, (255, 255, 255, 0))
    top = 0.35 + 0.08 * (style_index % 3)
    cv.rect(0.0, 0.0, 1.0, top, (255, 255, 255, 255))
    cv.ellipse(0.5, top, 0.5, 0.12 + 0.04 * style_index, (255, 255, 255, 255))
    if style_index % 2:
        cv.rect(0.0, top, 0.2, 0.9, (255, 255, 255, 255))
        cv.rect(0.8, top, 1.0, 0.9, (255, 255, 255, 255))
    return cv


def beard_mask(size, style_index):
    cv = Canvas(size, (255, 255, 255, 0))
    height = 0.25 + 0.1 * style_index
    cv.ellipse(0.5, 1.0 - height / 2, 0.2 + 0.05 * style_index, height / 2,
               (255, 255, 255, 255))
    if style_index >= 2:
        cv.rect(0.3, 0.45, 0.7, 0.55, (255, 255, 255, 255))  # moustache
    return cv


def eyebrows(size, style_index, colour):
    cv = Canvas(size)
    thick = 0.012 + 0.006 * style_index
    tilt = (style_index - 3) * 0.012
    for side in (-1, 1):
        cu = 0.5 + side * 0.13
        cv.stroke(cu - 0.07, 0.33 - tilt * side, cu + 0.07, 0.33 + tilt * side, thick, colour)
    return cv


def eye(size):
    cv = Canvas(size)
    for side in (-1, 1):
        cu = 0.5 + side * 0.13
        cv.ellipse(cu, 0.4, 0.055, 0.03, (250, 250, 250, 255))
        cv.ellipse(cu, 0.4, 0.025, 0.025, (255, 255, 255, 255))
        cv.ellipse(cu, 0.4, 0.01, 0.01, (20, 20, 20, 255))
    return cv


def scar(size, seed, colour):
    cv = Canvas(size)
    u0 = 0.25 + 0.1 * (seed % 4)
    v0 = 0.2 + 0.12 * (seed % 5)
    cv.stroke(u0, v0, u0 + 0.15 + 0.03 * seed, v0 + 0.2 - 0.05 * seed, 0.012, colour)
    cv.stroke(u0 + 0.04, v0 + 0.05, u0 + 0.1, v0 + 0.02, 0.008, colour)
    return cv


PAINT_COLOURS = [(30, 60, 170), (170, 20, 20), (20, 20, 20), (240, 240, 240), (30, 130, 40),
                 (120, 40, 140), (200, 140, 20), (20, 120, 140), (90, 50, 20), (60, 60, 60),
                 (150, 0, 60)]


def paint(size, index, colour):
    cv = Canvas(size)
    c = colour + (255,)
    kind = index % 4
    if kind == 0:
        cv.rect(0.2, 0.38 + 0.01 * index, 0.8, 0.44 + 0.01 * index, c)
    elif kind == 1:
        for k in range(3):
            cv.stroke(0.3 + 0.05 * k, 0.5, 0.35 + 0.05 * k, 0.7, 0.01, c)
    elif kind == 2:
        cv.ellipse(0.5, 0.2 + 0.02 * index, 0.12, 0.05, c)
    else:
        cv.stroke(0.5, 0.1, 0.5, 0.6 + 0.02 * index, 0.02, c)
        cv.stroke(0.3, 0.3, 0.7, 0.3, 0.015, c)
    return cv


def tattoo(size, index, colour):
    cv = Canvas(size)
    c = colour + (255,)
    for k in range(index + 1):
        cv.ellipse(0.3 + 0.1 * k, 0.35 + 0.05 * (k % 2), 0.04, 0.08, c)
    cv.stroke(0.25, 0.55, 0.25 + 0.1 * (index + 1), 0.6, 0.012, c)
    return cv


def wrinkles(size, colour):
    cv = Canvas(size)
    for k in range(3):
        cv.stroke(0.35, 0.2 + 0.04 * k, 0.65, 0.2 + 0.04 * k, 0.006, colour)
    for side in (-1, 1):
        cv.stroke(0.5 + side * 0.2, 0.42, 0.5 + side * 0.24, 0.47, 0.005, colour)
    return cv


def stubble(size, colour):
    cv = Canvas(size)
    for y in range(int(0.6 * size), int(0.9 * size), 3):
        for x in range(int(0.32 * size), int(0.68 * size), 3):
            if (x * 7 + y * 13) % 5 < 2:
                cv.put(x, y, colour)
    return cv


BUMP = (160, 100, 235, 255)


def pictures():
    """Every key with a function making its canvas."""
    out = {}
    for part, pattern in PART_PATTERNS.items():
        for race, tone in RACES.items():
            out["rtt_%s_quadType0_base_%s" % (part, race)] = (
                lambda p=part, pat=pattern, t=tone: opaque(PART_SIZES[p], t, pat))
    for part in ("head", "torso"):
        out["rtt_%s_quadType0_base_nm" % part] = lambda p=part: normal_base(512, p)
    for i, style in enumerate(HAIR_STYLES):
        key = "rtt_head_quadType0_hair_" + style
        for name, c in COLOURS.items():
            out[key + "_" + name] = lambda c=c, i=i: opaque(256, c, strands(i, 12))
        out[key + "_alpha"] = lambda i=i: hair_mask(256, i)
    for i, style in enumerate(BEARD_STYLES):
        key = "rtt_head_quadType0_beard_" + style
        for name, c in COLOURS.items():
            out[key + "_" + name] = lambda c=c, i=i: opaque(256, c, strands(i + 2, 20))
        out[key + "_alpha"] = lambda i=i: beard_mask(256, i)
    for name, c in COLOURS.items():
        out["rtt_head_quadType1_beard_00_" + name] = lambda c=c: stubble(512, c + (255,))
    out["rtt_head_quadType1_beard_00_nm"] = lambda: stubble(512, BUMP)
    for i, style in enumerate(EYEBROWS):
        key = "rtt_head_quadType3_eyebrows_" + style
        for name, c in COLOURS.items():
            out[key + "_df_" + name] = lambda c=c, i=i: eyebrows(512, i, c + (255,))
        out[key + "_nm"] = lambda i=i: eyebrows(512, i, BUMP)
    out["rtt_head_quadType2_eye_01_df"] = lambda: eye(512)
    out["rtt_head_quadType0_wrinkles_df"] = lambda: wrinkles(512, (120, 80, 70, 255))
    out["rtt_head_quadType0_wrinkles_nm"] = lambda: wrinkles(512, BUMP)
    for i, style in enumerate(FACE_SCARS):
        key = "rtt_head_quadType1_scar_" + style
        out[key + "_df"] = lambda i=i: scar(512, i, (150, 50, 50, 255))
        out[key + "_nm"] = lambda i=i: scar(512, i, BUMP)
    for i, name in enumerate(FACE_PAINTS):
        out["rtt_head_quadType1_%s_df" % name] = lambda i=i: paint(512, i, PAINT_COLOURS[i])
    out["rtt_head_quadType0_tattoo_01_df"] = lambda: tattoo(512, 3, (25, 40, 90))
    for i, style in enumerate(TORSO_SCARS):
        key = "rtt_torso_quadType0_scars_" + style
        out[key + "_df"] = lambda i=i: scar(512, i + 6, (150, 50, 50, 255))
        out[key + "_nm"] = lambda i=i: scar(512, i + 6, BUMP)
    for i, style in enumerate(TORSO_TATTOOS):
        out["rtt_torso_quadType0_tattoo_%s_df" % style] = (
            lambda i=i: tattoo(512, i, PAINT_COLOURS[(i * 3) % len(PAINT_COLOURS)]))
    return out


def quad(name, shader, colour, position=None):
    node = {"name": name, "layer": LAYER}
    if position:
        node["position"] = position
    node["components"] = [
        {"type": "MeshFilter", "fields": {"mesh": {"name": "Quad", "primitive": "Quad"}}},
        {"type": "MeshRenderer", "fields": {
            "materials": [{"name": "rtt_alpha" if "Mask" in shader else "rtt_layer",
                           "shader": shader, "colors": {"_Color": colour}}],
            "castShadows": False, "receiveShadows": False}}]
    return node


def generator_template():
    return {
        "name": "TextureGenerator",
        "components": [{"type": "CustomizedTextureGenerator", "fields": {
            "m_currentCamera": {"ref": "Camera"},
            "m_quadTypes": [{"ref": "QuadTypes/Quad%d" % i} for i in range(4)],
            "m_layersParent": {"ref": "Layers"},
            "m_alphaLayer": {"ref": "Layers/Alpha"},
            "m_layerDistance": 0.1}}],
        "children": [
            {"name": "Camera", "components": [{"type": "Camera", "fields": {
                "orthographic": True, "orthographicSize": 0.5, "nearClipPlane": 0.01,
                "farClipPlane": 0.3, "clearFlags": "SolidColor",
                "backgroundColor": [0, 0, 0, 1], "cullingMask": 1 << LAYER}}]},
            {"name": "Layers",
             "children": [quad("Alpha", "Custom/TextureLayerMask", [1, 1, 1, 1], [0, 0, 0.1])]},
            {"name": "QuadTypes", "active": False,
             "children": [quad("Quad%d" % i, "Custom/TextureLayer", [1, 1, 1, 0])
                          for i in range(4)]},
        ],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    wanted = {key: make().bytes() for key, make in sorted(pictures().items())}
    template = (json.dumps(generator_template(), indent=1) + "\n").encode()
    template_differs = not TEMPLATE.is_file() or TEMPLATE.read_bytes() != template
    OUT.mkdir(parents=True, exist_ok=True)
    stale = [p for p in OUT.glob("rtt_*.png") if p.stem not in wanted]
    differ = [k for k, data in wanted.items()
              if not (OUT / (k + ".png")).is_file() or (OUT / (k + ".png")).read_bytes() != data]
    if args.check:
        for k in differ:
            print("out of date:", k)
        for p in stale:
            print("stale:", p.name)
        if template_differs:
            print("out of date:", TEMPLATE.relative_to(ROOT))
        if differ or stale or template_differs:
            print("run tools/gen-rtt-textures/gen.py to regenerate")
            return 1
        return 0
    for p in stale:
        p.unlink()
    for k in differ:
        (OUT / (k + ".png")).write_bytes(wanted[k])
    TEMPLATE.parent.mkdir(parents=True, exist_ok=True)
    TEMPLATE.write_bytes(template)
    print("%d pictures, %d written" % (len(wanted), len(differ)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
