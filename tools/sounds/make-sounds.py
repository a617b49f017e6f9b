#!/usr/bin/env python3
"""Writes the small placeholder clips under assets/Sounds/.

The client hears nothing, but its clips are real WAVE files so that loading
reads true lengths and rates. Each clip is a short tone, sweep or noise burst
in 8-bit mono; music layers share one length so the beat lines up.

    tools/sounds/make-sounds.py            # rewrites assets/Sounds
"""
import math
import os
import random
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Sounds")

# path, seconds, rate, kind, base frequency
CLIPS = [
    ("UI/ui_click", 0.08, 8000, "tone", 1200),
    ("UI/ui_fight", 0.25, 8000, "sweep", 400),
    ("UI/ui_open", 0.15, 8000, "sweep", 600),
    ("UI/ui_close", 0.15, 8000, "sweep", 900),
    ("UI/ui_tab", 0.06, 8000, "tone", 1500),
    ("UI/ui_gold", 0.3, 8000, "tone", 1800),
    ("UI/ui_fanfare", 0.6, 8000, "chord", 523),
    ("UI/ui_tick", 0.05, 8000, "noise", 0),
    ("UI/ui_whoosh", 0.3, 8000, "noise", 0),
    ("Music/menu_0", 1.0, 4000, "chord", 220),
    ("Music/menu_1", 1.2, 4000, "chord", 247),
    ("Music/menu_2", 0.8, 4000, "chord", 262),
    ("Music/menu_3", 1.1, 4000, "chord", 294),
    ("Music/entry", 1.0, 4000, "chord", 196),
    ("Music/ingame_0", 3.555, 4000, "tone", 110),
    ("Music/ingame_1", 3.555, 4000, "chord", 110),
    ("Music/ingame_2", 3.555, 4000, "chord", 165),
    ("Music/victory", 1.5, 4000, "chord", 330),
    ("Music/defeat", 1.5, 4000, "chord", 147),
    ("Fight/effort_0", 0.3, 8000, "sweep", 300),
    ("Fight/effort_1", 0.35, 8000, "sweep", 280),
    ("Fight/hurt_0", 0.3, 8000, "sweep", 500),
    ("Fight/death_0", 0.7, 8000, "sweep", 200),
    ("Fight/shout_0", 0.6, 8000, "chord", 180),
    ("Fight/hit_0", 0.12, 8000, "noise", 0),
    ("Fight/hit_1", 0.14, 8000, "noise", 0),
    ("Fight/hit_metal_0", 0.2, 8000, "tone", 2400),
    ("Fight/hit_wood_0", 0.15, 8000, "tone", 700),
    ("Fight/step_0", 0.08, 8000, "noise", 0),
    ("Fight/step_1", 0.09, 8000, "noise", 0),
    ("Fight/fall_0", 0.4, 8000, "noise", 0),
    ("Fight/evade_0", 0.25, 8000, "noise", 0),
    ("Fight/ground_hit_0", 0.5, 8000, "sweep", 90),
    ("Fight/howl_0", 0.8, 8000, "sweep", 240),
    ("Fight/drop_sword_0", 0.3, 8000, "tone", 1900),
    ("Fx/slowmo_in", 0.5, 8000, "sweep", 800),
    ("Fx/slowmo_out", 0.5, 8000, "sweep", 200),
    ("Fight/woosh_short_0", 0.15, 8000, "sweep", 900),
    ("Fight/woosh_medium_0", 0.22, 8000, "sweep", 650),
    ("Fight/woosh_long_0", 0.32, 8000, "sweep", 420),
]


def sample(kind, freq, t, duration, rng):
    envelope = min(1.0, t / 0.01) * max(0.0, 1.0 - t / duration)
    if kind == "tone":
        v = math.sin(2 * math.pi * freq * t)
    elif kind == "sweep":
        v = math.sin(2 * math.pi * freq * t * (1 + t / duration))
    elif kind == "chord":
        v = (math.sin(2 * math.pi * freq * t) + math.sin(2 * math.pi * freq * 1.25 * t) +
             math.sin(2 * math.pi * freq * 1.5 * t)) / 3
    else:
        v = rng.uniform(-1, 1)
    return int(128 + 100 * envelope * v)


def main():
    rng = random.Random(7)
    for path, seconds, rate, kind, freq in CLIPS:
        target = os.path.join(ROOT, path + ".wav")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        frames = round(seconds * rate)
        data = bytes(sample(kind, freq, i / rate, seconds, rng) for i in range(frames))
        with wave.open(target, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(1)
            out.setframerate(rate)
            out.writeframes(data)


if __name__ == "__main__":
    main()
