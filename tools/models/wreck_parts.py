"""What is left of the cargo ship (ship_cargo.glb, 110 m by 18 m) after the
bomb: eight pieces, each its own node with its pivot at the middle of its
box and the box in the manifest (collider_boxes: centre from the pivot, and
size), so each can be given a body and a box collider of its own and thrown.
Part1 the bow with containers still on deck, Part2 the stern with the
superstructure, Part3 the funnel, Part4 and Part5 torn hull plates, Part6
and Part7 containers, Part8 a crane boom. Together they lie like the broken
ship along Z, the waterline at the origin's height; the torn ends are
scorched and glowing. The ship's own colours."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

PARTS = ["Part%d" % i for i in range(1, 9)]
m = glbkit.Model("WreckParts", budget=2500, required=["WreckParts"] + PARTS, ao_distance=4.0, ao_strength=0.6,
                 view=(1.0, 0.7, 0.8))
m.mat("Hull", "#23272B", rough=0.6)
m.mat("Boot", "#A3241E", rough=0.7)
m.mat("Deck", "#5C6B4E", rough=0.85)
m.mat("White", "#ECEDEA", rough=0.5)
m.mat("Window", "#1A2230", rough=0.15, metal=0.2)
m.mat("Funnel", "#C84B1E", rough=0.5)
m.mat("Crane", "#E6B422", rough=0.5)
m.mat("Soot", "#121212", rough=1.0)
m.mat("Rust", "#7A4424", rough=0.95)
m.mat("Ember", "#FF5A10", rough=0.8, emit=3.0)
BOXES = ["#2F6FA8", "#B8402C", "#3C8A4A", "#D89A2A", "#7A7E84"]
for i, c in enumerate(BOXES):
    m.mat("Box%d" % i, c, rough=0.7)
DECK = 7.0


def hull(node, stations):
    """Black topsides over the red boot: the same stations split at the waterline."""
    gk.loft(m, node, [(z, hb, top, 0.0) for z, hb, top, _ in stations], "Hull", flare=0.97)
    gk.loft(m, node, [(z, hb * 0.97, 0.0, bottom) for z, hb, _, bottom in stations], "Boot", flare=0.8)


def torn_end(node, z, sign, top=DECK, half=9.0):
    """Soot over the broken end, plates sticking out and embers in the gaps."""
    m.box(node, (0, top / 2 - 1.5, z + sign * 0.05), (half * 2 - 0.6, top + 2.5, 0.3), "Soot", bevel=0.0)
    for x, y, rx, ry in ((-6.0, 4.0, 15, 20), (3.5, 1.5, -20, -10), (6.5, 5.5, 25, 35), (-1.5, -2.5, -10, 5)):
        m.box(node, (x, y, z + sign * 1.2), (3.2, 2.4, 0.2), "Rust", bevel=0.0, rot=(rx, ry, 0))
    for x, y in ((-3.0, 2.0), (4.0, 4.0), (1.0, -1.0)):
        m.box(node, (x, y, z + sign * 0.25), (2.2, 1.2, 0.3), "Ember", bevel=0.0, rot=(0, 0, 25 * x))


def container(node, centre, colour, rot=None):
    m.box(node, centre, (2.5, 2.6, 12.0), colour, bevel=0.05, rot=rot)


# the bow, broken off at z = 6
bow = m.node("Part1", (0, 0, 30))
hull(bow, [(6.0, 9.0, DECK, -6.0), (38.0, 9.0, DECK, -6.0), (47.0, 7.6, DECK + 0.4, -5.0),
           (52.0, 4.2, DECK + 1.0, -3.0), (55.0, 0.6, DECK + 1.5, -0.5)])
m.box(bow, (0, DECK + 0.05, 24.0), (17.4, 0.1, 34.0), "Deck", bevel=0.0)
m.box(bow, (0, DECK + 1.6, 49.5), (9.0, 3.0, 6.0), "White", bevel=0.1, taper=(0.8, 0.8))
for k, z in enumerate((13.0, 26.0)):
    for j, x in enumerate((-6.3, -3.6, -0.9, 1.8, 4.5)):
        if (k + j) % 3 == 2:
            continue
        container(bow, (x, DECK + 1.35, z), "Box%d" % ((k * 2 + j) % 5))
container(bow, (2.0, DECK + 3.95, 13.0), "Box3")
container(bow, (-4.0, DECK + 2.8, 37.0), "Box1", rot=(0, 8, 20))  # slid and tipped
torn_end(bow, 6.0, -1)
gk.recentre(m, bow)

# the stern with the superstructure, broken off at z = -4
stern = m.node("Part2", (0, 0, -30))
hull(stern, [(-55.0, 6.5, DECK + 1.0, -2.0), (-50.0, 8.6, DECK + 0.5, -5.0), (-44.0, 9.0, DECK, -6.0),
             (-4.0, 9.0, DECK, -6.0)])
m.box(stern, (0, DECK + 0.05, -26.0), (17.4, 0.1, 44.0), "Deck", bevel=0.0)
m.box(stern, (0, DECK + 5.5, -44.0), (15.0, 11.0, 10.0), "White", bevel=0.15)
m.box(stern, (0, DECK + 12.0, -42.5), (19.5, 2.4, 6.0), "White", bevel=0.12)
for sz in (1, -1):
    m.box(stern, (0, DECK + 12.2, -42.5 + sz * 3.02), (19.0, 1.0, 0.06), "Window", bevel=0.0)
for y in (DECK + 3.0, DECK + 6.0, DECK + 9.0):
    m.box(stern, (0, y, -38.97), (13.0, 0.8, 0.06), "Window", bevel=0.0)
m.box(stern, (4.0, DECK + 7.5, -38.9), (5.0, 6.0, 0.2), "Soot", bevel=0.0)  # a burnt-out side of the block
for k, x in enumerate((-6.3, -0.9, 4.5)):
    container(stern, (x, DECK + 1.35, -18.0), "Box%d" % ((k + 2) % 5))
torn_end(stern, -4.0, 1)
gk.recentre(m, stern)

# the funnel, blown off the superstructure
funnel = m.node("Part3", (6.0, DECK + 14.0, -47.0))
m.box(funnel, (6.0, DECK + 14.0, -47.0), (4.0, 7.0, 5.5), "Funnel", bevel=0.4, segs=2, rot=(0, 0, -25))
m.box(funnel, (7.5, DECK + 17.3, -47.0), (3.6, 0.8, 5.0), "Soot", bevel=0.2, rot=(0, 0, -25))
gk.recentre(m, funnel)

# two hull plates from the break, bent and rusty on the inside
for name, c, rot in (("Part4", (-10.5, 3.0, 2.0), (10, 15, 70)), ("Part5", (10.0, 1.5, -1.0), (-12, -20, -75))):
    n = m.node(name, c)
    m.box(n, c, (0.3, 6.0, 8.0), "Hull", bevel=0.0, rot=rot)
    m.box(n, (c[0] + (0.2 if c[0] > 0 else -0.2), c[1] - 1.0, c[2]), (0.1, 3.5, 7.0), "Rust", bevel=0.0, rot=rot)
    m.box(n, (c[0], c[1] - 3.2, c[2]), (0.32, 1.4, 8.0), "Boot", bevel=0.0, rot=rot)
    gk.recentre(m, n)

for name, c, colour, rot in (("Part6", (-3.0, DECK + 2.0, 1.0), "Box0", (6, 30, 15)),
                             ("Part7", (5.0, DECK + 1.0, -6.0), "Box2", (-10, -50, 80))):
    n = m.node(name, c)
    container(n, c, colour, rot=rot)
    m.box(n, c, (2.55, 1.0, 12.05), "Rust", bevel=0.0, rot=rot)
    gk.recentre(m, n)

# a crane boom, fallen across the break
boom = m.node("Part8", (1.0, DECK + 3.0, 3.0))
gk.bar(m, boom, (-7.0, DECK + 1.0, 8.0), (9.0, DECK + 5.0, -2.0), (0.9, 0.9), "Crane")
gk.bar(m, boom, (-7.0, DECK + 1.0, 8.0), (-7.5, DECK + 0.2, 9.5), (1.4, 1.4), "Crane")
for k in range(5):
    t = k / 4
    p = (-7.0 + 16 * t, DECK + 1.0 + 4 * t + 0.55, 8.0 - 10 * t)
    m.box(boom, p, (0.25, 0.25, 0.25), "Soot", bevel=0.0)
gk.recentre(m, boom)

boxes = {p: dict(zip(("centre", "size"), gk.bounds(m, p))) for p in PARTS}  # before build() frees the parts
m.build()
gk.finish(m)
gk.record(m, collider_boxes=boxes, length=110.0, beam=18.0)
