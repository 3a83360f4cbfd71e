"""The cut-stubble stand left where the harvester has been: short stalk ends
and loose straw on a field piece (1.35 m square)."""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Stubble", budget=300, required=["Stubble", "Stalks"], ao_distance=0.15, ao_strength=0.5,
                 view=(1.0, 0.8, 1.4))
m.mat("Straw", "#C8A858", rough=0.85)
m.mat("Dry", "#A88A44", rough=0.9)
s = m.node("Stalks")
rnd = random.Random(11)
for k in range(28):
    x, z = rnd.uniform(-0.62, 0.62), rnd.uniform(-0.62, 0.62)
    h = rnd.uniform(0.08, 0.16)
    m.lathe(s, (x, 0, z), [(0.014, 0), (0.008, h)], "Straw" if k % 2 else "Dry", segs=3,
            rot=(rnd.uniform(-10, 10), 0, rnd.uniform(-10, 10)))
for k in range(4):
    x, z = rnd.uniform(-0.5, 0.5), rnd.uniform(-0.5, 0.5)
    m.box(s, (x, 0.01, z), (0.35, 0.012, 0.03), "Straw", bevel=0.0, rot=(0, rnd.uniform(0, 180), 0))
m.build()
