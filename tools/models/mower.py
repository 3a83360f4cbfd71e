"""The disc mower: a green cutter bar 5 m wide with spinning discs, a
yellow guard curtain and a headstock to the hitch."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Mower", 2000, ["Disc%d" % k for k in range(8)])
m.mat("Green", "#2B6E2A", rough=0.45)
m.mat("Yellow", "#F2C230", rough=0.4)
implements.drawbar(m, beam_z=0.9, beam_y=0.75)
m.box("Frame", (0, 0.3, 0.2), (5.0, 0.12, 1.2), "Green", bevel=0.04, segs=2)
m.box("Frame", (0, 0.55, 0.0), (5.0, 0.35, 0.7), "Green", bevel=0.06, segs=2, taper=(1.0, 0.6))
m.box("Frame", (0, 0.5, -0.45), (5.0, 0.3, 0.08), "Yellow", bevel=0.02)
for k in range(10):
    m.box("Frame", (-2.25 + k * 0.5, 0.33, -0.52), (0.46, 0.4, 0.02), "Yellow", bevel=0.0)
for x in (-2.5, 2.5):
    m.box("Frame", (x, 0.5, 0.2), (0.08, 0.5, 1.2), "Yellow", bevel=0.02)
m.box("Frame", (0, 0.75, 0.55), (0.4, 0.5, 0.4), "Dark", bevel=0.04)
for k in range(8):  # each disc spins about its own upright axis, neighbours the other way
    x = -2.1 + k * 0.6
    disc = m.node("Disc%d" % k, (x, 0.18, 0.55))
    m.cyl(disc, (x, 0.18, 0.55), 0.24, 0.05, "Steel", segs=10)
    for b in (0, 1):
        a = b * math.pi + k
        m.box(disc, (x + math.cos(a) * 0.25, 0.17, 0.55 + math.sin(a) * 0.25), (0.12, 0.02, 0.05), "Dark",
              bevel=0.0, rot=(0, -math.degrees(a), 0))
    m.spin("work", disc, "y", 0.4, turns=1 if k % 2 else -1)
m.build()
