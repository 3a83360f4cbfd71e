"""A sheep: a lumpy cream fleece, black face and legs; walks and grazes."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

LEGS = ["LegFL", "LegFR", "LegBL", "LegBR"]
m = glbkit.Model("Sheep", budget=1500, required=["Sheep", "Body", "Head"] + LEGS, ao_distance=0.3, ao_strength=0.45,
                 view=(1.3, 0.6, 0.9))
m.mat("Fleece", "#EFE8D6", rough=0.95)
m.mat("Face", "#2A2624", rough=0.8)
m.mat("Eyes", "#E8E0C0", rough=0.4)
body = m.node("Body", (0, 0.62, 0))
m.sphere(body, (0, 0.65, 0), 0.4, "Fleece", segs=14, rings=8, scale=(0.95, 0.85, 1.35),
         radial=lambda a: 1.0 + 0.07 * math.sin(a * 7))
for x, y, z in ((0.18, 0.88, 0.25), (-0.2, 0.9, -0.1), (0.1, 0.92, -0.35), (-0.1, 0.86, 0.35)):
    m.sphere(body, (x, y, z), 0.16, "Fleece", segs=8, rings=5)
m.sphere(body, (0, 0.78, -0.52), 0.08, "Fleece", segs=6, rings=4)
head = m.node("Head", (0, 0.85, 0.45), parent=body)
m.sphere(head, (0, 0.88, 0.56), 0.17, "Fleece", segs=10, rings=6)
m.box(head, (0, 0.78, 0.68), (0.17, 0.22, 0.26), "Face", bevel=0.06, segs=2, rot=(30, 0, 0))
for x in (-1, 1):
    m.box(head, (x * 0.15, 0.84, 0.6), (0.14, 0.05, 0.07), "Face", bevel=0.02, rot=(0, 0, x * -20))
    m.sphere(head, (x * 0.06, 0.83, 0.77), 0.022, "Eyes", segs=6, rings=4)
for name, x, z in (("LegFL", -0.15, 0.3), ("LegFR", 0.15, 0.3), ("LegBL", -0.15, -0.3), ("LegBR", 0.15, -0.3)):
    leg = m.node(name, (x, 0.42, z), parent=body)
    m.box(leg, (x, 0.22, z), (0.08, 0.44, 0.08), "Face", bevel=0.02)
p = 0.7
for name, sign in (("LegFL", 1), ("LegBR", 1), ("LegFR", -1), ("LegBL", -1)):
    m.animate("walk", name, [(0, (sign * 22, 0, 0)), (p / 2, (-sign * 22, 0, 0)), (p, (sign * 22, 0, 0))])
m.animate("graze", "Head", [(0, (45, 0, 0)), (0.8, (50, -6, 0)), (1.6, (45, 0, 0))])
m.build()
