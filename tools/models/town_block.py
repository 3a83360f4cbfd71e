"""A town block of flats: four storeys of render over a brick ground floor,
14 m wide and 10 m deep, rows of windows with sills on every side, small
balconies on the front (+Z), the entrance with a canopy, a flat roof with a
parapet, a lift housing and aerials. The origin on the ground at the middle."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

W, D, FLOOR, N = 14.0, 10.0, 3.0, 4
H = FLOOR * N
m = glbkit.Model("TownBlock", budget=2000, required=["TownBlock", "Body"], ao_distance=2.0, view=(1.0, 0.55, 1.3))
m.mat("Render", "#E8D9B8", rough=0.9)
m.mat("Brick", "#8E4E3A", rough=0.9)
m.mat("Trim", "#F4F2EC", rough=0.6)
m.mat("Glass", "#5C86AA", rough=0.06, metal=0.4)
m.mat("Rail", "#3A3E44", rough=0.5, metal=0.6)
m.mat("Roof", "#5A5E64", rough=0.85)
m.mat("Door", "#6A4A2E", rough=0.6)
b = m.node("Body")
m.box(b, (0, FLOOR / 2, 0), (W + 0.1, FLOOR, D + 0.1), "Brick", bevel=0.03)
m.box(b, (0, FLOOR + (H - FLOOR) / 2, 0), (W, H - FLOOR, D), "Render", bevel=0.03)
m.box(b, (0, FLOOR, 0), (W + 0.3, 0.2, D + 0.3), "Trim", bevel=0.0)
m.box(b, (0, H + 0.35, 0), (W + 0.2, 0.7, D + 0.2), "Trim", bevel=0.02)
m.box(b, (0, H + 0.02, 0), (W - 0.5, 0.1, D - 0.5), "Roof", bevel=0.0)
m.box(b, (-3.5, H + 1.1, -1.0), (2.6, 2.2, 2.6), "Render", bevel=0.03)
for x in (2.0, 4.5):
    m.cyl(b, (x, H + 1.5, -2.5), 0.03, 3.0, "Rail", segs=5)
    m.box(b, (x, H + 2.6, -2.5), (1.0, 0.04, 0.04), "Rail", bevel=0.0)
cols = [-5.2, -2.6, 2.6, 5.2]
for f in range(N):
    y = f * FLOOR + 1.6
    for x in cols:
        if f == 0 and abs(x) < 3:
            continue
        gk.window(m, b, (x, y, D / 2), 1.3, 1.5, "+z", "Glass", sill="Trim")
        gk.window(m, b, (x, y, -D / 2), 1.3, 1.5, "-z", "Glass", sill="Trim")
    gk.window(m, b, (0, y, -D / 2), 1.0, 1.5, "-z", "Glass", sill="Trim")
    for z in (-2.5, 2.5):
        gk.window(m, b, (W / 2, y, z), 1.3, 1.5, "+x", "Glass", sill="Trim")
        gk.window(m, b, (-W / 2, y, z), 1.3, 1.5, "-x", "Glass", sill="Trim")
    if f > 0:  # the stair window over the entrance and the balconies either side
        gk.window(m, b, (0, y, D / 2), 1.0, 1.5, "+z", "Glass", sill="Trim")
        for x in (-2.6, 2.6):
            m.box(b, (x, f * FLOOR + 0.1, D / 2 + 0.6), (2.0, 0.16, 1.2), "Trim", bevel=0.0)
            m.box(b, (x, f * FLOOR + 0.65, D / 2 + 1.18), (2.0, 0.9, 0.05), "Rail", bevel=0.0)
# entrance: doors, canopy, a step
m.box(b, (0, 1.15, D / 2 + 0.06), (1.8, 2.3, 0.06), "Door", bevel=0.0)
m.box(b, (0, 1.15, D / 2 + 0.1), (0.06, 2.3, 0.04), "Trim", bevel=0.0)
m.box(b, (0, 2.6, D / 2 + 0.7), (2.8, 0.14, 1.4), "Trim", bevel=0.02)
m.box(b, (0, 0.08, D / 2 + 0.6), (2.6, 0.16, 1.2), "Roof", bevel=0.02)
m.build()
gk.finish(m)
