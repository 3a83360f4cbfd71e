"""The plough: five mouldboard bottoms on a diagonal beam, a depth wheel."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Plough", 3000, ["DepthWheel"])
implements.drawbar(m)
for k in range(5):
    x = -2.0 + k
    z = 0.6 - k * 0.1
    m.box("Frame", (x, 0.6, z), (0.12, 0.45, 0.12), "Frame", bevel=0.02)
    # the bottom: a curved mouldboard, a share at its foot and a landside
    m.box("Frame", (x + 0.12, 0.28, z - 0.25), (0.05, 0.45, 0.75), "Steel", bevel=0.01, rot=(0, 35, 0),
          shear=(0.18, -0.2))
    m.box("Frame", (x + 0.05, 0.06, z - 0.05), (0.32, 0.04, 0.5), "Steel", bevel=0.0, rot=(0, 35, 0), taper=(0.6, 1))
    m.box("Frame", (x - 0.1, 0.15, z - 0.3), (0.03, 0.22, 0.6), "Dark", bevel=0.0)
m.box("Frame", (0, 0.85, 0.4), (4.6, 0.16, 0.16), "Frame", bevel=0.02, rot=(0, 5, 0))
m.node("DepthWheel", (2.55, 0.3, 0.0))
implements.wheel(m, "DepthWheel", (2.55, 0.3, 0.0))
m.box("Frame", (2.55, 0.62, 0.3), (0.08, 0.4, 0.5), "Frame", bevel=0.01, rot=(30, 0, 0))
m.build()
