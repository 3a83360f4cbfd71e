"""The rotavator: an orange hood over a rotor of L-blades, a gearbox in the
middle and skids at the sides."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Rotavator", 2500, ["Rotor"], light=False)
m.mat("Orange", "#E07020", rough=0.4)
implements.drawbar(m, beam_z=0.7, beam_y=0.95)
m.box("Frame", (0, 0.75, 0.1), (5.0, 0.12, 1.0), "Orange", bevel=0.05, segs=2, shear=(0, -0.1))
m.box("Frame", (0, 0.45, -0.45), (5.0, 0.5, 0.06), "Orange", bevel=0.02, rot=(-20, 0, 0))
m.box("Frame", (0, 0.55, 0.62), (5.0, 0.3, 0.06), "Orange", bevel=0.02, rot=(15, 0, 0))
for x in (-2.5, 2.5):
    m.box("Frame", (x, 0.45, 0.1), (0.08, 0.7, 1.1), "Orange", bevel=0.02)
    m.box("Frame", (x, 0.06, 0.1), (0.14, 0.06, 1.0), "Steel", bevel=0.01, shear=(0, 0.1))
m.box("Frame", (0, 1.0, 0.3), (0.5, 0.4, 0.5), "Dark", bevel=0.05, segs=2)
m.cyl("Frame", (0, 1.0, 0.8), 0.06, 0.6, "Steel", axis="z", segs=8)
m.node("Rotor", (0, 0.3, 0.1))
m.cyl("Rotor", (0, 0.3, 0.1), 0.07, 4.9, "Dark", axis="x", segs=8)
for k in range(14):
    x = -2.3 + k * 0.355
    m.cyl("Rotor", (x, 0.3, 0.1), 0.11, 0.04, "Steel", axis="x", segs=8)
    for b in range(4):
        a = b * math.pi / 2 + k * 0.4
        y, z = 0.3 + math.cos(a) * 0.17, 0.1 + math.sin(a) * 0.17
        m.box("Rotor", (x + (0.04 if b % 2 else -0.04), y, z), (0.03, 0.22, 0.07), "Steel", bevel=0.0,
              rot=(-math.degrees(a), 0, 0))
m.spin("work", "Rotor", "x", 0.5)
m.build()
