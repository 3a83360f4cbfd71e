#!/usr/bin/env python3
"""Draws the prize wheel's face: eight coloured sectors on a dark disc, edges smoothed by
4x4 supersampling, so the spinning wheel shows clean wedges instead of stepped slices.

    python3 tools/gen-wheel.py [CONTENT_DIR]     writes CONTENT_DIR/textures/prize_wheel.png

Sector k is centred 45 k degrees clockwise from the top, as the wheel's "Sector k" pins and
the prize list's order have it. The face is drawn at the wheel's size: the texture's edge is the
outside of the gold rim (radius 3.8 units in the main menu), the dark disc ends at 3.55 and the
sectors run from radius 0.65 to 3.45.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngfile import write_png  # noqa: E402

SIZE = 512
RIM = 3.8            # the face's radius in scene units, gold rim included: the texture's half width
DISC = 3.55          # the dark disc inside the rim
INNER, OUTER = 0.65, 3.45
GAP = 0.05           # half the dark gap between two sectors, scene units
COLORS = ["#E04A2E", "#F2C230", "#2E7BE0", "#3FB35A", "#9A4FD0", "#F08A24", "#1FA5A8", "#D0306E"]
BACK = "#20242C"
GOLD = "#F2B233"
SUB = 4


def rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def sample(x, y):
    """(r, g, b, a) of one point of the face, x right and y up in scene units."""
    r = math.hypot(x, y)
    if r > RIM:
        return (0, 0, 0, 0)
    if r > DISC:
        return rgb(GOLD) + (255,)
    if INNER <= r <= OUTER:
        clockwise = math.degrees(math.atan2(x, y)) % 360.0   # 0 at the top, growing clockwise
        k = int(((clockwise + 22.5) % 360.0) // 45.0)
        edge = math.radians(abs(((clockwise + 22.5) % 45.0) - 22.5) - 22.5)  # to the nearest edge
        if r * math.sin(abs(edge)) > GAP:
            return rgb(COLORS[k]) + (255,)
    return rgb(BACK) + (255,)


def main():
    out = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "textures")
    os.makedirs(out, exist_ok=True)
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SUB):
                for sx in range(SUB):
                    x = ((px + (sx + 0.5) / SUB) / SIZE * 2 - 1) * RIM
                    y = (1 - (py + (sy + 0.5) / SUB) / SIZE * 2) * RIM   # row 0 is the top
                    c = sample(x, y)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            a = acc[3] / (SUB * SUB)
            row += [round(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)] + [round(a)]
        rows.append(row)
    write_png(os.path.join(out, "prize_wheel.png"), SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
