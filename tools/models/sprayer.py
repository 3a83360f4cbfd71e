"""The field sprayer: a white tank on a wheeled frame and two folding booms
with nozzles, 5.4 m across."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Sprayer", 3000, ["Tank", "BoomL", "BoomR", "WheelL", "WheelR"], frame="#F2C230")
m.mat("TankWhite", "#F4F4F2", rough=0.3)
m.mat("Nozzle", "#2E6FD0", rough=0.4)
implements.drawbar(m, beam_z=0.2, beam_y=0.9, width=1.6)
m.box("Frame", (0, 0.55, 0.6), (1.1, 0.14, 2.2), "Frame", bevel=0.03)
m.box("Frame", (0, 0.45, 0.2), (1.6, 0.12, 0.12), "Dark", bevel=0.02)
m.node("Tank", (0, 1.15, 0.7))
m.lathe("Tank", (0, 1.15, 0.7), [(0, -0.8), (0.3, -0.8), (0.45, -0.7), (0.5, -0.4), (0.5, 0.4), (0.45, 0.7),
                                 (0.3, 0.8), (0, 0.8)], "TankWhite", segs=16, axis="z")
m.cyl("Tank", (0, 1.68, 0.9), 0.14, 0.12, "Dark", segs=12)
for z in (0.2, 1.2):
    m.box("Tank", (0, 0.78, z), (0.8, 0.12, 0.1), "Frame", bevel=0.02)
for side, sx in (("BoomL", -1), ("BoomR", 1)):
    m.node(side, (sx * 0.75, 0.9, 0.1))
    m.box(side, (sx * 1.65, 0.9, 0.1), (1.9, 0.06, 0.06), "Steel", bevel=0.0)
    m.box(side, (sx * 1.65, 1.05, 0.1), (1.9, 0.04, 0.04), "Steel", bevel=0.0)
    for k in range(6):
        x = sx * (0.8 + k * 0.36)
        m.box(side, (x, 0.97, 0.1), (0.03, 0.18, 0.03), "Steel", bevel=0.0, rot=(0, 0, sx * 35 if k % 2 else -sx * 35))
        m.box(side, (x, 0.83, 0.1), (0.05, 0.08, 0.05), "Nozzle", bevel=0.0)
m.box("Frame", (0, 0.9, 0.1), (1.5, 0.08, 0.08), "Steel", bevel=0.0)
for side, sx in (("WheelL", -1), ("WheelR", 1)):
    m.node(side, (sx * 0.85, 0.42, 0.6))
    m.tyre(side, (sx * 0.85, 0.42, 0.6), 0.42, 0.22, "Tyre", "Rim", lugs=14, segs=16)
m.build()
