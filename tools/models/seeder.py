"""The seed drill: a long blue hopper over a row of disc coulters, press
wheels behind them and a fold-up marker arm at each end."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import implements  # noqa: E402

m = implements.start("Seeder", 3000, ["Hopper", "MarkerL", "MarkerR"], light=False)
m.mat("Blue", "#2E7BE0", rough=0.4)
m.mat("Lid", "#1E4E9A", rough=0.4)
implements.drawbar(m, beam_z=1.0, beam_y=0.65)
m.node("Hopper", (0, 1.2, 0.5))
m.box("Hopper", (0, 1.15, 0.5), (4.6, 0.7, 1.0), "Blue", bevel=0.05, segs=2, taper=(1.0, 1.25))
m.box("Hopper", (0, 1.55, 0.5), (4.7, 0.08, 1.3), "Lid", bevel=0.03)
m.box("Hopper", (0, 1.63, 0.5), (4.5, 0.04, 0.06), "Steel", bevel=0.0)
for x in (-2.1, -0.7, 0.7, 2.1):
    m.box("Frame", (x, 0.7, 0.5), (0.1, 0.5, 0.1), "Frame", bevel=0.0)
for k in range(12):
    x = -2.2 + k * 0.4
    m.cyl("Frame", (x, 0.17, 0.2), 0.16, 0.03, "Steel", axis="x", segs=12)
    m.box("Frame", (x, 0.45, 0.35), (0.04, 0.5, 0.05), "Dark", bevel=0.0, rot=(25, 0, 0))
    m.box("Frame", (x, 0.6, 0.45), (0.03, 0.9, 0.03), "Dark", bevel=0.0, rot=(15, 0, 0))
    m.cyl("Frame", (x, 0.12, -0.3), 0.12, 0.08, "Tyre", axis="x", segs=10)
    m.box("Frame", (x, 0.3, -0.15), (0.04, 0.04, 0.4), "Dark", bevel=0.0, rot=(-30, 0, 0))
m.box("Frame", (0, 0.45, -0.05), (4.8, 0.1, 0.1), "Frame", bevel=0.0)
for side, sx in (("MarkerL", -1), ("MarkerR", 1)):
    m.node(side, (sx * 2.4, 0.8, 0.9))
    m.box(side, (sx * 2.4, 1.4, 0.9), (0.06, 1.2, 0.06), "Frame", bevel=0.0)
    m.cyl(side, (sx * 2.4, 2.05, 0.9), 0.15, 0.03, "Steel", axis="x", segs=12)
m.build()
