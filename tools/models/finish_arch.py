"""The finish arch over the track: two padded towers 8 m apart joined by a
truss with the FINISH banner on both faces and a chequered strip below it,
and a chequered line painted on the ground between the towers. The track
runs along Z through it; the origin is on the ground at the line's middle."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

SPAN, HEIGHT = 8.0, 4.6
m = glbkit.Model("FinishArch", budget=1600, required=["FinishArch", "Body"], ao_distance=1.0,
                 view=(0.5, 0.35, 1.4))
banner = gk.sign(gk.tmp_picture("finish.png"), "FINISH", 256, 48, ink="#FFFFFF", paper="#C8201A",
                 border="#FFFFFF")
check = gk.checker(gk.tmp_picture("check.png"), 16, 2, px=8)
m.mat("Banner", "#FFFFFF", rough=0.6, tex=banner)
m.mat("Check", "#FFFFFF", rough=0.7, tex=check)
m.mat("Tower", "#1E4FB0", rough=0.6)
m.mat("Truss", "#C9CCD1", rough=0.35, metal=0.8)
m.mat("Base", "#3A3C40", rough=0.8)
b = m.node("Body")
half = SPAN / 2
for s in (-1, 1):
    x = s * half
    m.box(b, (x, 0.1, 0), (0.9, 0.2, 0.9), "Base", bevel=0.03)
    m.box(b, (x, HEIGHT / 2, 0), (0.6, HEIGHT, 0.6), "Tower", bevel=0.12, segs=2)
    m.box(b, (x, HEIGHT + 0.12, 0), (0.7, 0.24, 0.7), "Truss", bevel=0.03)
# the truss: top and bottom chords, verticals
for y in (HEIGHT - 0.1, HEIGHT + 0.5):
    for z in (-0.25, 0.25):
        gk.bar(m, b, (-half, y, z), (half, y, z), (0.08, 0.08), "Truss")
for i in range(9):
    x = -half + SPAN * i / 8
    for z in (-0.25, 0.25):
        gk.bar(m, b, (x, HEIGHT - 0.1, z), (x, HEIGHT + 0.5, z), (0.05, 0.05), "Truss")
m.box(b, (0, HEIGHT - 0.55, 0), (SPAN - 0.8, 0.9, 0.06), "Banner", bevel=0.0)
gk.map_last(m, b, gk.facing_uv("z", (-(SPAN - 0.8) / 2, HEIGHT - 1.0), ((SPAN - 0.8) / 2, HEIGHT - 0.1)))
m.box(b, (0, HEIGHT - 1.13, 0), (SPAN - 0.8, 0.26, 0.05), "Check", bevel=0.0)
gk.map_last(m, b, gk.facing_uv("z", (-(SPAN - 0.8) / 2, HEIGHT - 1.26), ((SPAN - 0.8) / 2, HEIGHT - 1.0)))
# the line on the ground
m.box(b, (0, 0.01, 0), (SPAN - 1.0, 0.02, 0.5), "Check", bevel=0.0)
gk.map_last(m, b, lambda p, n: (min(1.0, max(0.0, (p.x + (SPAN - 1) / 2) / (SPAN - 1))),
                                min(1.0, max(0.0, (p.z + 0.25) / 0.5))))
m.build()
gk.finish(m)
gk.record(m, span=SPAN, clear_height=HEIGHT - 1.26)
