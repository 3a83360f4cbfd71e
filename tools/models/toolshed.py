"""A small garden tool shed: planks, a felt roof, a door and a window."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Toolshed", budget=600, required=["Toolshed", "Body", "Door"], ao_distance=0.8,
                 view=(1.0, 0.6, 1.4))
m.mat("Planks", "#4F7A5A", rough=0.85)
m.mat("Trim", "#F2EFE6", rough=0.7)
m.mat("Roof", "#3A3A3E", rough=0.9)
m.mat("Glass", "#7FB7E0", rough=0.1, metal=0.3)
b = m.node("Body")
W, D, H = 3.0, 2.5, 2.2
m.box(b, (0, H / 2, 0), (W, H, D), "Planks", bevel=0.03)
m.prism(b, [(-W / 2, H), (W / 2, H), (0, H + 0.8)], D, "Planks", axis="z", bevel=0.0)
ang = math.degrees(math.atan2(0.8, W / 2))
for s in (-1, 1):
    m.box(b, (s * W / 4, H + 0.42, 0), (math.hypot(W / 2, 0.8) + 0.25, 0.08, D + 0.3), "Roof", bevel=0.01,
          rot=(0, 0, -s * ang))
for k in range(7):
    m.box(b, (-W / 2 + 0.2 + k * 0.43, H / 2, -D / 2 - 0.01), (0.03, H - 0.05, 0.03), "Trim", bevel=0.0)
m.box(b, (0.8, 1.4, D / 2 + 0.02), (0.7, 0.6, 0.05), "Trim", bevel=0.01)
m.box(b, (0.8, 1.4, D / 2 + 0.04), (0.58, 0.48, 0.04), "Glass", bevel=0.0)
d = m.node("Door", (-1.05, 0.05, D / 2 + 0.04))
m.box(d, (-0.6, 1.0, D / 2 + 0.04), (0.9, 1.9, 0.06), "Planks", bevel=0.01)
m.box(d, (-0.6, 1.0, D / 2 + 0.08), (0.1, 1.9, 0.03), "Trim", bevel=0.0, rot=(0, 0, 25))
m.box(d, (-0.25, 1.0, D / 2 + 0.09), (0.05, 0.12, 0.04), "Roof", bevel=0.0)
m.build()
