"""The combine harvester: hull, grain tank, glass cab, feeder, the header with
its reel in front, the unloading auger, big front and small rear wheels.
The origin is the vehicle's root in the farm prefab (the ground is 1.0 m
below it); the wheels and the header sit where the prefab puts theirs."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

NODES = ["Harvester", "Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR", "SteeringWheel", "DoorL", "Header",
         "Reel", "Auger", "Beacon"]
m = glbkit.Model("Harvester", budget=9000, light_budget=4500, required=NODES, ground=-1.0, livery="harvester", ao_distance=1.2,
                 view=(1.1, 0.8, 1.2))

paint = m.mat("Livery", "#FFFFFF", rough=0.35, tex="content/textures/paint_harvester_00.png")
tyre = m.mat("Tyre", "#1B1B1C", rough=0.92)
rim = m.mat("Rim", "#E8B820", rough=0.45, metal=0.2)
dark = m.mat("Chassis", "#2F3033", rough=0.55, metal=0.4)
steel = m.mat("Steel", "#A9ADB4", rough=0.35, metal=0.9)
glass = m.mat("Glass", "#A8D2EE", rough=0.05, alpha=0.35)
lamp = m.mat("Lamp", "#FFF6D0", rough=0.1, emit=2.0)
tail = m.mat("Tail", "#E01A12", rough=0.2, emit=1.2)
amber = m.mat("Amber", "#FF9A1A", rough=0.2, emit=1.5)
yellow = m.mat("HeaderPaint", "#F2C230", rough=0.4)
red = m.mat("ReelPaint", "#C8321E", rough=0.45)
grille = m.mat("Grille", "#18191B", rough=0.6, metal=0.3)

body = m.node("Body")
# hull: narrow between the front wheels, wide above them
m.box(body, (0, 0.3, -0.5), (1.8, 1.2, 4.6), paint, bevel=0.06, segs=2, uv="livery")
m.box(body, (0, 1.35, -0.75), (2.4, 0.9, 3.9), paint, bevel=0.08, segs=2, uv="livery")
# grain tank, flared toward its top, with a lid rim
m.box(body, (0, 2.25, -1.3), (2.0, 0.9, 2.4), paint, bevel=0.06, segs=2, taper=(1.12, 1.08), uv="livery")
grain = m.mat("Grain", "#D9B44A", rough=0.9)
for x in (-1.1, 1.1):  # open top: a rim round the grain heap inside
    m.box(body, (x, 2.74, -1.3), (0.08, 0.08, 2.6), dark, bevel=0.01)
for z in (-2.58, -0.02):
    m.box(body, (0, 2.74, z), (2.28, 0.08, 0.08), dark, bevel=0.01)
m.lathe(body, (0, 2.55, -1.3), [(0, 0), (1.0, 0), (0.95, 0.1), (0.5, 0.28), (0, 0.32)], grain, segs=10,
        scale=(1.05, 1.0, 1.2))
# engine bay at the back: grille and exhaust
m.box(body, (0, 1.45, -2.72), (2.0, 0.7, 0.06), grille, bevel=0.01)
for i in range(4):
    m.box(body, (0, 1.2 + i * 0.16, -2.76), (1.9, 0.04, 0.04), steel, bevel=0.0)
m.cyl(body, (-0.8, 2.5, -2.2), 0.07, 0.9, dark, segs=10)
m.cyl(body, (-0.8, 2.95, -2.2), 0.08, 0.06, dark, segs=10)
# straw chopper hood at the rear, under the engine
m.box(body, (0, 0.2, -2.95), (1.6, 0.55, 0.6), dark, bevel=0.05, shear=(0, 0.15))
m.box(body, (0, 0.55, -2.78), (0.5, 0.11, 0.02), paint, bevel=0.0, uv="plate")
for x in (-0.95, 0.95):
    m.box(body, (x, 0.75, -2.8), (0.16, 0.12, 0.05), tail, bevel=0.01)
    m.box(body, (x, 0.58, -2.8), (0.16, 0.1, 0.05), amber, bevel=0.01)
# front fenders over the big wheels
for x in (-1.25, 1.25):
    arch = []
    for i in range(8):
        a = math.radians(20 + 140 * i / 7)
        arch.append((1.3 + math.cos(a) * 0.92, -0.2 + math.sin(a) * 0.92))
    for i in range(7, -1, -1):
        a = math.radians(20 + 140 * i / 7)
        arch.append((1.3 + math.cos(a) * 0.86, -0.2 + math.sin(a) * 0.86))
    m.prism(body, arch, 0.7, dark, axis="x", center=(x, 0, 0), bevel=0.0)
# rear axle
m.box(body, (0, -0.45, -1.9), (2.0, 0.18, 0.22), dark, bevel=0.03)
# cab platform, cab frame, glass and roof
m.box(body, (0, 1.86, 1.25), (2.0, 0.1, 1.6), dark, bevel=0.03)
for x in (-0.8, 0.8):
    for z in (1.95, 0.55):
        m.box(body, (x, 2.45, z), (0.07, 1.1, 0.07), dark, bevel=0.015)
m.box(body, (0, 2.45, 1.97), (1.56, 1.08, 0.03), glass, bevel=0.0, rot=(8, 0, 0))
m.box(body, (0.8, 2.45, 1.25), (0.03, 1.08, 1.36), glass, bevel=0.0)
m.box(body, (0, 2.45, 0.55), (1.56, 1.08, 0.03), glass, bevel=0.0)
m.box(body, (0, 3.07, 1.22), (1.85, 0.16, 1.75), paint, bevel=0.06, segs=2, uv="livery")
m.box(body, (0, 2.2, 1.3), (0.55, 0.12, 0.5), grille, bevel=0.04, segs=2)
m.box(body, (0, 2.48, 1.05), (0.55, 0.5, 0.1), grille, bevel=0.03)
m.cyl(body, (0, 2.2, 1.75), 0.03, 0.5, dark, segs=8, rot=(-30, 0, 0))
for x in (-0.7, -0.25, 0.25, 0.7):
    m.box(body, (x, 3.0, 2.12), (0.2, 0.1, 0.06), dark, bevel=0.01)
    m.box(body, (x, 3.0, 2.155), (0.16, 0.07, 0.02), lamp, bevel=0.0)
for x in (-1.15, 1.15):
    m.cyl(body, (x, 2.6, 1.95), 0.015, 0.5, dark, axis="x", segs=6)
    m.box(body, (x * 1.2, 2.5, 1.95), (0.05, 0.3, 0.18), grille, bevel=0.015)
# ladder up the left side to the cab
for i in range(5):
    m.box(body, (-1.1, -0.5 + i * 0.45, 0.65), (0.35, 0.04, 0.12), dark, bevel=0.0)
for z in (0.5, 0.8):
    m.box(body, (-1.1, 0.6, z), (0.04, 2.3, 0.04), dark, bevel=0.0)
m.box(body, (-1.2, 2.4, 0.65), (0.04, 0.04, 1.2), steel, bevel=0.0)
# feeder house down to the header
m.box(body, (0, 0.15, 2.55), (1.3, 0.75, 1.6), yellow, bevel=0.05, rot=(-25, 0, 0))
m.box(body, (0, 0.35, 2.0), (0.5, 0.11, 0.02), paint, bevel=0.0, uv="plate")

beacon = m.node("Beacon", (-0.6, 3.2, 0.9))
m.cyl(beacon, (-0.6, 3.18, 0.9), 0.09, 0.06, dark, segs=10)
m.cyl(beacon, (-0.6, 3.27, 0.9), 0.07, 0.12, amber, segs=10, r2=0.05)

sw = m.node("SteeringWheel", (0, 2.5, 1.65), rot=(-30, 0, 0))
ring = [(0.17 + 0.022 * math.cos(t * math.pi / 3), 0.022 * math.sin(t * math.pi / 3)) for t in range(6)]
m.lathe(sw, (0, 2.5, 1.65), ring, grille, segs=14, rot=(-30, 0, 0), closed=True)
m.box(sw, (0, 2.5, 1.65), (0.34, 0.02, 0.04), grille, bevel=0.0, rot=(-30, 0, 0))

door = m.node("DoorL", (-0.8, 2.45, 1.9))
m.box(door, (-0.8, 2.45, 1.25), (0.03, 1.05, 1.3), glass, bevel=0.0)
m.box(door, (-0.83, 2.3, 0.7), (0.04, 0.04, 0.14), steel, bevel=0.0)

# unloading auger: folds back along the right of the tank, swings about its
# local +Y at the tank's corner
aug = m.node("Auger", (1.15, 2.3, -2.3))
m.cyl(aug, (1.15, 2.3, -2.3), 0.2, 0.6, paint, segs=12, uv="livery")
m.cyl(aug, (1.3, 2.55, -0.8), 0.14, 3.2, paint, axis="z", segs=12, rot=(-8, 0, 0), uv="livery")
m.cyl(aug, (1.3, 2.55, -2.4), 0.16, 0.1, dark, axis="z", segs=12)
m.cyl(aug, (1.3, 2.62, 0.8), 0.16, 0.4, dark, segs=12)
m.box(aug, (1.3, 2.3, -1.6), (0.08, 0.5, 0.08), dark, bevel=0.0)

# the header (cutting table), hung where the prefab's header is
hx, hy, hz = 0, -0.95, 4.2
head = m.node("Header", (hx, hy, hz))
m.box(head, (0, hy + 0.1, hz), (5.8, 0.1, 1.6), yellow, bevel=0.02)
m.box(head, (0, hy + 0.55, hz - 0.75), (5.8, 1.0, 0.12), yellow, bevel=0.03)
m.box(head, (0, hy + 1.05, hz - 0.6), (5.8, 0.1, 0.4), yellow, bevel=0.02)
m.cyl(head, (0, hy + 0.4, hz - 0.3), 0.22, 5.6, steel, axis="x", segs=12)
for k in range(9):  # auger flights
    m.box(head, (-2.6 + k * 0.65, hy + 0.4, hz - 0.3), (0.04, 0.5, 0.5), steel, bevel=0.0, rot=(45, 0, 20))
for x in (-2.95, 2.95):  # side walls with pointed crop dividers
    m.prism(head, [(-0.8, 0.0), (0.9, 0.05), (1.1, 0.2), (0.0, 0.9), (-0.8, 1.1)], 0.1, yellow, axis="x",
            center=(x, hy + 0.05, hz), bevel=0.01)
for k in range(24):  # knife guards
    m.box(head, (-2.8 + k * 0.243, hy + 0.12, hz + 0.85), (0.05, 0.04, 0.3), steel, bevel=0.0,
          taper=(0.5, 0.5))
for x in (-2.6, 2.6):  # reel arms
    m.box(head, (x, hy + 1.0, hz + 0.1), (0.1, 0.1, 1.3), dark, bevel=0.0, rot=(-20, 0, 0))

ry, rz = hy + 1.1, hz + 0.5
reel = m.node("Reel", (0, ry, rz), parent="Header")
m.cyl(reel, (0, ry, rz), 0.06, 5.5, dark, axis="x", segs=8)
for x in (-2.6, -0.9, 0.9, 2.6):
    for k in range(6):
        a = k * math.pi / 3
        m.box(reel, (x, ry + math.cos(a) * 0.27, rz + math.sin(a) * 0.27), (0.04, 0.55, 0.04), red, bevel=0.0,
              rot=(-math.degrees(a), 0, 0))
for k in range(6):
    a = k * math.pi / 3
    y, z = ry + math.cos(a) * 0.55, rz + math.sin(a) * 0.55
    m.cyl(reel, (0, y, z), 0.035, 5.4, red, axis="x", segs=6)
    for t in range(10):
        m.box(reel, (-2.5 + t * 0.55, y - math.cos(a) * 0.12, z - math.sin(a) * 0.12), (0.015, 0.24, 0.015),
              steel, bevel=0.0, rot=(-math.degrees(a), 0, 0))

for name, pos, r, w, lugs in (("WheelFL", (-1.25, -0.2, 1.3), 0.8, 0.6, 20),
                              ("WheelFR", (1.25, -0.2, 1.3), 0.8, 0.6, 20),
                              ("WheelRL", (-1.15, -0.45, -1.9), 0.55, 0.4, 14),
                              ("WheelRR", (1.15, -0.45, -1.9), 0.55, 0.4, 14)):
    wn = m.node(name, pos)
    m.tyre(wn, pos, r, w, tyre, rim, lugs=lugs, segs=20 if r > 0.6 else 16)

m.spin("reel", "Reel", "x", 1.5)
m.spin("beacon", "Beacon", "y", 1.0)
m.build()
