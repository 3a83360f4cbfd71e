"""The farm tractor: bonnet, cab with doors, big rear and small front wheels
with chevron treads, exhaust, lights, hitch. The origin is the vehicle's root
in the farm prefab (the ground is 0.88 m below it); the wheel nodes sit where
the prefab's wheel pivots are. Painted parts take the livery texture."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

NODES = ["Tractor", "Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR", "SteeringWheel", "DoorL", "DoorR",
         "Exhaust", "Beacon"]
m = glbkit.Model("Tractor", budget=8000, light_budget=4000, required=NODES, ground=-0.88, livery="tractor", ao_distance=0.9)

paint = m.mat("Livery", "#FFFFFF", rough=0.35, tex="content/textures/paint_tractor_00.png")
tyre = m.mat("Tyre", "#1B1B1C", rough=0.92)
rim = m.mat("Rim", "#E8B820", rough=0.45, metal=0.2)
dark = m.mat("Chassis", "#2F3033", rough=0.55, metal=0.4)
chrome = m.mat("Chrome", "#C9CCD1", rough=0.2, metal=1.0)
glass = m.mat("Glass", "#A8D2EE", rough=0.05, alpha=0.35)
lamp = m.mat("Lamp", "#FFF6D0", rough=0.1, emit=2.0)
tail = m.mat("Tail", "#E01A12", rough=0.2, emit=1.2)
amber = m.mat("Amber", "#FF9A1A", rough=0.2, emit=1.5)
seat = m.mat("Seat", "#26272A", rough=0.8)
grille = m.mat("Grille", "#18191B", rough=0.6, metal=0.3)

body = m.node("Body")
# chassis rails and engine block under the bonnet
m.box(body, (0, -0.2, 0.2), (0.62, 0.34, 3.7), dark, bevel=0.03)
m.box(body, (0, 0.05, 1.0), (0.78, 0.3, 1.9), dark, bevel=0.03)
# bonnet: rounded, narrowing a little to the top, sloping down to the grille
m.box(body, (0, 0.52, 1.08), (0.92, 0.8, 1.86), paint, bevel=0.08, segs=2, taper=(0.9, 1.0), shear=(0, -0.04),
      uv="livery")
m.box(body, (0, 0.96, 1.05), (0.7, 0.08, 1.6), paint, bevel=0.03, uv="livery")
# grille with slats, and the front weight bar
m.box(body, (0, 0.45, 2.0), (0.78, 0.66, 0.06), grille, bevel=0.02)
for i in range(5):
    m.box(body, (0, 0.2 + i * 0.12, 2.035), (0.72, 0.035, 0.03), chrome, bevel=0.0)
m.box(body, (0, -0.2, 2.12), (1.0, 0.3, 0.28), dark, bevel=0.05, segs=2)
for i in range(4):
    m.box(body, (-0.36 + i * 0.24, -0.2, 2.28), (0.2, 0.26, 0.06), grille, bevel=0.02)
m.box(body, (0, -0.04, 2.27), (0.52, 0.11, 0.02), paint, bevel=0.0, uv="plate")
# headlights in the grille's corners
for x in (-0.3, 0.3):
    m.cyl(body, (x, 0.78, 2.0), 0.075, 0.06, chrome, axis="z", segs=12)
    m.cyl(body, (x, 0.78, 2.035), 0.06, 0.02, lamp, axis="z", segs=12)
# front axle and mudguards over the front wheels
m.box(body, (0, -0.42, 1.35), (1.55, 0.14, 0.18), dark, bevel=0.03)
for x in (-0.95, 0.95):
    m.box(body, (x, 0.15, 1.35), (0.4, 0.05, 0.8), dark, bevel=0.02, rot=(0, 0, 0))
    m.box(body, (x * 0.78, 0.0, 1.35), (0.06, 0.3, 0.12), dark, bevel=0.0)
# pre-cleaner on the left of the bonnet
m.cyl(body, (-0.28, 1.15, 1.55), 0.05, 0.45, dark, segs=10)
m.cyl(body, (-0.28, 1.42, 1.55), 0.09, 0.14, dark, segs=12, bevel=0.01)
# cab base, floor and rear wall
m.box(body, (0, 0.32, -0.72), (1.34, 0.55, 1.75), paint, bevel=0.06, segs=2, uv="livery")
m.box(body, (0, 0.6, -0.72), (1.5, 0.06, 1.85), dark, bevel=0.02)
# rear fenders: arches over the rear wheels
for x in (-0.95, 0.95):
    arch = []
    steps = 9
    for i in range(steps + 1):
        a = math.radians(-10 + 200 * i / steps)
        arch.append((-0.95 + math.cos(a) * 0.9, -0.08 + math.sin(a) * 0.9))
    for i in range(steps, -1, -1):
        a = math.radians(-10 + 200 * i / steps)
        arch.append((-0.95 + math.cos(a) * 0.82, -0.08 + math.sin(a) * 0.82))
    m.prism(body, arch, 0.6, paint, axis="x", center=(x, 0, 0), bevel=0.0, uv="livery")
    m.box(body, (x, 0.75, -0.95), (0.6, 0.04, 0.5), paint, bevel=0.01, uv="livery")
    # tail lights at the back of the fenders
    m.box(body, (x * 1.02, 0.55, -1.72), (0.14, 0.1, 0.05), tail, bevel=0.01)
    m.box(body, (x * 1.02, 0.42, -1.72), (0.14, 0.08, 0.05), amber, bevel=0.01)
# cab: corner posts, roof, glass, seat, dash
for x in (-0.7, 0.7):
    for z in (0.08, -1.55):
        m.box(body, (x, 1.45, z), (0.07, 1.7, 0.07), dark, bevel=0.015)
m.box(body, (0, 2.36, -0.72), (1.62, 0.14, 1.95), paint, bevel=0.06, segs=2, uv="livery")
m.box(body, (0, 2.27, -0.72), (1.48, 0.06, 1.8), dark, bevel=0.0)
m.box(body, (0, 1.45, 0.085), (1.34, 1.6, 0.03), glass, bevel=0.0, rot=(-4, 0, 0))
m.box(body, (0, 1.5, -1.55), (1.34, 1.45, 0.03), glass, bevel=0.0)
for x in (-0.7, 0.7):
    m.box(body, (x, 1.55, -1.2), (0.03, 1.3, 0.62), glass, bevel=0.0)
m.box(body, (0, 0.92, -0.95), (0.62, 0.12, 0.52), seat, bevel=0.04, segs=2)
m.box(body, (0, 1.25, -1.2), (0.6, 0.6, 0.12), seat, bevel=0.04, segs=2, rot=(-10, 0, 0))
m.box(body, (0, 0.95, -0.12), (1.1, 0.6, 0.22), dark, bevel=0.04)
m.cyl(body, (0, 1.12, -0.18), 0.035, 0.5, dark, segs=8, rot=(-35, 0, 0))
# work lights and mirrors on the roof
for x in (-0.55, 0.55):
    m.box(body, (x, 2.3, 0.25), (0.16, 0.1, 0.08), dark, bevel=0.01)
    m.box(body, (x, 2.3, 0.295), (0.13, 0.07, 0.02), lamp, bevel=0.0)
    m.cyl(body, (x * 1.55, 1.85, 0.02), 0.015, 0.5, dark, axis="x", segs=6)
    m.box(body, (x * 1.95, 1.75, 0.02), (0.05, 0.26, 0.16), grille, bevel=0.015)
# steps below the left door
m.box(body, (-0.78, 0.05, -0.35), (0.22, 0.04, 0.3), dark, bevel=0.0)
m.box(body, (-0.78, -0.25, -0.35), (0.22, 0.04, 0.3), dark, bevel=0.0)
# rear: three-point hitch, PTO guard, drawbar, number plate
m.box(body, (0, 0.0, -1.75), (0.8, 0.35, 0.3), dark, bevel=0.04)
for x in (-0.32, 0.32):
    m.box(body, (x, -0.3, -2.0), (0.07, 0.07, 0.6), dark, bevel=0.0, rot=(15, 0, 0))
m.box(body, (0, 0.35, -2.0), (0.08, 0.08, 0.5), chrome, bevel=0.0, rot=(-10, 0, 0))
m.box(body, (0, -0.35, -2.02), (0.3, 0.08, 0.4), dark, bevel=0.02)
m.box(body, (0, 0.8, -1.59), (0.5, 0.11, 0.02), paint, bevel=0.0, uv="plate")

# the exhaust stands up on the right of the bonnet
exh = m.node("Exhaust", (0.3, 1.0, 1.5))
m.cyl(exh, (0.3, 1.2, 1.5), 0.085, 0.45, chrome, segs=12, bevel=0.01)
m.cyl(exh, (0.3, 1.65, 1.5), 0.05, 0.6, dark, segs=10)
m.cyl(exh, (0.3, 1.98, 1.5), 0.058, 0.06, dark, segs=10, rot=(20, 0, 0))

beacon = m.node("Beacon", (0, 2.5, -0.5))
m.cyl(beacon, (0, 2.47, -0.5), 0.09, 0.06, dark, segs=10)
m.cyl(beacon, (0, 2.56, -0.5), 0.07, 0.12, amber, segs=10, r2=0.05)

# steering wheel: turns about its column (its local +Y)
sw = m.node("SteeringWheel", (0, 1.34, -0.3), rot=(-35, 0, 0))
ring = [(0.19 + 0.025 * math.cos(t * math.pi / 3), 0.025 * math.sin(t * math.pi / 3)) for t in range(6)]
m.lathe(sw, (0, 1.34, -0.3), ring, grille, segs=16, rot=(-35, 0, 0), closed=True)
m.box(sw, (0, 1.34, -0.3), (0.38, 0.02, 0.04), grille, bevel=0.0, rot=(-35, 0, 0))
m.cyl(sw, (0, 1.34, -0.3), 0.05, 0.05, grille, segs=8, rot=(-35, 0, 0))

# doors: hinged at their front post, glass with a frame and a handle
for name, x in (("DoorL", -0.72), ("DoorR", 0.72)):
    d = m.node(name, (x, 1.4, 0.05))
    m.box(d, (x, 1.45, -0.36), (0.03, 1.55, 0.78), glass, bevel=0.0)
    m.box(d, (x, 0.7, -0.36), (0.05, 0.06, 0.8), dark, bevel=0.01)
    m.box(d, (x, 2.2, -0.36), (0.05, 0.05, 0.8), dark, bevel=0.0)
    m.box(d, (x, 1.45, -0.74), (0.05, 1.55, 0.05), dark, bevel=0.0)
    m.box(d, (x * 1.04, 1.3, -0.65), (0.04, 0.04, 0.14), chrome, bevel=0.0)

for name, pos, r, w, lugs in (("WheelFL", (-0.95, -0.42, 1.35), 0.48, 0.35, 14),
                              ("WheelFR", (0.95, -0.42, 1.35), 0.48, 0.35, 14),
                              ("WheelRL", (-0.95, -0.08, -0.95), 0.75, 0.5, 18),
                              ("WheelRR", (0.95, -0.08, -0.95), 0.75, 0.5, 18)):
    wn = m.node(name, pos)
    m.tyre(wn, pos, r, w, tyre, rim, lugs=lugs, segs=20 if r > 0.6 else 16)

m.spin("beacon", "Beacon", "y", 1.0)
m.build()
