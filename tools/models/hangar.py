"""An aircraft hangar: a barrel roof on low side walls, 30 m wide and 26 m
deep, with its 26 m doorway open toward +Z (two door leaves pushed aside,
DoorL and DoorR, slide along X), skylights in the roof, a side office with a
door and windows. The origin is on the ground in the middle of the floor."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

W, D, WALL, RISE = 30.0, 26.0, 6.0, 5.0
m = glbkit.Model("Hangar", budget=2000, required=["Hangar", "Body", "DoorL", "DoorR"], ao_distance=4.0,
                 view=(0.8, 0.45, 1.4))
m.mat("Cladding", "#A9B1B6", rough=0.5, metal=0.6)
m.mat("Roof", "#7D878E", rough=0.45, metal=0.7)
m.mat("Frame", "#3E4A56", rough=0.5, metal=0.6)
m.mat("Floor", "#8C8A84", rough=0.9)
m.mat("Glass", "#6F9CC0", rough=0.1, metal=0.3)
m.mat("Door", "#C8CED2", rough=0.45, metal=0.6)
m.mat("Stripe", "#E8B020", rough=0.6)
m.mat("Inside", "#4C5257", rough=0.9)
b = m.node("Body")
m.box(b, (0, 0.05, 0), (W + 1, 0.1, D + 6), "Floor", bevel=0.0)
# the roof as an arc of panels, outside and in
N = 10
half = W / 2
rr = (half ** 2 + RISE ** 2) / (2 * RISE)  # radius of the arc through the wall tops and the crown
cy = WALL + RISE - rr
ang = math.asin(half / rr)
pts = [(rr * math.sin(-ang + 2 * ang * i / N), cy + rr * math.cos(-ang + 2 * ang * i / N)) for i in range(N + 1)]
outline = [(x, y) for x, y in pts] + [(x * 0.985, y - 0.25) for x, y in reversed(pts)]
m.prism(b, outline, D, "Roof", axis="z", bevel=0.0)
# side walls and the back wall (the back wall under the arch is a flat panel)
for s in (-1, 1):
    m.box(b, (s * (half - 0.15), WALL / 2, 0), (0.3, WALL, D), "Cladding", bevel=0.02)
back = [(-half + 0.3, 0.0), (half - 0.3, 0.0)] + [(x * 0.97, y - 0.3) for x, y in pts[::-1]]
m.prism(b, back, 0.3, "Cladding", axis="z", center=(0, 0, -D / 2 + 0.15), bevel=0.0)
# inside faces darker: a lining just inside the back wall
m.prism(b, back, 0.02, "Inside", axis="z", center=(0, 0, -D / 2 + 0.32), bevel=0.0)
# front: the arch face above the doorway, posts, the yellow-striped header
m.prism(b, [(x, y) for x, y in pts] + [(-half, WALL + 0.9), (half, WALL + 0.9)][::-1], 0.4, "Cladding",
        axis="z", center=(0, 0, D / 2 - 0.2), bevel=0.0)
m.box(b, (0, WALL + 0.45, D / 2 - 0.2), (W, 0.9, 0.45), "Frame", bevel=0.02)
m.box(b, (0, WALL + 0.2, D / 2 + 0.04), (W - 2, 0.25, 0.05), "Stripe", bevel=0.0)
for s in (-1, 1):
    m.box(b, (s * (half - 0.5), WALL / 2, D / 2 - 0.2), (1.0, WALL, 0.5), "Frame", bevel=0.02)
    m.box(b, (s * (half - 0.5), 0.3, D / 2 + 0.2), (0.2, 0.08, 1.0), "Stripe", bevel=0.0)
# roof ribs and skylights
for k in range(5):
    z = -D / 2 + 1 + (D - 2) * k / 4
    for i in range(N):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        gk.bar(m, b, (x0, y0 + 0.05, z), (x1, y1 + 0.05, z), (0.18, 0.3), "Frame")
for i in (3, 6):
    (x0, y0), (x1, y1) = pts[i], pts[i + 1]
    mid = ((x0 + x1) / 2, (y0 + y1) / 2 + 0.06)
    tilt = math.degrees(math.atan2(y1 - y0, x1 - x0))
    m.box(b, (mid[0], mid[1], 0), (math.hypot(x1 - x0, y1 - y0) * 0.8, 0.08, D * 0.7), "Glass", bevel=0.0,
          rot=(0, 0, tilt))
# the office on the right side, with windows and a door toward +Z
m.box(b, (half + 2.0, 1.6, 6.0), (4.0, 3.2, 8.0), "Cladding", bevel=0.03)
m.box(b, (half + 2.0, 3.3, 6.0), (4.3, 0.2, 8.3), "Frame", bevel=0.02)
m.box(b, (half + 2.0, 1.05, 10.02), (1.0, 2.1, 0.06), "Door", bevel=0.0)
for z in (3.5, 6.0, 8.5):
    gk.window(m, b, (half + 4.0, 1.9, z), 1.4, 1.0, "+x", "Glass", frame="Frame")
# door leaves pushed aside behind the posts; they slide along X to close
for s, name in ((-1, "DoorL"), (1, "DoorR")):
    x = s * (half - 3.2)
    d = m.node(name, (x, 0, D / 2 + 0.6))
    m.box(d, (x, WALL / 2 + 0.1, D / 2 + 0.6), (5.6, WALL - 0.2, 0.25), "Door", bevel=0.03)
    for k in range(4):
        m.box(d, (x, 1.0 + k * 1.4, D / 2 + 0.75), (5.4, 0.1, 0.06), "Frame", bevel=0.0)
m.build()
gk.finish(m)
gk.record(m, doorway_width=W - 2.0, doorway_height=WALL, depth=D, door_travel=W / 2 - 3.2)
