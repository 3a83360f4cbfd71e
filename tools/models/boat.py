"""The rescue boat: an orange lifeboat with a white cabin, windows, a mast
with a blue light, fenders along the sides and a life ring on the cabin.
The origin is on the waterline under the middle of the boat."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
import glbkit  # noqa: E402

LENGTH, BEAM = 9.0, 3.2
m = glbkit.Model("Boat", budget=2500, required=["Boat", "Body", "Beacon"], ground=0.0, ao_distance=0.8,
                 ao_strength=0.55)
m.mat("Hull", "#F26A12", rough=0.45)
m.mat("Boot", "#1E2A38", rough=0.6)
m.mat("White", "#F2F2EE", rough=0.45)
m.mat("Window", "#1A2230", rough=0.15, metal=0.2)
m.mat("Deck", "#8C8C86", rough=0.8)
m.mat("Fender", "#222222", rough=0.8)
m.mat("Dark", "#2A2D31", rough=0.6)
m.mat("Blue", "#3A7BFF", rough=0.2, emit=3.0)

body = m.node("Body")
h, b = LENGTH / 2, BEAM / 2
stations = [(-h, b - 0.2, b - 0.35, 0.5, 0.5, 1.0), (-h + 1.5, b, b - 0.15, 0.5, 0.7, 1.0),
            (h - 3, b, b - 0.2, 0.45, 0.75, 1.1), (h - 1.6, b - 0.35, b - 0.8, 0.25, 0.65, 1.25, 0.3),
            (h - 0.6, b - 1.0, b - 1.35, 0.06, 0.5, 1.4, 0.5), (h - 0.3, 0.08, 0.04, 0.02, 0.35, 1.5, 0.6)]
airkit.hull(m, body, stations, "Hull", boot="Boot", boot_y=0.25)
airkit.deck_quads(m, body, [(0, -0.5, BEAM - 0.5, LENGTH - 3.5)], 0.95, "Deck")
m.box(body, (0, 1.9, -0.4), (2.2, 1.8, 3.4), "White", bevel=0.12, segs=2, taper=(0.92, 0.9))
m.box(body, (0, 2.05, 1.32), (1.9, 0.8, 0.06), "Window", bevel=0.0, rot=(-12, 0, 0))
for x in (-1.08, 1.08):
    m.box(body, (x, 2.05, -0.3), (0.06, 0.7, 2.6), "Window", bevel=0.0)
m.box(body, (0, 2.85, -0.5), (2.3, 0.12, 3.6), "Hull", bevel=0.04)
m.cyl(body, (0, 3.6, -1.2), 0.05, 1.5, "Dark", segs=6)
bc = m.node("Beacon", (0, 4.4, -1.2))
m.cyl(bc, (0, 4.45, -1.2), 0.12, 0.22, "Blue", segs=8)
for z in (-2.5, -1.0, 0.5, 2.0):
    for x in (-b - 0.05, b + 0.05):
        m.cyl(body, (x, 0.8, z), 0.14, 0.5, "Fender", segs=8)
ring = [(0.3 + 0.07 * math.cos(t * 1.047), 0.07 * math.sin(t * 1.047)) for t in range(6)]
m.lathe(body, (0, 1.9, -2.13), ring, "White", segs=12, axis="z", closed=True)
m.spin("beacon", "Beacon", "y", 1.0)
airkit.manifest_extras(m, {"length": LENGTH, "beam": BEAM, "deck_height": 0.95})
m.build()
airkit.finish(m)
