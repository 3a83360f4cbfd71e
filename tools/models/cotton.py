"""A clump of cotton plants ready to pick, for instancing (about 1.2 m high
and 2.4 m across, like the roadside cotton): stems, dark leaves and white
bolls."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
from implements import COTTON_PLANTS  # noqa: E402

m = glbkit.Model("Cotton", budget=1200, light_budget=700, required=["Cotton", "Plants"], ao_distance=0.4, ao_strength=0.3,
                 view=(1.0, 0.6, 1.4))
m.mat("Stem", "#6A4A2A", rough=0.9)
m.mat("Leaf", "#3F6E2A", rough=0.85)
m.mat("Leaf2", "#5A7E30", rough=0.85)
m.mat("Boll", "#F6F6F0", rough=0.95)
p = m.node("Plants")
rnd = random.Random(3)
for (cx, cz) in COTTON_PLANTS:
    h = rnd.uniform(0.9, 1.2)
    m.lathe(p, (cx, 0, cz), [(0.03, 0), (0.012, h), (0, h + 0.02)], "Stem", segs=4)
    for k in range(2 if m.light else 3):
        a = rnd.uniform(0, 2 * math.pi)
        y = rnd.uniform(0.35, h)
        r = rnd.uniform(0.26, 0.36)
        m.sphere(p, (cx + math.cos(a) * r * 0.8, y, cz + math.sin(a) * r * 0.8), r, "Leaf" if k % 2 else "Leaf2",
                 segs=5, rings=3, scale=(1, 0.8, 1))
    for k in range(4 if m.light else 8):
        a = rnd.uniform(0, 2 * math.pi)
        y = rnd.uniform(0.4, h + 0.1)
        r = rnd.uniform(0.2, 0.36)
        m.sphere(p, (cx + math.cos(a) * r, y, cz + math.sin(a) * r), rnd.uniform(0.085, 0.115), "Boll", segs=5,
                 rings=3, radial=lambda t: 1.0 + 0.15 * math.cos(t * 3))
m.build()
