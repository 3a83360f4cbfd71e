"""The airfield's control tower: a two-storey operations block with the door
toward +Z, a square shaft with a stair of windows, and the glazed cab on top
with its overhanging roof, a gallery rail, antennas and a red beacon
(Beacon, emissive). About 17 m high; the origin on the ground at the foot of
the shaft."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

m = glbkit.Model("Tower", budget=2000, required=["Tower", "Body", "Beacon"], ao_distance=2.5, view=(1.0, 0.55, 1.3))
m.mat("Wall", "#E4E0D6", rough=0.85)
m.mat("Trim", "#7C8288", rough=0.5, metal=0.5)
m.mat("Glass", "#5E8FB4", rough=0.08, metal=0.4)
m.mat("Roof", "#3C4046", rough=0.7)
m.mat("Door", "#4A6A8A", rough=0.5)
m.mat("Base", "#9C988E", rough=0.95)
m.mat("Lamp", "#FF2A1C", rough=0.2, emit=4.0)
m.mat("Stripe", "#D8361E", rough=0.6)
b = m.node("Body")
# the operations block beside the shaft
m.box(b, (3.2, 0.15, 0), (9.0, 0.3, 7.4), "Base", bevel=0.03)
m.box(b, (4.2, 3.3, 0), (6.6, 6.0, 6.8), "Wall", bevel=0.05)
m.box(b, (4.2, 6.4, 0), (6.9, 0.25, 7.1), "Trim", bevel=0.03)
for y in (1.9, 4.7):
    for x in (2.4, 4.2, 6.0):
        gk.window(m, b, (x, y, 3.4), 1.3, 1.2, "+z", "Glass", frame="Trim")
        gk.window(m, b, (x, y, -3.4), 1.3, 1.2, "-z", "Glass")
    for z in (-1.8, 0.0, 1.8):
        gk.window(m, b, (7.5, y, z), 1.3, 1.2, "+x", "Glass", frame="Trim")
# the shaft
m.box(b, (0, 6.5, 0), (3.2, 13.0, 3.2), "Wall", bevel=0.06)
m.box(b, (0, 1.15, 1.62), (1.4, 2.3, 0.08), "Door", bevel=0.01)
m.box(b, (0, 2.5, 1.9), (2.0, 0.15, 0.8), "Trim", bevel=0.02)
for y in (4.5, 7.0, 9.5, 12.0):
    gk.window(m, b, (0, y, 1.6), 0.7, 1.2, "+z", "Glass", frame="Trim")
    gk.window(m, b, (0, y, -1.6), 0.7, 1.2, "-z", "Glass")
# the cab: a wider floor, slanted glass all round, a deep roof
m.box(b, (0, 13.2, 0), (5.6, 0.5, 5.6), "Wall", bevel=0.05)
m.box(b, (0, 13.5, 0), (5.8, 0.15, 5.8), "Stripe", bevel=0.0)
m.box(b, (0, 14.6, 0), (5.3, 2.1, 5.3), "Glass", bevel=0.0, taper=(1.12, 1.12))
for sx in (-1, 1):
    for sz in (-1, 1):
        gk.bar(m, b, (sx * 2.63, 13.55, sz * 2.63), (sx * 2.95, 15.65, sz * 2.95), (0.12, 0.12), "Trim")
m.box(b, (0, 15.8, 0), (6.8, 0.35, 6.8), "Roof", bevel=0.06)
m.box(b, (0, 16.15, 0), (3.0, 0.4, 3.0), "Roof", bevel=0.04)
# gallery rail round the cab floor
for sx, sz, lx, lz in ((0, 1, 5.6, 0.05), (0, -1, 5.6, 0.05), (1, 0, 0.05, 5.6), (-1, 0, 0.05, 5.6)):
    m.box(b, (sx * 2.8, 14.0, sz * 2.8), (lx, 0.06, lz), "Trim", bevel=0.0)
# antennas
gk.tube(m, b, (1.0, 16.3, -1.0), (1.0, 19.0, -1.0), 0.05, "Trim", segs=6)
gk.tube(m, b, (-1.2, 16.3, 0.8), (-1.2, 17.6, 0.8), 0.04, "Trim", segs=6)
m.cyl(b, (-1.2, 17.7, 0.8), 0.35, 0.08, "Trim", segs=10)
beacon = m.node("Beacon", (1.0, 19.1, -1.0))
m.sphere(beacon, (1.0, 19.1, -1.0), 0.14, "Lamp", segs=8, rings=5)
m.build()
gk.finish(m)
