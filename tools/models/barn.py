"""The barn: red plank walls with white trim, a gambrel roof, big doors with
cross braces and a hay loft door, 12 m wide, 9 m deep and 8.5 m high (as the
barn's collider in the farm). The doors face +Z."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Barn", budget=2000, light_budget=1000, required=["Barn", "Body", "DoorL", "DoorR"], ao_distance=2.5,
                 view=(1.0, 0.6, 1.4))
m.mat("Walls", "#A8322A", rough=0.85)
m.mat("Trim", "#F2EFE6", rough=0.7)
m.mat("Roof", "#4A3A34", rough=0.7, metal=0.2)
m.mat("Stone", "#8A8680", rough=0.95)
m.mat("Dark", "#2A1A14", rough=0.9)
m.mat("Hay", "#D9B44A", rough=0.95)
b = m.node("Body")
W, D, H = 12.0, 9.0, 5.0
m.box(b, (0, 0.3, 0), (W + 0.2, 0.6, D + 0.2), "Stone", bevel=0.05)
m.box(b, (0, H / 2 + 0.3, 0), (W, H - 0.6, D), "Walls", bevel=0.05)
for k in range(12):  # plank grooves
    x = -W / 2 + 0.5 + k
    for z in (D / 2 + 0.01, -D / 2 - 0.01):
        if abs(x) > 2.2 or z < 0:
            m.box(b, (x, H / 2 + 0.3, z), (0.04, H - 0.7, 0.03), "Dark", bevel=0.0)
# gable walls: the gambrel outline (x, y) at both ends
gable = [(-W / 2, H), (W / 2, H), (W / 2 - 1.2, H + 2.3), (2.2, H + 3.5), (-2.2, H + 3.5), (-W / 2 + 1.2, H + 2.3)]
m.prism(b, gable, D, "Walls", axis="z", bevel=0.0)
# roof: four planes on each side, with an overhang
for side in (-1, 1):
    pts = [(side * (W / 2 + 0.4), H - 0.3), (side * (W / 2 - 1.2), H + 2.35), (side * 2.2, H + 3.55), (0, H + 3.55)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        L = math.hypot(x1 - x0, y1 - y0)
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
        m.box(b, (cx, cy + 0.1, 0), (L + 0.1, 0.18, D + 0.8), "Roof", bevel=0.03, rot=(0, 0, ang))
m.box(b, (0, H + 3.65, 0), (0.4, 0.15, D + 0.8), "Roof", bevel=0.03)
# white trim: corners and the eaves line
for x in (-W / 2, W / 2):
    for z in (-D / 2, D / 2):
        m.box(b, (x, H / 2 + 0.3, z), (0.25, H - 0.6, 0.25), "Trim", bevel=0.02)
m.box(b, (0, H, D / 2 + 0.05), (W + 0.1, 0.2, 0.12), "Trim", bevel=0.02)
m.box(b, (0, H, -D / 2 - 0.05), (W + 0.1, 0.2, 0.12), "Trim", bevel=0.02)
# door frame, hay loft door with hay inside, a lamp over the doors
m.box(b, (0, 4.2, D / 2 + 0.06), (4.6, 0.25, 0.14), "Trim", bevel=0.02)
for x in (-2.25, 2.25):
    m.box(b, (x, 2.2, D / 2 + 0.06), (0.22, 3.9, 0.14), "Trim", bevel=0.02)
m.box(b, (0, H + 1.5, D / 2 + 0.05), (1.8, 1.6, 0.08), "Dark", bevel=0.0)
m.box(b, (0, H + 1.1, D / 2 - 0.2), (1.6, 0.8, 0.5), "Hay", bevel=0.1)
m.box(b, (0, H + 1.5, D / 2 + 0.1), (2.0, 1.8, 0.06), "Trim", bevel=0.0)
m.box(b, (0, H + 1.5, D / 2 + 0.09), (1.7, 1.5, 0.08), "Dark", bevel=0.0)
m.box(b, (0, H + 2.55, D / 2 + 0.5), (0.15, 0.15, 1.0), "Dark", bevel=0.0)
for name, x0, sign in (("DoorL", -2.1, 1), ("DoorR", 2.1, -1)):
    d = m.node(name, (x0, 0.6, D / 2 + 0.1))
    cx = x0 + sign * 1.05
    m.box(d, (cx, 2.35, D / 2 + 0.12), (2.05, 3.5, 0.1), "Walls", bevel=0.02)
    m.box(d, (cx, 2.35, D / 2 + 0.18), (2.05, 0.18, 0.05), "Trim", bevel=0.0)
    m.box(d, (cx, 0.7, D / 2 + 0.18), (2.05, 0.18, 0.05), "Trim", bevel=0.0)
    m.box(d, (cx, 4.0, D / 2 + 0.18), (2.05, 0.18, 0.05), "Trim", bevel=0.0)
    for sgn in (1, -1):
        m.box(d, (cx, 2.35, D / 2 + 0.19), (0.16, 3.6, 0.04), "Trim", bevel=0.0, rot=(0, 0, sgn * 28))
m.build()
