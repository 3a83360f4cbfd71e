"""A 4 m section of post-and-rail fence (posts at both ends), along X, as the
farm's fence collider."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Fence", budget=300, light_budget=80, required=["Fence", "Body"], ao_distance=0.4, view=(0.6, 0.5, 1.5))
m.mat("Post", "#7A5632", rough=0.9)
m.mat("Rail", "#9C7444", rough=0.85)
b = m.node("Body")
for x in (-2.0, 0.0, 2.0):
    m.box(b, (x, 0.58, 0), (0.16, 1.16, 0.16), "Post", bevel=0.025, taper=(0.85, 0.85))
for y in (0.45, 0.9):
    m.box(b, (0, y, 0.1), (4.1, 0.12, 0.06), "Rail", bevel=0.015)
m.build()
