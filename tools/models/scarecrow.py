"""The scarecrow in the pumpkin patch: a pole and cross bar, a patched coat
with straw at the cuffs, a stitched sack head under a floppy hat. Its Head
node turns to follow the tractor."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Scarecrow", budget=1500, required=["Scarecrow", "Body", "Head"], ao_distance=0.4,
                 view=(0.8, 0.35, 1.4))
m.mat("Pole", "#7A5632", rough=0.9)
m.mat("Coat", "#5A7A2A", rough=0.9)
m.mat("Patch", "#B0502A", rough=0.9)
m.mat("Trousers", "#3A4A7A", rough=0.9)
m.mat("Straw", "#E2C25A", rough=0.9)
m.mat("Sack", "#D9C08A", rough=0.95)
m.mat("Stitch", "#222222", rough=0.8)
m.mat("Hat", "#4A3A2A", rough=0.9)
b = m.node("Body")
m.box(b, (0, 1.1, 0), (0.1, 2.2, 0.1), "Pole", bevel=0.02)
m.box(b, (0, 1.65, 0), (1.9, 0.09, 0.09), "Pole", bevel=0.02)
m.box(b, (0, 1.35, 0), (0.62, 0.75, 0.3), "Coat", bevel=0.06, segs=2, taper=(1.15, 1.0))
m.box(b, (0, 0.85, 0), (0.66, 0.3, 0.32), "Coat", bevel=0.04, taper=(0.9, 0.9))
m.box(b, (0.15, 1.2, 0.16), (0.16, 0.16, 0.02), "Patch", bevel=0.0, rot=(0, 0, 12))
for s in (-1, 1):
    m.box(b, (s * 0.6, 1.64, 0), (0.62, 0.2, 0.2), "Coat", bevel=0.04, segs=2, taper=(1, 1))
    for k in range(4):
        m.cyl(b, (s * 0.95, 1.6 - k * 0.03, (k - 1.5) * 0.04), 0.015, 0.3, "Straw", segs=3,
              rot=(0, 0, s * (60 + k * 15)))
    m.box(b, (s * 0.13, 0.5, 0), (0.2, 0.6, 0.2), "Trousers", bevel=0.03, taper=(1.2, 1.2))
    for k in range(3):
        m.cyl(b, (s * 0.13 + (k - 1) * 0.04, 0.14, 0), 0.012, 0.2, "Straw", segs=3, rot=(0, 0, (k - 1) * 20))
m.box(b, (0, 1.75, 0), (0.3, 0.1, 0.3), "Straw", bevel=0.03)
h = m.node("Head", (0, 1.8, 0))
m.sphere(h, (0, 2.02, 0), 0.24, "Sack", segs=10, rings=7, scale=(1, 1.05, 0.95))
for x in (-0.08, 0.08):
    m.box(h, (x, 2.07, 0.22), (0.07, 0.07, 0.02), "Stitch", bevel=0.0, rot=(0, 0, 45))
    m.box(h, (x, 2.07, 0.22), (0.07, 0.02, 0.02), "Stitch", bevel=0.0, rot=(0, 0, -45))
for k in range(5):
    m.box(h, (-0.1 + k * 0.05, 1.94 + 0.01 * (k % 2), 0.22), (0.035, 0.015, 0.02), "Stitch", bevel=0.0,
          rot=(0, 0, 30 if k % 2 else -30))
m.sphere(h, (0, 2.02, 0.24), 0.035, "Patch", segs=6, rings=4, scale=(1, 1, 1.5))
m.lathe(h, (0, 2.15, 0), [(0, 0), (0.42, 0.0), (0.44, 0.03), (0.2, 0.06), (0.18, 0.22), (0.06, 0.33), (0, 0.3)],
        "Hat", segs=12, rot=(-8, 0, 6), radial=lambda a: 1.0 + 0.06 * math.sin(a * 3))
m.build()
