"""The cut stubble left where the harvester has been, on a field piece (1.35 m
square): four drill rows of short stalk ends running along Z, each over a
band of chopped straw, and a little loose straw between them. The scene turns it so that the rows run the way the
harvester works the field; a field is laid with one under every stand of wheat,
so it is drawn hundreds of times and kept small: each row is one jagged ridge
of straw (teeth of stalk ends over a low base), which reads as a line of
stubble from the chase camera where single stalks would be thinner than a
pixel."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402

SIZE = 1.35          # the piece the model covers
ROWS = 4             # drill rows across X, SIZE / ROWS apart, so rows carry on into the next piece
TEETH = 4            # stalk clumps along a row
HALF_WIDTH = 0.07    # of a row's base
LOW = 0.035          # between two clumps
BAND = 0.11          # half the width of the straw under a row

m = glbkit.Model("Stubble", budget=170, required=["Stubble", "Stalks"], ao_distance=0.12, ao_strength=0.5,
                 view=(1.0, 0.8, 1.4))
m.mat("Straw", "#DCC07A", rough=0.85)
m.mat("Dry", "#C2A664", rough=0.9)
s = m.node("Stalks")
rnd = random.Random(11)


def outward(verts, face, hint):
    """`face` wound counter-clockwise seen from the side `hint` points to."""
    a, b, c = (verts[i] for i in face[:3])
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    # In the game's left-handed frame a face counter-clockwise from outside
    # has its right-handed cross product pointing in.
    return list(reversed(face)) if sum(n[k] * hint[k] for k in range(3)) > 0 else face


def row(x0):
    """One row: a ridge along Z whose top rises to a stalk clump TEETH times."""
    n = 2 * TEETH
    verts, faces = [], []
    for k in range(n + 1):
        tip = k % 2 == 1
        # the ends stay on the piece's edge, so a row runs on into the next piece
        z = -SIZE / 2 + SIZE * (k + (rnd.uniform(-0.3, 0.3) if 0 < k < n else 0)) / n
        h = rnd.uniform(0.09, 0.16) if tip else LOW
        dx = rnd.uniform(-0.015, 0.015) if tip else 0.0
        verts += [(x0 - HALF_WIDTH, 0.0, z), (x0 + HALF_WIDTH, 0.0, z), (x0 + dx, h, z)]
    for k in range(n):
        l0, r0, t0, l1, r1, t1 = 3 * k, 3 * k + 1, 3 * k + 2, 3 * k + 3, 3 * k + 4, 3 * k + 5
        faces.append(outward(verts, [l0, l1, t1, t0], (-1, 0.5, 0)))
        faces.append(outward(verts, [r0, t0, t1, r1], (1, 0.5, 0)))
    last = 3 * n
    faces.append(outward(verts, [0, 2, 1], (0, 0, -1)))
    faces.append(outward(verts, [last, last + 1, last + 2], (0, 0, 1)))
    m.mesh(s, verts, faces, "Straw")
    band = [(x0 - BAND, 0.008, -SIZE / 2), (x0 + BAND, 0.008, -SIZE / 2), (x0 + BAND, 0.008, SIZE / 2),
            (x0 - BAND, 0.008, SIZE / 2)]
    m.mesh(s, band, [outward(band, [0, 1, 2, 3], (0, 1, 0))], "Dry")


for r in range(ROWS):
    row(-SIZE / 2 + SIZE * (r + 0.5) / ROWS)
# loose straw lying between the rows, one flat strip each
for k in range(3):
    x = -SIZE / 2 + SIZE * (k + 1) / ROWS + rnd.uniform(-0.05, 0.05)
    z = rnd.uniform(-0.45, 0.45)
    a = math.radians(rnd.uniform(-40, 40))
    along, across = (math.sin(a) * 0.15, math.cos(a) * 0.15), (math.cos(a) * 0.025, -math.sin(a) * 0.025)
    verts = [(x + sa * along[0] + sb * across[0], 0.012, z + sa * along[1] + sb * across[1])
             for sa, sb in ((-1, -1), (-1, 1), (1, 1), (1, -1))]
    m.mesh(s, verts, [outward(verts, [0, 1, 2, 3], (0, 1, 0))], "Dry")
m.build()
