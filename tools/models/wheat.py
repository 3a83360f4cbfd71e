"""A clump of ripe wheat for instancing over a field piece (1.35 m square):
stalks with ears and a few leaves, about 1 m high."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Wheat", budget=500, light_budget=180, required=["Wheat", "Stalks"], ao_distance=0.3, ao_strength=0.2,
                 view=(1.0, 0.6, 1.4))
m.mat("Straw", "#EAC864", rough=0.8)
m.mat("Ears", "#E2B64C", rough=0.75)
m.mat("Leaf", "#B89A40", rough=0.8)
s = m.node("Stalks")
rnd = random.Random(7)
# the light stand: fewer stalks over the same spread and height, a little
# thicker, so that the field still reads as standing wheat
thick = 1.3 if m.light else 1.0
for k in range(12 if m.light else 32):
    x, z = rnd.uniform(-0.6, 0.6), rnd.uniform(-0.6, 0.6)
    h = rnd.uniform(0.85, 1.05)
    lean = (rnd.uniform(-6, 6), 0, rnd.uniform(-6, 6))
    m.lathe(s, (x, 0, z), [(0.026 * thick, 0), (0, h)], "Straw", segs=3, rot=lean)
    tx = x + math.sin(math.radians(lean[2])) * -h
    tz = z + math.sin(math.radians(lean[0])) * h
    m.lathe(s, (tx, h - 0.02, tz), [(0, 0), (0.05 * thick, 0.07), (0, 0.2)], "Ears", segs=4, rot=lean)
    if k % (6 if m.light else 8) == 0:
        m.box(s, (x + 0.05, h * 0.45, z), (0.1, 0.01, 0.02), "Leaf", bevel=0.0, rot=(0, rnd.uniform(0, 180), -25))
m.build()
