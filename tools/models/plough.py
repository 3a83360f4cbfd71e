"""The plough: five mouldboard bottoms staggered along a diagonal main beam,
a depth wheel at the back and a headstock to the hitch; it turns a 5 m strip."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Plough", 2000, ["DepthWheel"])
m.mat("Mould", "#D8DCE2", rough=0.15, metal=1.0)
# headstock and the diagonal main beam from the front right to the back left
m.box("Frame", (0, 0.7, 2.1), (0.16, 0.14, 0.7), "Frame", bevel=0.02)
m.cyl("Hitch", (0, 0.7, 2.4), 0.09, 0.06, "Dark", segs=10)
m.box("Frame", (0.6, 0.75, 1.27), (0.14, 0.14, 1.6), "Frame", bevel=0.02, rot=(0, -52, 0))
m.box("Frame", (0, 0.85, 0.5), (5.0, 0.16, 0.16), "Frame", bevel=0.02, rot=(0, -14, 0))
m.box("Frame", (1.2, 0.85, 0.8), (0.3, 0.3, 0.3), "Frame", bevel=0.04)
for k in range(5):
    x = 2.0 - k
    z = 0.5 + x * 0.25
    # the leg down from the beam, the mouldboard curling the soil over to
    # the right, the share in front of it and the landside behind
    m.box("Frame", (x, 0.58, z), (0.1, 0.5, 0.1), "Frame", bevel=0.015, rot=(-15, 0, 0))
    m.box("Frame", (x + 0.05, 0.2, z - 0.05), (0.05, 0.3, 0.55), "Mould", bevel=0.01, rot=(0, 30, 0))
    m.box("Frame", (x + 0.22, 0.34, z - 0.3), (0.05, 0.3, 0.5), "Mould", bevel=0.01, rot=(0, 55, -25))
    m.box("Frame", (x - 0.05, 0.05, z + 0.2), (0.28, 0.04, 0.3), "Steel", bevel=0.0, rot=(0, 30, 0), taper=(0.5, 1))
    m.box("Frame", (x - 0.1, 0.12, z - 0.3), (0.03, 0.16, 0.5), "Dark", bevel=0.0)
    # the disc coulter ahead of each bottom
    m.cyl("Frame", (x, 0.25, z + 0.55), 0.2, 0.03, "Steel", axis="x", segs=12)
    m.box("Frame", (x, 0.55, z + 0.45), (0.05, 0.45, 0.05), "Dark", bevel=0.0, rot=(20, 0, 0))
m.node("DepthWheel", (-2.55, 0.3, -0.4))
implements.wheel(m, "DepthWheel", (-2.55, 0.3, -0.4))
m.box("Frame", (-2.45, 0.62, -0.15), (0.08, 0.5, 0.5), "Frame", bevel=0.01, rot=(30, 0, 0))
for x in (-2.4, 2.4):  # lights and warning boards at both ends
    z = 0.5 + x * 0.25
    m.box("Frame", (x, 1.15, z), (0.3, 0.3, 0.03), "Frame", bevel=0.0)
    m.box("Frame", (x, 1.15, z - 0.02), (0.22, 0.08, 0.02), "Tail", bevel=0.0)
    m.box("Frame", (x, 1.0, z), (0.05, 0.3, 0.05), "Dark", bevel=0.0)
m.build()
