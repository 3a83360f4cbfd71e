"""The machine shed: an open-fronted steel frame with a corrugated roof and
plank back and side walls, 10 m wide, 7 m deep, 4.5 m high at the front.
The open side faces +Z."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Shed", budget=1200, light_budget=600, required=["Shed", "Body"], ao_distance=2.0, view=(1.0, 0.6, 1.4))
m.mat("Steel", "#5A6E7A", rough=0.45, metal=0.7)
m.mat("Roof", "#B8BEC4", rough=0.4, metal=0.8)
m.mat("Planks", "#7A5632", rough=0.85)
m.mat("Floor", "#8A8680", rough=0.95)
b = m.node("Body")
W, D, H = 10.0, 7.0, 4.5
m.box(b, (0, 0.05, 0), (W + 0.4, 0.1, D + 0.4), "Floor", bevel=0.02)
for x in (-W / 2, 0, W / 2):
    for z in (-D / 2, D / 2):
        h = H if z > 0 else H - 0.8
        m.box(b, (x, h / 2, z), (0.2, h, 0.2), "Steel", bevel=0.02)
m.box(b, (0, H - 0.1, D / 2), (W + 0.2, 0.3, 0.2), "Steel", bevel=0.02)
ang = math.degrees(math.atan2(0.8, D))
m.box(b, (0, H - 0.35, 0), (W + 0.8, 0.06, D + 1.0), "Roof", bevel=0.0, rot=(-ang, 0, 0))
for k in range(21):  # corrugations
    m.box(b, (-W / 2 - 0.3 + k * (W + 0.6) / 20, H - 0.3, 0), (0.08, 0.06, D + 1.0), "Roof", bevel=0.0,
          rot=(-ang, 0, 0))
m.box(b, (0, (H - 0.8) / 2, -D / 2 - 0.05), (W, H - 0.8, 0.1), "Planks", bevel=0.02)
for x in (-W / 2 - 0.05, W / 2 + 0.05):
    m.box(b, (x, (H - 0.6) / 2, 0), (0.1, H - 0.8, D), "Planks", bevel=0.02)
for k in range(10):
    m.box(b, (-W / 2 + 0.5 + k, (H - 0.8) / 2, -D / 2 + 0.01), (0.04, H - 0.9, 0.03), "Steel", bevel=0.0)
m.build()
