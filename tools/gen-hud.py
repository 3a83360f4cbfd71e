#!/usr/bin/env python3
"""Paints the flight HUD's button faces (content/textures/hud_*.png): the
game's styled button (drop shadow, dark rim, lighter face, a shine across the
top and a shade along the bottom, the colours of the ui_button_* prefabs) in
one picture, so a HUD button draws as one quad under its label instead of the
prefab's stack of layers. The direction buttons have their arrow painted in.

    hud_button_blue.png, hud_button_orange.png    the plain faces
    hud_button_up/down/left/right.png             blue, with a white arrow

Run from the repository root: python3 tools/gen-hud.py [content folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngfile import clamp8, write_png  # noqa: E402

CONTENT = sys.argv[1] if len(sys.argv) > 1 else "content"
TEXTURES = os.path.join(CONTENT, "textures")

# Rim and face of each face colour (the blue is ui_button_blue's).
PALETTE = {
    "blue": ((0.102, 0.373, 0.659), (0.208, 0.627, 0.941)),
    "orange": ((0.70, 0.29, 0.04), (0.98, 0.56, 0.16)),
}

# The plain faces suit the wide buttons (CAM, GEAR, BOOST: about 4:3); the
# direction buttons are nearer square.
WIDE = (176, 128)
SQUARE = (160, 144)


def rounded_box(px, py, x0, y0, x1, y1, r):
    """Coverage (0..1) of pixel centre (px, py) by a rounded box, one pixel of
    soft edge so the outline does not stair-step when the HUD is scaled."""
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    d = ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5 - r
    return min(1.0, max(0.0, 0.5 - d))


def arrow(px, py, w, h, direction):
    """Coverage of a chunky arrow pointing `direction`, centred a little above
    the middle (the label sits under it). Drawn pointing up in its own frame."""
    cx, cy = w / 2, h * 0.40
    s = h * 0.25  # half-height of the arrow
    x, y = px - cx, py - cy
    # Into the up-pointing frame (y grows downwards in the picture).
    if direction == "down":
        x, y = -x, -y
    elif direction == "left":
        x, y = -y, x
    elif direction == "right":
        x, y = y, -x
    # Four by four samples a pixel smooth its slanted edges.
    hits = 0
    for i in range(4):
        for j in range(4):
            u, v = x + (i - 1.5) / 4, y + (j - 1.5) / 4
            if -s <= v <= 0.1 * s and abs(u) <= (v + s) * 1.05:
                hits += 1
            elif 0.1 * s < v <= s and abs(u) <= 0.32 * s:
                hits += 1
    return hits / 16


def over(dst, rgb, a):
    """Lays colour rgb with alpha a over the straight-alpha pixel dst."""
    if a <= 0:
        return dst
    r, g, b, da = dst
    oa = a + da * (1 - a)
    if oa <= 0:
        return (0, 0, 0, 0)
    mix = [(c * a + d * da * (1 - a)) / oa for c, d in zip(rgb, (r, g, b))]
    return (mix[0], mix[1], mix[2], oa)


def button_face(w, h, colour, direction=None):
    rim, face = PALETTE[colour]
    drop = 7  # the shadow falls this far below the button
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            p = (0.0, 0.0, 0.0, 0.0)
            p = over(p, (0, 0, 0), 0.38 * rounded_box(px, py, 5, drop + 2, w - 5, h, 18))
            p = over(p, rim, rounded_box(px, py, 1, 1, w - 1, h - drop, 20))
            # The face darkens a touch towards the bottom.
            t = y / (h - drop)
            lit = tuple(c * (1.04 - 0.12 * t) for c in face)
            p = over(p, lit, rounded_box(px, py, 6, 5, w - 6, h - drop - 6, 15))
            p = over(p, (0, 0, 0), 0.16 * rounded_box(px, py, 14, h - drop - 22, w - 14, h - drop - 9, 6))
            p = over(p, (1, 1, 1), 0.3 * rounded_box(px, py, 14, 10, w - 14, 10 + (h - drop) * 0.3, 8))
            if direction:
                # A dark drop under the white arrow keeps it readable on the shine.
                p = over(p, (0.02, 0.12, 0.25), 0.45 * arrow(px, py - 3, w, h - drop, direction))
                p = over(p, (1, 1, 1), arrow(px, py, w, h - drop, direction))
            row += [clamp8(p[0] * 255), clamp8(p[1] * 255), clamp8(p[2] * 255), clamp8(p[3] * 255)]
        rows.append(row)
    return rows


def main():
    os.makedirs(TEXTURES, exist_ok=True)
    for colour in PALETTE:
        write_png(os.path.join(TEXTURES, "hud_button_%s.png" % colour), *WIDE, button_face(*WIDE, colour))
    for d in ("up", "down", "left", "right"):
        write_png(os.path.join(TEXTURES, "hud_button_%s.png" % d), *SQUARE, button_face(*SQUARE, "blue", d))


if __name__ == "__main__":
    main()
