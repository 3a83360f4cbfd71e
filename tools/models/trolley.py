"""The farm trolley (trailer): a tipping bed with red sides and a heap of
manure, two big wheels and a drawbar. It fits the trolley's box in the farm:
the bed 2.4 m by 3.6 m at 1 m up, the axle 0.9 m behind the middle."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Trolley", 2500, ["Bed", "WheelL", "WheelR"])
m.mat("Planks", "#7A5632", rough=0.8)
m.mat("Manure", "#4A3018", rough=0.95)
m.box("Frame", (0, 0.8, 1.8), (0.2, 0.16, 1.4), "Frame", bevel=0.02)
m.box("Frame", (0, 0.82, 1.1), (0.9, 0.16, 0.14), "Frame", bevel=0.02)
m.cyl("Hitch", (0, 0.7, 2.4), 0.09, 0.06, "Dark", segs=10)
m.box("Frame", (0, 0.8, -0.6), (1.1, 0.16, 3.4), "Dark", bevel=0.02)
m.box("Frame", (0, 0.45, -0.9), (2.2, 0.12, 0.12), "Dark", bevel=0.02)
m.node("Bed", (0, 0.9, -2.4))
m.box("Bed", (0, 1.0, -0.6), (2.4, 0.2, 3.6), "Planks", bevel=0.03)
for x in (-1.2, 1.2):
    m.box("Bed", (x, 1.45, -0.6), (0.08, 0.7, 3.6), "Frame", bevel=0.02)
    for z in (-2.0, -0.6, 0.8):
        m.box("Bed", (x * 1.03, 1.45, z), (0.05, 0.7, 0.08), "Dark", bevel=0.0)
m.box("Bed", (0, 1.45, 1.2), (2.4, 0.7, 0.08), "Frame", bevel=0.02)
m.box("Bed", (0, 1.45, -2.4), (2.4, 0.7, 0.08), "Frame", bevel=0.02)
for x in (-1.05, 1.05):
    m.box("Bed", (x, 0.8, -2.42), (0.2, 0.1, 0.04), "Tail", bevel=0.0)
m.lathe("Bed", (0, 1.1, -0.6), [(0, 0), (1.0, 0), (0.95, 0.25), (0.6, 0.45), (0, 0.5)], "Manure", segs=12,
        scale=(1.1, 1.0, 1.65), radial=lambda a: 1.0 + 0.08 * math.sin(a * 5))
for side, sx in (("WheelL", -1), ("WheelR", 1)):
    m.node(side, (sx * 1.3, 0.45, -0.9))
    m.tyre(side, (sx * 1.3, 0.45, -0.9), 0.45, 0.3, "Tyre", "Rim", lugs=14, segs=16)
m.build()
