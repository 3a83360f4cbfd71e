"""What is left of a cotton clump once the harvester has been through: cut
woody stems a hand or two high, a few dropped bolls and leaves, on the same
footprint as the cotton clump. Kept small (three-sided stems, low-poly leaves
and bolls): a harvested cotton field lays one under every clump."""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
from implements import COTTON_PLANTS  # noqa: E402

m = glbkit.Model("CottonStubble", budget=220, required=["CottonStubble", "Stalks"], ao_distance=0.15,
                 ao_strength=0.5, view=(1.0, 0.8, 1.4))
m.mat("Stem", "#8E7152", rough=0.9)
m.mat("Leaf", "#7A6A30", rough=0.9)
m.mat("Boll", "#F6F6F0", rough=0.95)
s = m.node("Stalks")
rnd = random.Random(5)
for (cx, cz) in COTTON_PLANTS:
    for k in range(3):
        x, z = cx + rnd.uniform(-0.12, 0.12), cz + rnd.uniform(-0.12, 0.12)
        m.lathe(s, (x, 0, z), [(0.025, 0), (0.018, rnd.uniform(0.25, 0.42))], "Stem", segs=3,
                rot=(rnd.uniform(-12, 12), 0, rnd.uniform(-12, 12)))
    m.sphere(s, (cx + 0.2, 0.03, cz - 0.1), 0.12, "Leaf", segs=4, rings=2, scale=(1, 0.15, 0.7),
             rot=(0, rnd.uniform(0, 180), 0))
for k in range(4):
    m.sphere(s, (rnd.uniform(-0.9, 0.9), 0.05, rnd.uniform(-0.9, 0.9)), 0.06, "Boll", segs=4, rings=2)
m.build()
