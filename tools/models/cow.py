"""A dairy cow for the yard: white with black patches, pink udder and muzzle,
horns; walks (legs swing in pairs) and grazes (head down). Faces +Z."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

LEGS = ["LegFL", "LegFR", "LegBL", "LegBR"]
m = glbkit.Model("Cow", budget=2200, required=["Cow", "Body", "Head", "Tail"] + LEGS, ao_distance=0.4,
                 view=(1.3, 0.6, 0.9))
m.mat("Hide", "#F2F0EA", rough=0.8)
m.mat("Patch", "#1E1E20", rough=0.8)
m.mat("Pink", "#E8A0A0", rough=0.7)
m.mat("Horn", "#E8DFC8", rough=0.5)
m.mat("Hoof", "#2A2420", rough=0.6)
body = m.node("Body", (0, 1.05, 0))
m.box(body, (0, 1.05, 0), (0.75, 0.7, 1.7), "Hide", bevel=0.18, segs=2)
for x, y, z, r in ((0.36, 1.15, 0.3, 0.22), (-0.36, 1.05, -0.3, 0.25), (0.35, 0.95, -0.5, 0.16),
                   (-0.3, 1.25, 0.45, 0.18), (0.0, 1.4, -0.1, 0.2)):
    sx = 0.25 if abs(x) > 0.1 else 1.0
    sy = 1.0 if abs(x) > 0.1 else 0.25
    m.sphere(body, (x, y, z), r, "Patch", segs=8, rings=5, scale=(sx, sy, 1.2))
m.sphere(body, (0, 0.68, -0.45), 0.16, "Pink", segs=8, rings=5, scale=(1.2, 0.8, 1.1))
head = m.node("Head", (0, 1.25, 0.85), parent=body)
m.box(head, (0, 1.22, 0.95), (0.36, 0.34, 0.34), "Hide", bevel=0.08, segs=2)
m.box(head, (0, 1.15, 1.2), (0.3, 0.3, 0.34), "Hide", bevel=0.08, segs=2, taper=(0.9, 0.9))
m.box(head, (0, 1.08, 1.36), (0.3, 0.2, 0.06), "Pink", bevel=0.03)
m.sphere(head, (0.0, 1.36, 1.05), 0.12, "Patch", segs=8, rings=5, scale=(1.5, 0.3, 1.0))
for x in (-1, 1):
    m.sphere(head, (x * 0.13, 1.28, 1.3), 0.025, "Patch", segs=6, rings=4)
    m.box(head, (x * 0.26, 1.3, 0.92), (0.18, 0.06, 0.1), "Hide", bevel=0.02, rot=(0, 0, x * 15))
    m.cyl(head, (x * 0.16, 1.45, 0.9), 0.03, 0.18, "Horn", segs=6, r2=0.012, rot=(0, 0, -x * 35))
tail = m.node("Tail", (0, 1.3, -0.85), parent=body)
m.cyl(tail, (0, 1.0, -0.9), 0.025, 0.6, "Hide", segs=6)
m.sphere(tail, (0, 0.68, -0.9), 0.05, "Patch", segs=6, rings=4, scale=(1, 1.8, 1))
for name, x, z in (("LegFL", -0.25, 0.6), ("LegFR", 0.25, 0.6), ("LegBL", -0.25, -0.6), ("LegBR", 0.25, -0.6)):
    leg = m.node(name, (x, 0.85, z), parent=body)
    m.box(leg, (x, 0.48, z), (0.15, 0.8, 0.17), "Hide", bevel=0.04, segs=2, taper=(0.8, 0.8))
    m.box(leg, (x, 0.05, z), (0.13, 0.1, 0.15), "Hoof", bevel=0.02)
p = 1.0
for name, sign in (("LegFL", 1), ("LegBR", 1), ("LegFR", -1), ("LegBL", -1)):
    m.animate("walk", name, [(0, (sign * 18, 0, 0)), (p / 2, (-sign * 18, 0, 0)), (p, (sign * 18, 0, 0))])
m.animate("walk", "Tail", [(0, (0, 0, 10)), (p / 2, (0, 0, -10)), (p, (0, 0, 10))])
m.animate("walk", "Head", [(0, (0, 0, 0)), (p / 2, (4, 0, 0)), (p, (0, 0, 0))])
m.animate("graze", "Head", [(0, (40, 0, 0)), (1.0, (45, 8, 0)), (2.0, (40, 0, 0))])
m.animate("graze", "Tail", [(0, (0, 0, 15)), (1.0, (0, 0, -15)), (2.0, (0, 0, 15))])
m.build()
