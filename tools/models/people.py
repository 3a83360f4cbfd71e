"""The farm's people, shared by farmer.py, farmer2.py and child.py: a
low-poly figure whose legs and arms hang from named pivots, with a walk cycle
and a wave as node animations. The feet stand on the origin."""
import glbkit

NODES = ["Body", "Hips", "Torso", "Head", "Leg L", "Leg R", "Arm L", "Arm R"]


def person(name, budget, scale, shirt, trousers, hat, skin="#E0B48A", hair="#5A3A22", overalls=None, cap=False,
           period=0.8, swing=25):
    m = glbkit.Model(name, budget=budget, required=[name] + NODES, ground=0.0, ao_distance=0.25 * scale,
                     ao_strength=0.6, view=(0.9, 0.35, 1.4))
    s = scale
    m.mat("Shirt", shirt, rough=0.8)
    m.mat("Trousers", trousers, rough=0.85)
    m.mat("Skin", skin, rough=0.7)
    m.mat("Hair", hair, rough=0.9)
    m.mat("Boots", "#3A2A1E", rough=0.7)
    m.mat("Hat", hat, rough=0.8)
    m.mat("Eyes", "#1A1A1A", rough=0.4)
    if overalls:
        m.mat("Overalls", overalls, rough=0.85)
    body = m.node("Body", (0, 0.9 * s, 0))
    hips = m.node("Hips", (0, 0.9 * s, 0), parent=body)
    torso = m.node("Torso", (0, 1.0 * s, 0), parent=body)
    low = "Overalls" if overalls else "Trousers"
    m.box(hips, (0, 0.92 * s, 0), (0.4 * s, 0.2 * s, 0.24 * s), low, bevel=0.03 * s, segs=2)
    # a rounded chest, wider at the shoulders, with a collar and a belt
    m.lathe(torso, (0, 0.96 * s, 0), [(0, 0), (0.2 * s, 0), (0.22 * s, 0.2 * s), (0.25 * s, 0.42 * s),
                                      (0.2 * s, 0.5 * s), (0.07 * s, 0.53 * s), (0, 0.53 * s)], "Shirt", segs=10,
            scale=(1.0, 1.0, 0.6))
    m.lathe(torso, (0, 1.45 * s, 0), [(0, 0), (0.085 * s, 0), (0.09 * s, 0.05 * s), (0, 0.05 * s)], "Shirt", segs=8)
    m.lathe(hips, (0, 0.96 * s, 0), [(0, 0), (0.205 * s, 0), (0.205 * s, 0.05 * s), (0, 0.05 * s)],
            "Boots", segs=10, scale=(1.0, 1.0, 0.62))
    if overalls:
        m.box(torso, (0, 1.13 * s, 0.01 * s), (0.4 * s, 0.3 * s, 0.26 * s), "Overalls", bevel=0.03 * s, segs=2)
        for x in (-0.12, 0.12):
            m.box(torso, (x * s, 1.34 * s, 0), (0.05 * s, 0.24 * s, 0.28 * s), "Overalls", bevel=0.0)
    head = m.node("Head", (0, 1.5 * s, 0), parent=torso)
    m.box(head, (0, 1.47 * s, 0), (0.1 * s, 0.08 * s, 0.1 * s), "Skin", bevel=0.0)
    m.sphere(head, (0, 1.63 * s, 0), 0.14 * s, "Skin", segs=12, rings=8, scale=(1, 1.1, 1))
    m.sphere(head, (0, 1.6 * s, 0.135 * s), 0.03 * s, "Skin", segs=6, rings=4)
    for x in (-0.05, 0.05):
        m.sphere(head, (x * s, 1.66 * s, 0.125 * s), 0.018 * s, "Eyes", segs=6, rings=4)
        m.sphere(head, (x * 2.7 * s, 1.63 * s, 0), 0.035 * s, "Skin", segs=6, rings=4, scale=(0.5, 1, 1))
    m.sphere(head, (0, 1.68 * s, -0.02 * s), 0.145 * s, "Hair", segs=12, rings=8, scale=(1, 0.75, 1))
    if cap:
        m.lathe(head, (0, 1.74 * s, 0), [(0, 0), (0.15 * s, 0), (0.13 * s, 0.07 * s), (0, 0.1 * s)], "Hat", segs=12)
        m.box(head, (0, 1.745 * s, 0.17 * s), (0.22 * s, 0.02 * s, 0.14 * s), "Hat", bevel=0.0)
    else:  # a wide-brimmed straw hat
        m.lathe(head, (0, 1.71 * s, 0), [(0, 0), (0.3 * s, 0), (0.31 * s, 0.02 * s), (0.15 * s, 0.03 * s),
                                          (0.14 * s, 0.14 * s), (0, 0.15 * s)], hat and "Hat", segs=16)
        m.lathe(head, (0, 1.75 * s, 0), [(0, 0), (0.152 * s, 0), (0.152 * s, 0.04 * s), (0, 0.04 * s)], "Shirt",
                segs=16)
    for side, x in (("Leg L", -0.11), ("Leg R", 0.11)):
        leg = m.node(side, (x * s, 0.85 * s, 0), parent=hips)
        m.box(leg, (x * s, 0.5 * s, 0), (0.16 * s, 0.72 * s, 0.18 * s), low, bevel=0.03 * s, segs=2,
              taper=(1.15, 1.1))
        m.box(leg, (x * s, 0.07 * s, 0.04 * s), (0.15 * s, 0.14 * s, 0.28 * s), "Boots", bevel=0.03 * s, segs=2)
    for side, x in (("Arm L", -0.27), ("Arm R", 0.27)):
        arm = m.node(side, (x * s, 1.38 * s, 0), parent=torso)
        m.box(arm, (x * 1.04 * s, 1.17 * s, 0), (0.12 * s, 0.46 * s, 0.13 * s), "Shirt", bevel=0.03 * s, segs=2,
              taper=(1.2, 1.2))
        m.sphere(arm, (x * 1.05 * s, 0.9 * s, 0), 0.055 * s, "Skin", segs=8, rings=5)
    # walk: legs and arms swing against each other, the body bobs twice a stride
    p = period
    for leg, sign in (("Leg L", 1), ("Leg R", -1)):
        m.animate("walk", leg, [(0, (sign * swing, 0, 0)), (p / 2, (-sign * swing, 0, 0)), (p, (sign * swing, 0, 0))])
    for arm, sign in (("Arm L", -1), ("Arm R", 1)):
        m.animate("walk", arm, [(0, (sign * swing * 0.8, 0, 0)), (p / 2, (-sign * swing * 0.8, 0, 0)),
                                (p, (sign * swing * 0.8, 0, 0))])
    m.animate("walk", body, [(0, (0, 0, 0)), (p / 4, (0, 0.03 * s, 0)), (p / 2, (0, 0, 0)),
                             (3 * p / 4, (0, 0.03 * s, 0)), (p, (0, 0, 0))], prop="location")
    # wave: the right arm up and waving; legs mark time
    m.animate("wave", "Arm R", [(0, (0, 0, 150)), (0.3, (0, 0, 120)), (0.6, (0, 0, 150))])
    m.animate("wave", "Arm L", [(0, (0, 0, 0)), (0.6, (0, 0, 0))])
    for leg, sign in (("Leg L", 1), ("Leg R", -1)):
        m.animate("wave", leg, [(0, (sign * 15, 0, 0)), (0.3, (-sign * 15, 0, 0)), (0.6, (sign * 15, 0, 0))])
    return m
