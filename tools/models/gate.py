"""A five-bar farm gate, 4 m wide, hung on the post at -X, swinging about
its local +Y; the latch post stands at +X."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("FarmGate", budget=800, required=["FarmGate", "Body", "Gate"], ao_distance=0.4,
                 view=(0.6, 0.5, 1.5))
m.mat("Post", "#6B4A2B", rough=0.9)
m.mat("Steel", "#9AA4AA", rough=0.35, metal=0.9)
m.mat("Latch", "#2F3033", rough=0.5, metal=0.6)
b = m.node("Body")
for x in (-2.1, 2.1):
    m.box(b, (x, 0.7, 0), (0.22, 1.4, 0.22), "Post", bevel=0.03)
    m.box(b, (x, 1.42, 0), (0.26, 0.06, 0.26), "Post", bevel=0.02)
g = m.node("Gate", (-1.98, 0.0, 0))
for k in range(5):
    y = 0.25 + k * 0.24
    m.box(g, (0.0, y, 0), (3.9, 0.05, 0.05), "Steel", bevel=0.01)
for x in (-1.93, 1.93):
    m.box(g, (x, 0.73, 0), (0.07, 1.1, 0.07), "Steel", bevel=0.01)
m.box(g, (-0.9, 0.73, 0), (0.05, 1.45, 0.05), "Steel", bevel=0.0, rot=(0, 0, -40))
m.box(g, (0.6, 0.73, 0), (0.05, 1.0, 0.05), "Steel", bevel=0.0)
m.box(g, (1.97, 0.95, 0), (0.12, 0.08, 0.1), "Latch", bevel=0.01)
m.build()
