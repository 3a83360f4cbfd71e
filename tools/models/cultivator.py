"""The cultivator: nine spring tines on two toolbars, a crumbler roller and
gauge wheels."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Cultivator", 2500, ["Roller", "GaugeL", "GaugeR"], frame="#2E6FD0", light=False)
implements.drawbar(m)
m.box("Frame", (0, 0.75, 0.1), (5.0, 0.16, 0.18), "Frame", bevel=0.03)
for k in range(9):
    x = -2.2 + k * 0.55
    z = 0.9 if k % 2 else 0.1
    m.box("Frame", (x, 0.62, z - 0.05), (0.07, 0.3, 0.06), "Steel", bevel=0.0)
    m.box("Frame", (x, 0.38, z - 0.22), (0.06, 0.35, 0.05), "Steel", bevel=0.0, rot=(35, 0, 0))
    m.box("Frame", (x, 0.14, z - 0.18), (0.08, 0.18, 0.05), "Steel", bevel=0.0, rot=(-20, 0, 0))
    m.box("Frame", (x, 0.04, z - 0.08), (0.1, 0.04, 0.16), "Dark", bevel=0.0, taper=(0.4, 1))
for x in (-2.3, 2.3):
    m.box("Frame", (x, 0.55, -0.4), (0.08, 0.1, 1.0), "Frame", bevel=0.01, rot=(20, 0, 0))
m.node("Roller", (0, 0.2, -0.8))
m.cyl("Roller", (0, 0.2, -0.8), 0.08, 4.9, "Dark", axis="x", segs=8)
for k in range(10):
    a = k * math.pi / 5
    m.cyl("Roller", (0, 0.2 + math.cos(a) * 0.17, -0.8 + math.sin(a) * 0.17), 0.025, 4.8, "Steel", axis="x", segs=5)
for k in range(5):
    m.cyl("Roller", (-2.4 + k * 1.2, 0.2, -0.8), 0.2, 0.03, "Frame", axis="x", segs=14)
for x in (-2.7, 2.7):
    m.node("Gauge" + ("L" if x < 0 else "R"), (x, 0.3, 0.6))
    implements.wheel(m, "Gauge" + ("L" if x < 0 else "R"), (x, 0.3, 0.6))
m.spin("work", "Roller", "x", 1.2)
m.build()
