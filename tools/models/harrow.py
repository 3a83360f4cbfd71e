"""The disc harrow: two gangs of dished discs on a red frame, set at an
angle to each other, with transport wheels in the middle."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Harrow", 4000, ["GangFront", "GangBack", "WheelL", "WheelR"], light=False)
implements.drawbar(m)
m.box("Frame", (0, 0.75, -0.6), (5.0, 0.16, 0.16), "Frame", bevel=0.02)
for x in (-2.4, 0, 2.4):
    m.box("Frame", (x, 0.75, 0.15), (0.14, 0.14, 1.7), "Frame", bevel=0.02)
for name, z, turn in (("GangFront", 0.5, 8), ("GangBack", -0.3, -8)):
    m.node(name, (0, 0.3, z), rot=(0, turn, 0))
    m.cyl(name, (0, 0.3, z), 0.04, 4.9, "Dark", axis="x", segs=6, rot=(0, turn, 0))
    for k in range(9):
        x = -2.2 + k * 0.55
        dz = -x * 0.14 if turn > 0 else x * 0.14
        m.lathe(name, (x, 0.3, z + dz), [(0, -0.06), (0.12, -0.04), (0.27, 0.02), (0.28, 0.03), (0.12, 0.02),
                                          (0, 0.0)], "Steel", segs=14, axis="x", rot=(0, turn, 0))
    for x in (-1.5, 1.5):
        m.box("Frame", (x, 0.55, z), (0.1, 0.45, 0.1), "Frame", bevel=0.0)
for x in (-0.6, 0.6):
    m.node("Wheel" + ("L" if x < 0 else "R"), (x, 0.32, 0.1))
    implements.wheel(m, "Wheel" + ("L" if x < 0 else "R"), (x, 0.32, 0.1), radius=0.32)
m.spin("work", "GangFront", "x", 1.2)
m.spin("work", "GangBack", "x", 1.2)
m.build()
