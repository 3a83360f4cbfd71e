"""Tree builder shared by the tree_*.py scripts: a tapered trunk with a few
branches, and a crown of lumpy faceted blobs or stacked cones, with a gentle
sway of the crown as a node animation."""
import math
import random

import glbkit


def tree(name, kind, budget, seed=1):
    rnd = random.Random(seed)
    # the pine's crown is a few cones already: no light version
    m = glbkit.Model(name, budget=budget, light_budget=None if kind == "pine" else budget // 2,
                     required=[name, "Trunk", "Crown"], ao_distance=1.2, ao_strength=0.3,
                     view=(1.0, 0.45, 1.4))
    bark = {"birch": "#E8E4DA", "pine": "#5A3C22"}.get(kind, "#6B4A2B")
    m.mat("Bark", bark, rough=0.95)
    m.mat("Leaves", {"oak": "#4C9E3E", "pine": "#3A7E3A", "birch": "#84BA50", "apple": "#58AA48"}[kind], rough=0.85)
    m.mat("Leaves2", {"oak": "#5DB04A", "pine": "#438A40", "birch": "#A2CC5E", "apple": "#68BA55"}[kind], rough=0.85)
    m.mat("Marks", "#2A2420", rough=0.9)
    m.mat("Apples", "#D8281E", rough=0.4)
    trunk = m.node("Trunk")
    h = {"oak": 2.6, "pine": 1.6, "birch": 3.2, "apple": 1.6}[kind]
    r = {"oak": 0.28, "pine": 0.22, "birch": 0.16, "apple": 0.2}[kind]
    m.lathe(trunk, (0, 0, 0), [(0, -0.1), (r * 1.35, -0.1), (r * 1.1, 0.3), (r * 0.8, h * 0.7), (r * 0.6, h + 0.3),
                               (0, h + 0.4)], "Bark", segs=8)
    if kind == "birch":
        for k in range(7):
            m.box(trunk, (0, 0.4 + k * 0.42, 0), (r * 1.9, 0.05, r * 1.9), "Marks", bevel=0.0, rot=(0, k * 40, 0),
                  taper=(0.9, 0.9))
    if kind in ("oak", "apple"):
        for k in range(3):
            a = k * 2.1 + 0.4
            m.cyl(trunk, (math.cos(a) * 0.45, h * 0.85, math.sin(a) * 0.45), r * 0.35, 1.1, "Bark", segs=5,
                  r2=r * 0.15, rot=(math.degrees(math.sin(a)) * 0.8, 0, -math.degrees(math.cos(a)) * 0.8))
    crown = m.node("Crown", (0, h, 0), parent=trunk)
    if kind == "pine":
        for k, (rr, y0, hh) in enumerate(((1.5, 1.3, 1.8), (1.2, 2.3, 1.6), (0.9, 3.2, 1.4), (0.55, 4.0, 1.1))):
            mat = "Leaves" if k % 2 == 0 else "Leaves2"
            m.lathe(crown, (0, y0, 0), [(0, 0), (rr, 0.15), (rr * 0.96, 0.3), (0, hh)], mat, segs=9,
                    radial=lambda a, k=k: 1.0 + 0.1 * math.cos(a * 3 + k))
    else:
        blobs = {"oak": [(0, 3.6, 0, 1.65), (0.9, 3.2, 0.4, 1.1), (-0.8, 3.3, -0.5, 1.15), (0.3, 4.5, -0.2, 1.1),
                         (-0.4, 3.0, 0.9, 0.95)],
                 "birch": [(0, 4.3, 0, 1.0), (0.3, 3.6, 0.3, 0.85), (-0.3, 5.0, -0.1, 0.7), (-0.4, 3.8, -0.4, 0.75)],
                 "apple": [(0, 2.5, 0, 1.3), (0.7, 2.3, 0.3, 0.9), (-0.6, 2.4, -0.4, 0.95), (0.2, 3.2, -0.1, 0.85)]}[kind]
        for k, (x, y, z, rr) in enumerate(blobs):
            mat = "Leaves" if k % 2 == 0 else "Leaves2"
            ph = rnd.uniform(0, 6)
            m.sphere(crown, (x, y, z), rr, mat, segs=9, rings=6, scale=(1, 0.85, 1),
                     radial=lambda a, ph=ph: 1.0 + 0.09 * math.sin(a * 4 + ph))
        if kind == "apple":
            for k in range(14):
                a = rnd.uniform(0, 2 * math.pi)
                y = rnd.uniform(1.9, 3.0)
                rr = 1.2 * math.sqrt(max(0.1, 1 - ((y - 2.5) / 1.2) ** 2)) * 0.98
                m.sphere(crown, (math.cos(a) * rr, y, math.sin(a) * rr), 0.09, "Apples", segs=6, rings=4)
    m.animate("sway", "Crown", [(0, (0, 0, 0)), (1.5, (1.5, 0, 1.0)), (3.0, (0, 0, 0)), (4.5, (-1.0, 0, -1.5)),
                                (6.0, (0, 0, 0))])
    return m
