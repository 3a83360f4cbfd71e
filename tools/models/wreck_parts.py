"""What is left of the target ship after the bomb: six pieces, each its own
node with its pivot at the middle of its box, and the box in the manifest
(collider_boxes: centre from the pivot and size), so each can be given a
body and a box collider of its own and thrown (Part1 the bow, Part2 the stern with
the bridge, Part3 the funnel, Part4 and Part5 hull plates, Part6 a cargo
container). Together they lie like the broken ship, about 34 m long along Z,
the waterline at the origin's height; scorched dark paint and rust."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

PARTS = ["Part%d" % i for i in range(1, 7)]
m = glbkit.Model("WreckParts", budget=2000, required=["WreckParts"] + PARTS, ao_distance=2.0,
                 view=(1.0, 0.6, 0.9))
m.mat("Hull", "#3A2E2A", rough=0.8, metal=0.3)
m.mat("Rust", "#8A4A24", rough=0.95)
m.mat("Red", "#7A2A20", rough=0.8)
m.mat("Deck", "#4A4640", rough=0.9)
m.mat("Soot", "#141414", rough=1.0)
m.mat("White", "#B8B4AC", rough=0.85)
m.mat("Container", "#2A5A8A", rough=0.7, metal=0.3)
m.mat("Ember", "#FF5A10", rough=0.8, emit=2.0)

bow = m.node("Part1", (0, 1.15, 10.94))
m.prism(bow, [(4.0, -1.5), (16.5, -1.0), (18.0, 3.2), (4.0, 2.8)], 7.0, "Hull", axis="x", bevel=0.05)
m.box(bow, (0, 2.95, 10.5), (6.6, 0.2, 12.0), "Deck", bevel=0.0, taper=(1.0, 1.0))
m.box(bow, (0, -0.5, 10.2), (7.05, 0.6, 12.4), "Red", bevel=0.0)
m.box(bow, (0, 3.4, 15.6), (2.2, 0.8, 1.4), "White", bevel=0.05)
m.prism(bow, [(4.0, -1.4), (4.6, 3.0), (4.2, 3.0), (3.9, -1.4)], 7.1, "Soot", axis="x", bevel=0.0)
m.box(bow, (0.8, 1.5, 4.1), (2.0, 1.6, 0.3), "Ember", bevel=0.0, rot=(0, 0, 20))

stern = m.node("Part2", (0, 3.2, -9.75))
m.prism(stern, [(-17.0, -0.8), (-3.0, -1.5), (-2.5, 2.9), (-17.0, 3.2)], 7.0, "Hull", axis="x", bevel=0.05)
m.box(stern, (0, -0.5, -10.0), (7.05, 0.6, 13.8), "Red", bevel=0.0)
m.box(stern, (0, 3.1, -10.0), (6.6, 0.2, 13.8), "Deck", bevel=0.0)
m.box(stern, (0, 5.0, -13.5), (5.6, 3.6, 4.0), "White", bevel=0.08)
m.box(stern, (0, 7.3, -13.2), (6.6, 1.2, 2.6), "White", bevel=0.06)
m.box(stern, (0, 7.4, -11.88), (6.0, 0.6, 0.06), "Soot", bevel=0.0)
m.box(stern, (-1.0, 4.2, -11.46), (2.5, 1.8, 0.1), "Soot", bevel=0.0)
m.prism(stern, [(-3.0, -1.4), (-2.5, 3.0), (-3.1, 3.0), (-3.5, -1.4)], 7.1, "Soot", axis="x", bevel=0.0)
m.box(stern, (-0.5, 1.8, -2.8), (2.4, 1.4, 0.3), "Ember", bevel=0.0, rot=(0, 0, -15))

funnel = m.node("Part3", (2.2, 5.2, -6.0))
m.box(funnel, (2.2, 5.2, -6.0), (1.8, 3.6, 2.4), "Red", bevel=0.2, segs=2, rot=(0, 0, -35))
m.box(funnel, (3.25, 6.65, -6.0), (1.7, 0.5, 2.3), "Soot", bevel=0.1, rot=(0, 0, -35))

for name, c, rot in (("Part4", (-3.6, 0.8, 1.0), (5, 10, 70)), ("Part5", (3.8, 0.4, 3.0), (-8, -15, -75))):
    n = m.node(name, c)
    m.box(n, c, (0.25, 3.0, 4.5), "Hull", bevel=0.0, rot=rot)
    m.box(n, (c[0] + (0.15 if c[0] > 0 else -0.15), c[1], c[2]), (0.05, 2.0, 3.0), "Rust", bevel=0.0, rot=rot)

cont = m.node("Part6", (-1.0, 4.6, -1.0))
m.box(cont, (-1.0, 4.6, -1.0), (2.4, 2.6, 6.0), "Container", bevel=0.04, rot=(8, 25, 12))
for k in range(6):
    m.box(cont, (-1.0, 4.6, -3.6 + k * 1.05), (2.5, 2.5, 0.1), "Rust", bevel=0.0, rot=(8, 25, 12))
boxes = {p: dict(zip(("centre", "size"), gk.bounds(m, p))) for p in PARTS}  # before build() frees the parts
m.build()
gk.record(m, collider_boxes=boxes, length=35.0, beam=7.0)
