#!/usr/bin/env python3
"""Draws the twenty paint schemes of the showroom's vehicles as body textures
for the tractor and harvester models: content/textures/paint_tractor_NN.png
and paint_harvester_NN.png (NN = vehicle number 00..19).

Each scheme is a base colour (the one the vehicle had as a flat colour) with
stripes, bands or patterns, a number roundel on both sides, the maker's name,
and number plates. The texture layout is the projection in livery_layout.py,
so everything here is placed in game metres on the body.
Needs python3-numpy. Run from the repository root: python3 tools/models/gen-paint.py
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import livery_layout as L  # noqa: E402
import pngfile  # noqa: E402

OUT = os.path.join("content", "textures")

# The body colours of vehicles 0..19 (the same as the flat liveries).
BODY = [
    (0.85, 0.20, 0.15), (0.15, 0.45, 0.85), (0.95, 0.70, 0.10), (0.20, 0.65, 0.30),
    (0.55, 0.25, 0.75), (0.95, 0.45, 0.10), (0.10, 0.65, 0.70), (0.90, 0.90, 0.92),
    (0.20, 0.22, 0.25), (0.80, 0.10, 0.45), (0.45, 0.60, 0.15), (0.30, 0.30, 0.75),
    (0.70, 0.50, 0.30), (0.95, 0.85, 0.45), (0.15, 0.35, 0.25), (0.75, 0.75, 0.20),
    (0.60, 0.10, 0.10), (0.35, 0.75, 0.95), (0.90, 0.55, 0.65), (0.40, 0.40, 0.42),
]
WHITE, BLACK, GOLD = (0.96, 0.96, 0.94), (0.08, 0.08, 0.09), (0.93, 0.74, 0.25)
SILVER, NAVY, CREAM = (0.78, 0.79, 0.82), (0.10, 0.14, 0.35), (0.95, 0.90, 0.75)
RED, YELLOW = (0.82, 0.12, 0.10), (0.98, 0.80, 0.10)

# Per model: where the decals sit (game metres).
SPOTS = {
    # roundel (z, y, radius), name (z centre, y top, letter height), dirt line, band heights
    "tractor": {"roundel": (1.2, 0.5, 0.26), "name": (0.55, 0.9, 0.09), "dirt": -0.1,
                "band": (0.62, 0.78), "lower": 0.32, "pins": (0.86, 0.22)},
    "harvester": {"roundel": (-0.9, 1.05, 0.42), "name": (0.7, 1.68, 0.14), "dirt": 0.3,
                  "band": (1.2, 1.45), "lower": 0.7, "pins": (1.6, 0.45)},
}

# 5x7 letters for the plates and the maker's name
FONT = {
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "G": "01110 10001 10000 10111 10001 10001 01111",
    "L": "10000 10000 10000 10000 10000 10000 11111", "O": "01110 10001 10001 10001 10001 10001 01110",
    "R": "11110 10001 10001 11110 10100 10010 10001", "W": "10001 10001 10001 10101 10101 10101 01010",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


def glyphs(text):
    """The text as a boolean bitmap, 7 rows high, one blank column between letters."""
    cols = []
    for ch in text:
        rows = FONT[ch].split()
        g = np.array([[c == "1" for c in r] for r in rows])
        cols.append(g)
        cols.append(np.zeros((7, 1), bool))
    return np.concatenate(cols[:-1], axis=1)


class Canvas:
    """The texture and, for each pixel, the game point it paints."""

    def __init__(self, model):
        n = L.SIZE
        self.model = model
        self.img = np.zeros((n, n, 3))
        self.side = np.full((n, n), "", dtype=object)
        self.X = np.zeros((n, n))
        self.Y = np.zeros((n, n))
        self.Z = np.zeros((n, n))
        x0, x1, y0, y1, z0, z1 = L.BOUNDS[model]
        v = 1.0 - (np.arange(n) + 0.5) / n          # image rows run downwards
        u = (np.arange(n) + 0.5) / n
        U, V = np.meshgrid(u, v)
        for name, (u0, v0, u1, v1) in L.REGIONS.items():
            m = (U >= u0) & (U < u1) & (V >= v0) & (V < v1)
            a = (U - u0) / (u1 - u0)
            b = (V - v0) / (v1 - v0)
            fx = fy = fz = None
            if name == "left":
                fz, fy, fx = 1 - a, b, 0.0
            elif name == "right":
                fz, fy, fx = a, b, 1.0
            elif name == "front":
                fx, fy, fz = 1 - a, b, 1.0
            elif name == "back":
                fx, fy, fz = a, b, 0.0
            elif name == "top":
                fx, fz, fy = a, b, 1.0
            else:
                self.side[m] = name
                continue
            self.side[m] = name
            self.X[m] = (x0 + np.broadcast_to(fx, U.shape) * (x1 - x0))[m]
            self.Y[m] = (y0 + np.broadcast_to(fy, U.shape) * (y1 - y0))[m]
            self.Z[m] = (z0 + np.broadcast_to(fz, U.shape) * (z1 - z0))[m]
        self.sides = np.isin(self.side, ["left", "right"])
        self.ends = np.isin(self.side, ["front", "back"])
        self.top = self.side == "top"
        self.body = self.sides | self.ends | self.top
        # along: the reading direction on each side
        self.along = np.where(self.side == "left", -self.Z, self.Z)

    def fill(self, mask, rgb):
        self.img[mask] = rgb

    def text(self, text, start, top, height, rgb):
        """Writes text on both sides, reading from outside; start is the z of
        its middle."""
        g = glyphs(text)
        cell = height / 7.0
        width = g.shape[1] * cell
        for side, sign in (("left", -1), ("right", 1)):
            m = self.side == side
            a0 = sign * start - width / 2
            gx = np.floor((self.along - a0) / cell).astype(int)
            gy = np.floor((top - self.Y) / cell).astype(int)
            inside = m & (gx >= 0) & (gx < g.shape[1]) & (gy >= 0) & (gy < 7)
            hit = np.zeros_like(inside)
            hit[inside] = g[gy[inside], gx[inside]]
            self.img[hit] = rgb

    def roundel(self, number, ring, disc, ink):
        zc, yc, r = SPOTS[self.model]["roundel"]
        d = np.hypot(self.Z - zc, self.Y - yc)
        self.fill(self.sides & (d < r), ring)
        self.fill(self.sides & (d < r * 0.84), disc)
        self.text("%d" % number, zc, yc + r * 0.45, r * 0.9, ink)

    def plate(self, number, bg):
        u0, v0, u1, v1 = L.REGIONS["plate"]
        n = L.SIZE
        c0, c1 = int(u0 * n), int(u1 * n)
        r0, r1 = int((1 - v1) * n), int((1 - v0) * n)
        self.img[r0:r1, c0:c1] = BLACK
        self.img[r0 + 2:r1 - 2, c0 + 2:c1 - 2] = bg
        g = glyphs("GLB %02d" % number)
        s = 3
        big = np.kron(g, np.ones((s, s), bool))
        h, w = big.shape
        rr = r0 + ((r1 - r0) - h) // 2
        cc = c0 + ((c1 - c0) - w) // 2
        view = self.img[rr:rr + h, cc:cc + w]
        view[big] = BLACK

    def finish(self):
        spot = SPOTS[self.model]
        # road dirt and shade toward the bottom of the body
        k = np.clip((spot["dirt"] - self.Y) / 0.6, 0, 1) * 0.35
        dirt = np.array((0.35, 0.27, 0.18))
        m = self.body & ~self.top
        self.img[m] = self.img[m] * (1 - k[m, None]) + dirt * k[m, None]
        rows = (np.clip(self.img, 0, 1) * 255 + 0.5).astype(np.uint8)
        alpha = np.full(rows.shape[:2] + (1,), 255, np.uint8)
        rgba = np.concatenate([rows, alpha], axis=2)
        return [list(r.reshape(-1)) for r in rgba]


def stripe(c, lo, hi, rgb, where=None):
    c.fill((c.sides | c.ends if where is None else where) & (c.Y >= lo) & (c.Y < hi), rgb)


def paint(model, k):
    c = Canvas(model)
    base = BODY[k]
    s = SPOTS[model]
    b0, b1 = s["band"]
    pin_y, pin_w = s["pins"]
    c.fill(c.body, base)
    dark = tuple(v * 0.45 for v in base)
    ring, disc, ink = WHITE, WHITE, BLACK
    if k == 0:      # twin white pinstripes, dark lower body
        stripe(c, -9, s["lower"], dark)
        stripe(c, pin_y, pin_y + 0.035, WHITE)
        stripe(c, pin_y + 0.07, pin_y + 0.105, WHITE)
    elif k == 1:    # twin racing stripes over the top and the ends
        for x in (-0.2, 0.2):
            c.fill((c.top | c.ends) & (np.abs(c.X - x) < 0.09), WHITE)
        stripe(c, b0, b0 + 0.05, WHITE, c.sides)
    elif k == 2:    # black band with a checker
        stripe(c, b0, b1, BLACK)
        chk = ((np.floor(c.along / 0.08) + np.floor(c.Y / 0.08)) % 2 == 0) & (c.Y >= b0 + 0.04) & (c.Y < b1 - 0.04)
        c.fill(c.sides & chk, WHITE)
        ring, disc = BLACK, YELLOW
    elif k == 3:    # a yellow sweep rising to the back
        sweep = np.abs(c.Y - (b0 - 0.35 * (c.Z - 0.5))) < 0.09
        c.fill(c.sides & sweep, YELLOW)
        stripe(c, b1, b1 + 0.04, YELLOW, c.ends)
    elif k == 4:    # silver lower half and a pinstripe
        stripe(c, -9, b0, SILVER)
        stripe(c, b0, b0 + 0.04, WHITE)
    elif k == 5:    # black racing stripes
        c.fill((c.top | c.ends) & (np.abs(c.X) < 0.16), BLACK)
        c.fill((c.top | c.ends) & (np.abs(c.X) < 0.1), base)
        c.fill((c.top | c.ends) & (np.abs(c.X) < 0.06), BLACK)
        stripe(c, b0, b1, BLACK, c.sides)
    elif k == 6:    # white sweep with a pinstripe
        sweep = (c.Y - (b0 + 0.25 * (c.Z - 0.5)))
        c.fill(c.sides & (sweep > 0) & (sweep < 0.16), WHITE)
        c.fill(c.sides & (sweep > 0.2) & (sweep < 0.24), WHITE)
    elif k == 7:    # white with a red band and a blue pinstripe
        stripe(c, b0, b1, RED)
        stripe(c, b1 + 0.03, b1 + 0.07, NAVY)
        ring, disc, ink = RED, WHITE, NAVY
    elif k == 8:    # dark grey with orange double stripe
        stripe(c, b0, b0 + 0.06, (0.98, 0.5, 0.1))
        stripe(c, b0 + 0.1, b0 + 0.13, (0.98, 0.5, 0.1))
        c.fill(c.top & (np.abs(c.X) < 0.05), (0.98, 0.5, 0.1))
        ring, disc, ink = (0.98, 0.5, 0.1), BLACK, WHITE
    elif k == 9:    # magenta with a white checker band
        chk = ((np.floor(c.along / 0.12) + np.floor(c.Y / 0.12)) % 2 == 0)
        c.fill(c.sides & chk & (c.Y >= b0) & (c.Y < b0 + 0.24), WHITE)
        stripe(c, b0, b0 + 0.24, WHITE, c.ends)
    elif k == 10:   # camouflage
        rng = np.random.default_rng(10)
        for _ in range(90):
            cx, cy, cz = rng.uniform(-1.5, 1.5), rng.uniform(-1, 3.5), rng.uniform(-3, 3)
            r = rng.uniform(0.12, 0.3)
            col = [(0.28, 0.36, 0.12), (0.55, 0.5, 0.3), (0.2, 0.22, 0.12)][rng.integers(3)]
            d = np.minimum(np.hypot(c.Z - cz, c.Y - cy), np.hypot(c.X - cx, np.where(c.top, c.Z - cz, c.Y - cy)))
            c.fill(c.body & (d < r), col)
        ring, disc = BLACK, (0.85, 0.8, 0.6)
    elif k == 11:   # indigo with gold pinstripes
        stripe(c, pin_y, pin_y + 0.03, GOLD)
        stripe(c, pin_y - pin_w, pin_y - pin_w + 0.03, GOLD)
        c.fill(c.top & (np.abs(np.abs(c.X) - 0.25) < 0.015), GOLD)
        ring, disc = GOLD, NAVY
        ink = GOLD
    elif k == 12:   # brown and cream, two-tone
        stripe(c, b0, 9, CREAM)
        c.fill(c.top, CREAM)
        stripe(c, b0 - 0.03, b0, BLACK)
    elif k == 13:   # pale yellow with a green band
        stripe(c, b0, b1, (0.2, 0.5, 0.2))
        ring, disc = (0.2, 0.5, 0.2), WHITE
    elif k == 14:   # dark green with yellow stripes
        stripe(c, b0, b0 + 0.05, YELLOW)
        stripe(c, -9, s["lower"], YELLOW, c.ends)
        c.fill(c.top & (np.abs(c.X) < 0.07), YELLOW)
        ring, disc = YELLOW, (0.15, 0.35, 0.25)
        ink = YELLOW
    elif k == 15:   # mustard with black chevrons
        chev = (np.floor((c.along + np.abs(c.Y - (b0 + b1) / 2) * 1.0) / 0.14) % 2 == 0) & (c.Y > b0 - 0.1) & \
            (c.Y < b1 + 0.1)
        c.fill(c.sides & chev, BLACK)
        stripe(c, b0 - 0.1, b1 + 0.1, BLACK, c.ends)
    elif k == 16:   # maroon with gold racing stripes
        c.fill((c.top | c.ends) & (np.abs(np.abs(c.X) - 0.18) < 0.07), GOLD)
        stripe(c, s["lower"], s["lower"] + 0.05, GOLD, c.sides)
        ring, disc, ink = GOLD, (0.6, 0.1, 0.1), GOLD
    elif k == 17:   # sky blue with a white wave and a navy pinstripe
        wave = c.Y - (b0 + 0.08 * np.sin(c.Z * 5.0))
        c.fill(c.sides & (wave > 0) & (wave < 0.14), WHITE)
        c.fill(c.sides & (wave > -0.06) & (wave < -0.03), NAVY)
        stripe(c, b0, b0 + 0.14, WHITE, c.ends)
    elif k == 18:   # pink with white dots
        dots = (np.hypot((c.along % 0.3) - 0.15, (c.Y % 0.3) - 0.15) < 0.06)
        c.fill(c.sides & dots & (c.Y < b0), WHITE)
        dots_top = (np.hypot((c.X % 0.3) - 0.15, (c.Z % 0.3) - 0.15) < 0.06)
        c.fill(c.top & dots_top, WHITE)
    elif k == 19:   # grey with a hazard band
        hz = (np.floor((c.along + c.Y) / 0.12) % 2 == 0)
        band = (c.Y >= b0) & (c.Y < b1)
        c.fill(c.sides & band & hz, YELLOW)
        c.fill(c.sides & band & ~hz, BLACK)
        c.fill(c.ends & band & (np.floor((c.X + c.Y) / 0.12) % 2 == 0), YELLOW)
        c.fill(c.ends & band & (np.floor((c.X + c.Y) / 0.12) % 2 == 1), BLACK)
    c.roundel(k, ring, disc, ink)
    zn, yn, hn = s["name"]
    name_ink = WHITE if sum(base) < 1.6 else BLACK
    c.text("GLEBARROW", zn, yn, hn, name_ink)
    c.plate(k, YELLOW if k % 2 else WHITE)
    return c.finish()


def main():
    os.makedirs(OUT, exist_ok=True)
    for model in ("tractor", "harvester"):
        for k in range(20):
            path = os.path.join(OUT, "paint_%s_%02d.png" % (model, k))
            pngfile.write_png(path, L.SIZE, L.SIZE, paint(model, k))
    print("paint: 40 textures in", OUT)


if __name__ == "__main__":
    main()
