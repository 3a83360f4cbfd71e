"""A hen: brown body with a tail fan, red comb and wattle, yellow beak and
legs; walks and pecks."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Chicken", budget=800, required=["Chicken", "Body", "Head", "LegL", "LegR"], ao_distance=0.08,
                 view=(1.3, 0.6, 0.9))
m.mat("Feathers", "#B0602A", rough=0.85)
m.mat("Tailfeathers", "#6A3418", rough=0.85)
m.mat("Comb", "#D8201A", rough=0.6)
m.mat("Beak", "#F2B630", rough=0.5)
m.mat("Eyes", "#111111", rough=0.3)
body = m.node("Body", (0, 0.2, 0))
m.sphere(body, (0, 0.22, 0), 0.12, "Feathers", segs=10, rings=6, scale=(0.85, 0.9, 1.25))
m.box(body, (0, 0.32, -0.14), (0.1, 0.16, 0.1), "Tailfeathers", bevel=0.02, rot=(-30, 0, 0), taper=(1.4, 1.2))
for x in (-1, 1):
    m.sphere(body, (x * 0.09, 0.23, -0.01), 0.07, "Tailfeathers", segs=8, rings=5, scale=(0.3, 0.7, 1.3))
head = m.node("Head", (0, 0.32, 0.1), parent=body)
m.sphere(head, (0, 0.37, 0.13), 0.06, "Feathers", segs=8, rings=6)
m.box(head, (0, 0.44, 0.13), (0.02, 0.04, 0.07), "Comb", bevel=0.008)
m.sphere(head, (0, 0.33, 0.18), 0.018, "Comb", segs=6, rings=4, scale=(0.7, 1.4, 0.7))
m.cyl(head, (0, 0.37, 0.2), 0.018, 0.05, "Beak", axis="z", segs=6, r2=0.002)
for x in (-1, 1):
    m.sphere(head, (x * 0.045, 0.385, 0.16), 0.01, "Eyes", segs=5, rings=3)
for name, x in (("LegL", -0.04), ("LegR", 0.04)):
    leg = m.node(name, (x, 0.13, 0.0), parent=body)
    m.cyl(leg, (x, 0.07, 0.0), 0.008, 0.12, "Beak", segs=5)
    m.box(leg, (x, 0.006, 0.02), (0.05, 0.012, 0.06), "Beak", bevel=0.0)
p = 0.5
for name, sign in (("LegL", 1), ("LegR", -1)):
    m.animate("walk", name, [(0, (sign * 25, 0, 0)), (p / 2, (-sign * 25, 0, 0)), (p, (sign * 25, 0, 0))])
m.animate("walk", "Head", [(0, (0, 0, 0)), (p / 4, (0, 0, 0)), (p / 2, (-10, 0, 0)), (p, (0, 0, 0))])
m.animate("peck", "Head", [(0, (0, 0, 0)), (0.15, (60, 0, 0)), (0.3, (0, 0, 0)), (0.6, (0, 0, 0))])
m.build()
