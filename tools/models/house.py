"""The farmhouse: cream walls, a red tiled roof with a chimney, a porch over
the front door (facing +Z), windows with frames and shutters. 8 m by 7 m,
walls 4.5 m high, as the house's collider in the farm."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("House", budget=2500, light_budget=1250, required=["House", "Body", "Door"], ao_distance=2.0, view=(1.0, 0.6, 1.4))
m.mat("Walls", "#F2E6C8", rough=0.9)
m.mat("Roof", "#8A3A2A", rough=0.75)
m.mat("Wood", "#6B4A2B", rough=0.8)
m.mat("Frame", "#FFFFFF", rough=0.6)
m.mat("Glass", "#7FB7E0", rough=0.1, metal=0.3)
m.mat("Brick", "#9A4A38", rough=0.9)
m.mat("Shutter", "#3F7A4A", rough=0.7)
m.mat("Stone", "#8A8680", rough=0.95)
b = m.node("Body")
W, D, H = 8.0, 7.0, 4.5
m.box(b, (0, 0.2, 0), (W + 0.2, 0.4, D + 0.2), "Stone", bevel=0.04)
m.box(b, (0, H / 2, 0), (W, H, D), "Walls", bevel=0.05)
m.prism(b, [(-W / 2, H), (W / 2, H), (0, H + 2.4)], D, "Walls", axis="z", bevel=0.0)
ang = math.degrees(math.atan2(2.4, W / 2))
L = math.hypot(W / 2, 2.4) + 0.6
for side in (-1, 1):
    m.box(b, (side * W / 4 + side * 0.1, H + 1.25, 0), (L, 0.2, D + 0.8), "Roof", bevel=0.04,
          rot=(0, 0, -side * ang))
    for k in range(5):  # tile rows
        t = (k + 0.5) / 5
        m.box(b, (side * (W / 2 + 0.3 - t * (W / 2 + 0.3)), H - 0.15 + t * 2.6 + 0.12, 0), (0.06, 0.06, D + 0.8),
              "Brick", bevel=0.0, rot=(0, 0, -side * ang))
m.box(b, (0, H + 2.45, 0), (0.35, 0.22, D + 0.9), "Brick", bevel=0.04)
m.box(b, (2.2, H + 2.2, -1.5), (0.7, 2.0, 0.7), "Brick", bevel=0.04)
m.box(b, (2.2, H + 3.25, -1.5), (0.85, 0.15, 0.85), "Stone", bevel=0.02)


def window(x, y, z, nz):
    m.box(b, (x, y, z), (1.3, 1.1, 0.1), "Frame", bevel=0.02)
    m.box(b, (x, y, z + nz * 0.03), (1.1, 0.9, 0.06), "Glass", bevel=0.0)
    m.box(b, (x, y, z + nz * 0.07), (0.08, 0.9, 0.04), "Frame", bevel=0.0)
    m.box(b, (x, y, z + nz * 0.07), (1.1, 0.08, 0.04), "Frame", bevel=0.0)
    m.box(b, (x, y - 0.62, z + nz * 0.08), (1.45, 0.1, 0.2), "Frame", bevel=0.01)
    for s in (-1, 1):
        m.box(b, (x + s * 0.95, y, z), (0.45, 1.15, 0.08), "Shutter", bevel=0.01)


for x in (-2.3, 2.3):
    window(x, 2.9, D / 2 + 0.04, 1)
    window(x, 2.9, -D / 2 - 0.04, -1)
window(2.3, 1.2, -D / 2 - 0.04, -1)
# porch: posts, a little roof, steps
m.box(b, (0, 0.45, D / 2 + 0.8), (3.0, 0.1, 1.6), "Wood", bevel=0.02)
m.box(b, (0, 0.2, D / 2 + 1.75), (1.6, 0.2, 0.4), "Stone", bevel=0.02)
for x in (-1.4, 1.4):
    m.box(b, (x, 1.6, D / 2 + 1.5), (0.14, 2.3, 0.14), "Frame", bevel=0.02)
m.box(b, (0, 2.85, D / 2 + 0.85), (3.4, 0.12, 1.9), "Roof", bevel=0.03, rot=(8, 0, 0))
m.box(b, (0, 1.3, D / 2 + 0.03), (1.3, 2.3, 0.08), "Frame", bevel=0.02)
m.box(b, (0, 2.55, D / 2 + 0.3), (0.1, 0.1, 0.1), "Glass", bevel=0.0)
door = m.node("Door", (-0.5, 0.5, D / 2 + 0.08))
m.box(door, (0, 1.55, D / 2 + 0.08), (1.0, 2.1, 0.07), "Wood", bevel=0.015)
m.box(door, (0, 2.05, D / 2 + 0.12), (0.5, 0.5, 0.02), "Glass", bevel=0.0)
m.sphere(door, (0.35, 1.45, D / 2 + 0.14), 0.04, "Frame", segs=6, rings=4)
m.build()
