"""The showroom hall the vehicles are shown in: a polished floor with the
turntable in the middle (the origin, on the floor), a glass back wall with
steel mullions 9 m behind it, side walls with banner boards, a roof on steel
trusses with hanging spotlights. The front (toward -Z, where the showroom
camera stands) is open. The Turntable node turns about its local +Y."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

m = glbkit.Model("Hall", budget=5000, required=["Hall", "Body", "Turntable"], ao_distance=2.5, ao_strength=0.6,
                 preview_camera=((7.0, 4.0, -11.5), (0, 2.2, 4.0)),
                 preview_lights=(((0, 5.5, 0), 3000), ((-8, 5, 4), 2000), ((8, 5, 4), 2000), ((0, 5, -7), 1500)))
m.mat("Floor", "#C9CED6", rough=0.2, metal=0.1)
m.mat("Tiles", "#A9B0BA", rough=0.25, metal=0.1)
m.mat("Walls", "#EEF0F2", rough=0.7)
m.mat("Steel", "#3A4048", rough=0.4, metal=0.8)
m.mat("Glass", "#9EC8E8", rough=0.05, alpha=0.4)
m.mat("Table", "#2A2E36", rough=0.3, metal=0.5)
m.mat("Ring", "#F2C230", rough=0.3, emit=1.5)
m.mat("Spot", "#FFF6DC", rough=0.1, emit=3.0)
m.mat("BannerRed", "#D23C28", rough=0.6)
m.mat("BannerGreen", "#3F9A3A", rough=0.6)
m.mat("BannerBlue", "#2E6FD0", rough=0.6)
m.mat("BannerYellow", "#F2C230", rough=0.6)
m.mat("Pot", "#6A5A4A", rough=0.8)
m.mat("Plant", "#3E8E3A", rough=0.8)
b = m.node("Body")
W, Z0, Z1, H = 26.0, -12.0, 9.0, 7.5
m.plane(b, (0, 0, (Z0 + Z1) / 2), W, Z1 - Z0, "Floor", nx=13, nz=10)
for i in range(-6, 7):  # tile joints
    m.box(b, (i * 2.0, 0.002, (Z0 + Z1) / 2), (0.04, 0.01, Z1 - Z0), "Tiles", bevel=0.0)
for k in range(11):
    m.box(b, (0, 0.002, Z0 + 1 + k * 2.0), (W, 0.01, 0.04), "Tiles", bevel=0.0)
# back wall: a low base, glass in steel mullions, a band at the top
m.box(b, (0, 0.5, Z1 + 0.1), (W, 1.0, 0.2), "Walls", bevel=0.02)
m.box(b, (0, H - 0.6, Z1 + 0.1), (W, 1.2, 0.2), "Walls", bevel=0.02)
m.box(b, (0, (H - 0.2) / 2 + 0.4, Z1 + 0.15), (W, H - 2.2, 0.04), "Glass", bevel=0.0)
for i in range(9):
    m.box(b, (-W / 2 + i * W / 8, H / 2, Z1 + 0.1), (0.18, H, 0.3), "Steel", bevel=0.02)
m.box(b, (0, 3.6, Z1 + 0.1), (W, 0.12, 0.25), "Steel", bevel=0.0)
# side walls with banner boards
for s in (-1, 1):
    m.box(b, (s * W / 2, H / 2, (Z0 + Z1) / 2), (0.3, H, Z1 - Z0), "Walls", bevel=0.03)
    for k, col in enumerate(("BannerRed", "BannerGreen", "BannerBlue", "BannerYellow")):
        z = Z0 + 3 + k * 4.5
        m.box(b, (s * (W / 2 - 0.2), 3.2, z), (0.08, 3.0, 2.6), col, bevel=0.02)
        m.box(b, (s * (W / 2 - 0.25), 3.2, z), (0.06, 0.3, 2.6), "Walls", bevel=0.0)
# roof and trusses, spotlights over the turntable
m.box(b, (0, H + 0.15, (Z0 + Z1) / 2), (W + 0.4, 0.3, Z1 - Z0 + 0.4), "Walls", bevel=0.04)
for k in range(6):
    z = Z0 + 1.5 + k * 3.6
    m.box(b, (0, H - 0.1, z), (W, 0.16, 0.16), "Steel", bevel=0.0)
    m.box(b, (0, H - 0.9, z), (W, 0.12, 0.12), "Steel", bevel=0.0)
    for i in range(9):
        x = -W / 2 + 1.5 + i * (W - 3) / 8
        m.box(b, (x, H - 0.5, z), (0.06, 0.85, 0.06), "Steel", bevel=0.0, rot=(0, 0, 35 if i % 2 else -35))
for k in range(8):
    a = k * math.pi / 4
    x, z = math.cos(a) * 4.5, math.sin(a) * 4.5
    m.cyl(b, (x, H - 1.3, z), 0.02, 0.8, "Steel", segs=4)
    m.cyl(b, (x, H - 1.8, z), 0.22, 0.3, "Steel", segs=10, r2=0.12)
    m.cyl(b, (x, H - 1.96, z), 0.19, 0.02, "Spot", segs=10)
# potted plants in the back corners
for x in (-W / 2 + 1.5, W / 2 - 1.5):
    m.cyl(b, (x, 0.4, Z1 - 1.2), 0.45, 0.8, "Pot", segs=10, r2=0.55)
    m.sphere(b, (x, 1.5, Z1 - 1.2), 0.8, "Plant", segs=8, rings=5, scale=(1, 1.3, 1),
             radial=lambda a: 1.0 + 0.12 * math.sin(a * 5))
# the turntable: a low dark drum with a glowing ring round its edge
t = m.node("Turntable", (0, 0, 0))
m.cyl(t, (0, 0.12, 0), 3.3, 0.24, "Table", segs=40, bevel=0.02)
m.cyl(t, (0, 0.245, 0), 3.0, 0.01, "Tiles", segs=40)
m.cyl(b, (0, 0.05, 0), 3.45, 0.1, "Ring", segs=40)
m.build()
