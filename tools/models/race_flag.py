"""A course flag for the track side: a 3 m pole on a weighted foot with a
chequered flag in four strips (Flag1..Flag4, each hung on the one before)
that ripple in the clip Wave (loops, 1.2 s)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

m = glbkit.Model("RaceFlag", budget=500, required=["RaceFlag", "Body", "Flag1"], ao_distance=0.3,
                 view=(1.0, 0.4, 1.2))
check = gk.checker(gk.tmp_picture("flag.png"), 6, 4, px=8)
m.mat("Pole", "#D8DADC", rough=0.3, metal=0.8)
m.mat("Foot", "#2A2C30", rough=0.7)
m.mat("Flag", "#FFFFFF", rough=0.8, tex=check)
b = m.node("Body")
m.cyl(b, (0, 0.04, 0), 0.25, 0.08, "Foot", segs=12)
m.cyl(b, (0, 1.55, 0), 0.025, 3.0, "Pole", segs=8)
m.sphere(b, (0, 3.08, 0), 0.045, "Pole", segs=8, rings=4)
W, H, TOP = 1.2, 0.8, 2.95
parent = None
strip = W / 4
for i in range(4):
    x0 = 0.03 + i * strip
    node = m.node("Flag%d" % (i + 1), (x0, TOP, 0), parent=parent)
    m.box(node, (x0 + strip / 2, TOP - H / 2, 0), (strip + 0.005, H, 0.012), "Flag", bevel=0.0)
    u0 = i / 4.0
    gk.map_last(m, node, lambda p, n, u0=u0, x0=x0: (u0 + 0.25 * min(1.0, max(0.0, (p.x - x0) / strip)),
                                                        min(1.0, max(0.0, (TOP - p.y) / H))))
    m.animate("Wave", node, [(0, (0, 12, 0)), (0.3, (0, 0, 0)), (0.6, (0, -12, 0)), (0.9, (0, 0, 0)),
                             (1.2, (0, 12, 0))] if i % 2 == 0 else
              [(0, (0, -10, 0)), (0.3, (0, 0, 0)), (0.6, (0, 10, 0)), (0.9, (0, 0, 0)), (1.2, (0, -10, 0))])
    parent = node
m.build()
gk.finish(m)
