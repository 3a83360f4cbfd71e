#!/usr/bin/env python3
"""Writes the showroom livery textures (content/textures/livery_*.png).

livery_0..19   body paint of vehicles 0..19: a base colour with a darker band
livery_clear   fully transparent: paints a model that is not on display
livery_tyre, livery_glass, livery_metal, livery_lamp   the trim parts
Run from the repository root: python3 tools/gen-liveries.py [CONTENT_DIR]   (default: content)
"""
import os
import sys
import pngfile

SIZE = 32
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "textures")

BODY = [
    (0.85, 0.20, 0.15), (0.15, 0.45, 0.85), (0.95, 0.70, 0.10), (0.20, 0.65, 0.30),
    (0.55, 0.25, 0.75), (0.95, 0.45, 0.10), (0.10, 0.65, 0.70), (0.90, 0.90, 0.92),
    (0.20, 0.22, 0.25), (0.80, 0.10, 0.45), (0.45, 0.60, 0.15), (0.30, 0.30, 0.75),
    (0.70, 0.50, 0.30), (0.95, 0.85, 0.45), (0.15, 0.35, 0.25), (0.75, 0.75, 0.20),
    (0.60, 0.10, 0.10), (0.35, 0.75, 0.95), (0.90, 0.55, 0.65), (0.40, 0.40, 0.42),
]


def png(path, pixels):
    pngfile.write_png(path, SIZE, SIZE, pixels)


def solid(rgb, alpha=255, band=None):
    rows = []
    for y in range(SIZE):
        c = rgb
        if band and band[0] <= y < band[1]:
            c = tuple(v * 0.55 for v in rgb)
        rows.append([int(max(0, min(1, v)) * 255) for v in c] + [alpha])
        rows[-1] = rows[-1] * SIZE
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, rgb in enumerate(BODY):
        png(os.path.join(OUT, f"livery_{i}.png"), solid(rgb, band=(20, 24)))
    png(os.path.join(OUT, "livery_clear.png"), [[0, 0, 0, 0] * SIZE for _ in range(SIZE)])
    png(os.path.join(OUT, "livery_tyre.png"), solid((0.09, 0.09, 0.10)))
    png(os.path.join(OUT, "livery_glass.png"), solid((0.55, 0.75, 0.90)))
    png(os.path.join(OUT, "livery_metal.png"), solid((0.75, 0.76, 0.78)))
    png(os.path.join(OUT, "livery_lamp.png"), solid((1.0, 0.95, 0.70)))


if __name__ == "__main__":
    main()
