"""A ripe pumpkin for the pumpkin patch: ribbed, with a curly stalk, leaves
and a bit of vine. 0.9 m across, like the patch's pumpkin collider."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Pumpkin", budget=700, required=["Pumpkin", "Body"], ao_distance=0.3, view=(1.0, 0.7, 1.4))
m.mat("Skin", "#E8811C", rough=0.55)
m.mat("Stalk", "#4E6B1E", rough=0.8)
m.mat("Leaf", "#3F7A2A", rough=0.8)
m.mat("Vine", "#5A7A2A", rough=0.8)
b = m.node("Body")
prof = []
for k in range(9):
    t = math.pi * k / 8 - math.pi / 2
    r = math.cos(t) * 0.45 if 0 < k < 8 else 0.0
    prof.append((r, 0.35 + math.sin(t) * 0.32 * (1.0 if t > 0 else 1.05)))
prof[-1] = (0, 0.62)
m.lathe(b, (0, 0, 0), prof, "Skin", segs=24, radial=lambda a: 1.0 - 0.07 * (0.5 + 0.5 * math.cos(a * 8)))
m.cyl(b, (0, 0.72, 0), 0.045, 0.2, "Stalk", segs=6, r2=0.03, rot=(0, 0, 15))
m.cyl(b, (0.05, 0.8, 0), 0.03, 0.1, "Stalk", segs=5, r2=0.02, axis="x", rot=(0, 0, -30))
for k, (a, d) in enumerate(((0.3, 0.6), (2.4, 0.55), (4.2, 0.65))):
    m.sphere(b, (math.cos(a) * d, 0.05, math.sin(a) * d), 0.28, "Leaf", segs=7, rings=3, scale=(1, 0.12, 0.8),
             rot=(0, -math.degrees(a), 0), radial=lambda t: 1.0 + 0.2 * math.cos(t * 5))
m.cyl(b, (0.25, 0.03, 0.55), 0.025, 1.0, "Vine", axis="x", segs=5, rot=(0, 30, 0))
m.build()
