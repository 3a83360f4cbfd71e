"""The grain silo: a ribbed steel tube 5 m across and 16 m high with a domed
roof, a caged ladder and a filling pipe."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Silo", budget=2200, required=["Silo", "Body"], ao_distance=2.0, view=(1.0, 0.5, 1.4))
m.mat("Steel", "#C8CCD4", rough=0.35, metal=0.8)
m.mat("Band", "#8E959D", rough=0.4, metal=0.8)
m.mat("Concrete", "#9A968E", rough=0.95)
m.mat("Ladder", "#D8A020", rough=0.5, metal=0.3)
b = m.node("Body")
R = 2.5
m.cyl(b, (0, 0.25, 0), R + 0.4, 0.5, "Concrete", segs=20)
m.cyl(b, (0, 8.25, 0), R, 15.5, "Steel", segs=20)
for k in range(7):
    m.cyl(b, (0, 1.5 + k * 2.3, 0), R + 0.04, 0.15, "Band", segs=20)
m.lathe(b, (0, 16.0, 0), [(0, 0), (R + 0.15, 0), (R * 0.75, 0.75), (R * 0.35, 1.25), (0.3, 1.4), (0, 1.45)],
        "Band", segs=20)
m.cyl(b, (0, 17.55, 0), 0.35, 0.3, "Steel", segs=10)
# ladder with a cage up the side facing +Z
for x in (-0.25, 0.25):
    m.box(b, (x, 8.5, R + 0.2), (0.06, 16.0, 0.06), "Ladder", bevel=0.0)
for k in range(20):
    m.box(b, (0, 0.8 + k * 0.8, R + 0.2), (0.5, 0.04, 0.04), "Ladder", bevel=0.0)
for k in range(6):
    y = 4 + k * 2.3
    pts = []
    for i in range(7):
        a = math.pi * i / 6
        pts.append((math.cos(a) * 0.45, R + 0.2 + math.sin(a) * 0.45))
    for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
        m.box(b, ((x0 + x1) / 2, y, (z0 + z1) / 2), (math.hypot(x1 - x0, z1 - z0), 0.05, 0.04), "Ladder",
              bevel=0.0, rot=(0, -math.degrees(math.atan2(z1 - z0, x1 - x0)), 0))
# filling pipe up the other side
m.cyl(b, (-R - 0.3, 9.0, 0), 0.14, 16.0, "Band", segs=8)
m.cyl(b, (-R * 0.6, 17.2, 0), 0.14, 1.6, "Band", axis="x", segs=8, rot=(0, 0, -25))
m.box(b, (-R - 0.3, 0.9, 0), (0.5, 1.2, 0.5), "Band", bevel=0.04)
m.build()
