"""A landmine half sunk in the track: an olive drum with a ribbed pressure
plate, a fuse cap and a red warning light on top (node Light, emissive), on
a ring of disturbed earth. 0.5 m across; the origin on the ground under its
middle, as the race's mine trigger."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Landmine", budget=600, required=["Landmine", "Body", "Light"], ao_distance=0.15, ao_strength=0.45,
                 view=(0.8, 0.8, 1.2))
m.mat("Casing", "#6E7E3E", rough=0.6)
m.mat("Plate", "#56622F", rough=0.55, metal=0.1)
m.mat("Earth", "#86694A", rough=1.0)
m.mat("Steel", "#8A8E90", rough=0.35, metal=0.9)
m.mat("Warn", "#FFD21E", rough=0.4, emit=0.4)
m.mat("Lamp", "#FF2418", rough=0.2, emit=3.0)
b = m.node("Body")
m.lathe(b, (0, 0, 0), [(0.0, 0.025), (0.2, 0.02), (0.3, 0.005), (0.34, -0.01)], "Earth", segs=16)
m.lathe(b, (0, 0, 0), [(0.0, 0.0), (0.22, 0.0), (0.23, 0.07), (0.2, 0.1), (0.0, 0.1)], "Casing", segs=16)
m.lathe(b, (0, 0, 0), [(0.0, 0.1), (0.15, 0.1), (0.15, 0.12), (0.0, 0.12)], "Plate", segs=14)
for i in range(6):  # ribs on the plate
    a = 180.0 * i / 6
    m.box(b, (0, 0.125, 0), (0.26, 0.012, 0.018), "Plate", bevel=0.0, rot=(0, a, 0))
for i in range(8):  # a yellow warning band round the drum
    a = 2 * math.pi * (i + 0.5) / 8
    m.box(b, (math.cos(a) * 0.224, 0.05, math.sin(a) * 0.224), (0.02, 0.025, 0.09), "Warn", bevel=0.0,
          rot=(0, -math.degrees(a), 0))
m.cyl(b, (0, 0.135, 0), 0.035, 0.03, "Steel", segs=10)
light = m.node("Light", (0, 0.16, 0))
m.sphere(light, (0, 0.162, 0), 0.022, "Lamp", segs=8, rings=4)
m.build()
