"""A tuft of rough grass for the verges and field edges, instanced in
numbers: a dozen bent blades in two greens, about 0.6 m high."""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("GrassTuft", budget=120, required=["GrassTuft", "Blades"], ao_distance=0.1, ao_strength=0.2,
                 view=(0.5, 0.3, 0.7))
m.mat("Blade", "#7DBE4A", rough=0.9)
m.mat("BladeDry", "#B5C65A", rough=0.9)
s = m.node("Blades")
rnd = random.Random(3)
for k in range(12):
    x, z = rnd.uniform(-0.2, 0.2), rnd.uniform(-0.2, 0.2)
    h = rnd.uniform(0.4, 0.65)
    lean = (rnd.uniform(-25, 25), 0, rnd.uniform(-25, 25))
    m.lathe(s, (x, 0, z), [(0.035, 0), (0, h)], "BladeDry" if k % 4 == 0 else "Blade", segs=3, rot=lean)
m.build()
