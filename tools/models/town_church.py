"""The town church: a stone nave with a steep slate roof, tall arched windows
down both sides, a west tower toward +Z with the doorway, a clock face on
each side of the belfry and a spire with a cross (about 24 m up). 9 m wide,
20 m long with the tower; the origin on the ground at the middle."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

NW, NL, NH = 8.0, 14.0, 6.5
m = glbkit.Model("TownChurch", budget=2000, required=["TownChurch", "Body"], ao_distance=2.0,
                 view=(1.0, 0.5, 1.2))
m.mat("Stone", "#C9BFA8", rough=0.95)
m.mat("Quoin", "#A89C84", rough=0.95)
m.mat("Slate", "#4C5360", rough=0.7)
m.mat("Glass", "#4E6E9C", rough=0.1, metal=0.3)
m.mat("Door", "#5A3A22", rough=0.7)
m.mat("Clock", "#F4F0E4", rough=0.5)
m.mat("Hands", "#1A1A1A", rough=0.5)
m.mat("Gold", "#D8B040", rough=0.3, metal=0.9)
b = m.node("Body")
nz = -3.0  # the nave's middle; the tower stands in front of it
m.box(b, (0, NH / 2, nz), (NW, NH, NL), "Stone", bevel=0.05)
m.box(b, (0, 0.2, nz), (NW + 0.3, 0.4, NL + 0.3), "Quoin", bevel=0.03)
ridge = 4.2
m.prism(b, [(-NW / 2, NH), (NW / 2, NH), (0, NH + ridge)], NL, "Stone", axis="z", center=(0, 0, nz), bevel=0.0)
ang = math.degrees(math.atan2(ridge, NW / 2))
L = math.hypot(NW / 2, ridge) + 0.5
for s in (-1, 1):
    m.box(b, (s * (NW / 4 + 0.12), NH + ridge / 2 + 0.1, nz), (L, 0.22, NL + 0.6), "Slate", bevel=0.03,
          rot=(0, 0, -s * ang))
# tall windows with pointed heads down both sides, and the east window
for k in range(4):
    z = nz - NL / 2 + 2.2 + k * 3.2
    for s in (-1, 1):
        x = s * (NW / 2 + 0.02)
        m.box(b, (x, 3.2, z), (0.06, 3.0, 1.1), "Glass", bevel=0.0)
        m.prism(b, [(z - 0.55, 4.7), (z + 0.55, 4.7), (z, 5.4)], 0.06, "Glass", axis="x", center=(x, 0, 0),
                bevel=0.0)
        m.box(b, (x + s * 0.05, 1.65, z), (0.12, 0.12, 1.3), "Quoin", bevel=0.0)
m.box(b, (0, 3.6, nz - NL / 2 - 0.02), (2.0, 3.4, 0.06), "Glass", bevel=0.0)
m.prism(b, [(-1.0, 5.3), (1.0, 5.3), (0, 6.5)], 0.06, "Glass", axis="z", center=(0, 0, nz - NL / 2 - 0.02),
        bevel=0.0)
# the tower
TW, TH = 4.4, 15.0
tz = nz + NL / 2 + TW / 2 - 0.2
m.box(b, (0, TH / 2, tz), (TW, TH, TW), "Stone", bevel=0.05)
for y in (5.0, 10.0):
    m.box(b, (0, y, tz), (TW + 0.25, 0.3, TW + 0.25), "Quoin", bevel=0.03)
m.box(b, (0, TH + 0.25, tz), (TW + 0.4, 0.5, TW + 0.4), "Quoin", bevel=0.04)
for sx in (-1, 1):
    for sz in (-1, 1):
        m.box(b, (sx * (TW / 2 - 0.15), TH + 0.8, tz + sz * (TW / 2 - 0.15)), (0.4, 0.7, 0.4), "Quoin", bevel=0.03)
# the doorway: a pointed arch, steps
fz = tz + TW / 2
m.box(b, (0, 1.4, fz + 0.02), (1.6, 2.8, 0.06), "Door", bevel=0.0)
m.prism(b, [(-0.8, 2.8), (0.8, 2.8), (0, 3.6)], 0.06, "Door", axis="z", center=(0, 0, fz + 0.02), bevel=0.0)
m.prism(b, [(-1.05, 2.7), (1.05, 2.7), (0, 3.9), ], 0.2, "Quoin", axis="z", center=(0, 0, fz + 0.06), bevel=0.0)
m.box(b, (0, 0.1, fz + 0.6), (2.4, 0.2, 1.0), "Quoin", bevel=0.02)
# belfry openings and clock faces on all four sides
for side in ("+z", "-z", "+x", "-x"):
    s = 1 if side[0] == "+" else -1
    if side[1] == "z":
        c = (0, 0, tz + s * (TW / 2 + 0.03))
        m.box(b, (0, 12.6, c[2]), (1.0, 2.2, 0.06), "Hands", bevel=0.0)
        m.cyl(b, (0, 8.3, c[2]), 0.75, 0.08, "Clock", axis="z", segs=14)
        m.box(b, (0, 8.55, c[2] + s * 0.05), (0.07, 0.55, 0.03), "Hands", bevel=0.0)
        m.box(b, (0.2, 8.3, c[2] + s * 0.05), (0.42, 0.07, 0.03), "Hands", bevel=0.0)
    else:
        x = s * (TW / 2 + 0.03)
        m.box(b, (x, 12.6, tz), (0.06, 2.2, 1.0), "Hands", bevel=0.0)
        m.cyl(b, (x, 8.3, tz), 0.75, 0.08, "Clock", axis="x", segs=14)
        m.box(b, (x + s * 0.05, 8.55, tz), (0.03, 0.55, 0.07), "Hands", bevel=0.0)
        m.box(b, (x + s * 0.05, 8.3, tz + 0.2), (0.03, 0.07, 0.42), "Hands", bevel=0.0)
# the spire: an eight-sided cone and a gilt cross
m.cyl(b, (0, TH + 0.5 + 3.5, tz), 1.9, 7.0, "Slate", segs=8, r2=0.05)
m.cyl(b, (0, TH + 7.9, tz), 0.03, 1.0, "Gold", segs=6)
m.box(b, (0, TH + 8.6, tz), (0.08, 1.2, 0.08), "Gold", bevel=0.0)
m.box(b, (0, TH + 8.8, tz), (0.6, 0.08, 0.08), "Gold", bevel=0.0)
m.build()
gk.finish(m)
