"""The aircraft carrier of the flight levels: a long grey hull with a
flared bow, a flat flight deck with a runway along +Z (centre line, edge
lines, threshold bars, touchdown marks, arresting wires, catapult tracks),
the island on the right with its bridge, mast and radar, deck lifts, a crane
and a few tow tractors. The origin is on the waterline under the middle of
the deck; the deck is `deck_height` above it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
import glbkit  # noqa: E402

LENGTH, WIDTH, DECK = 320.0, 56.0, 18.0
Z = LENGTH / 240.0  # the hull's lines were drawn for 240 m; z positions along it stretch with it
m = glbkit.Model("Carrier", budget=8000, required=["Carrier", "Body", "Island", "Radar", "Deck"], ground=0.0,
                 ao_distance=6.0, ao_strength=0.4, view=(1.0, 0.55, 1.2))
m.mat("Hull", "#A7AEB5", rough=0.6, metal=0.2)
m.mat("Boot", "#7A1F1B", rough=0.7)
m.mat("DeckTop", "#656B72", rough=0.85)
m.mat("Mark", "#F2F2F0", rough=0.6)
m.mat("MarkYellow", "#F2C418", rough=0.6)
m.mat("Track", "#24272B", rough=0.5, metal=0.5)
m.mat("Island", "#9CA3AA", rough=0.55, metal=0.2)
m.mat("Window", "#1A2230", rough=0.15, metal=0.2)
m.mat("Dark", "#2A2D31", rough=0.6)
m.mat("Lamp", "#FFE9A8", rough=0.2, emit=3.0)
m.mat("Red", "#E02020", rough=0.3, emit=2.0)
m.mat("Tractor", "#E8C020", rough=0.5)

body = m.node("Body")
half = LENGTH / 2
# the hull, from the transom forward to the bow; the deck overhangs a little
stations = [(-half + 2, 24.0, 18.0, 6.0, 9.0, DECK - 1.2), (-half + 25 * Z, 25.5, 19.0, 9.0, 9.5, DECK - 1.2),
            (-20 * Z, 26.0, 19.5, 10.0, 10.0, DECK - 1.2), (40 * Z, 25.5, 19.0, 9.0, 10.0, DECK - 1.2),
            (80 * Z, 21.0, 15.0, 5.0, 9.5, DECK - 1.0), (102 * Z, 14.0, 8.0, 2.0, 8.5, DECK - 0.8),
            (114 * Z, 7.0, 2.5, 0.6, 7.0, DECK - 0.6), (half - 1, 1.0, 0.3, 0.1, 4.0, DECK - 0.5)]
airkit.hull(m, body, stations, "Hull", boot="Boot", boot_y=1.2)
# the flight deck: a flat slab along +Z, squared at the stern, tapering at the bow
dk = m.node("Deck")
deck_outline = [(-WIDTH / 2, -half), (WIDTH / 2, -half), (WIDTH / 2, 70 * Z), (WIDTH / 2 - 6, 100 * Z),
                (10, half - 4), (-10, half - 4), (-WIDTH / 2 + 6, 100 * Z), (-WIDTH / 2, 70 * Z)]
m.prism(dk, deck_outline, 1.2, "DeckTop", axis="y", center=(0, DECK - 0.6, 0), bevel=0.0)
top = DECK + 0.01
# runway marks: centre line dashes, edge lines, threshold bars, touchdown blocks
runway_w = 30.0
marks = [(0, -half + 20 + 12 * i, 0.8, 6.0) for i in range(int((LENGTH - 30) / 12))]
marks += [(x, -5.0, 0.6, LENGTH - 20.0) for x in (-runway_w / 2, runway_w / 2)]
marks += [(x, -half + 8, 1.4, 9.0) for x in (-12, -9, -6, -3, 3, 6, 9, 12)]
marks += [(x, -half + 40, 3.0, 12.0) for x in (-7, 7)]
marks += [(x, half - 30, 3.0, 12.0) for x in (-7, 7)]
airkit.deck_quads(m, dk, marks, top, "Mark")
airkit.deck_quads(m, dk, [(0, -half + 55 + 9 * i, 24.0, 0.25) for i in range(4)], top + 0.005, "Track")
airkit.deck_quads(m, dk, [(x, 78.0 * Z, 0.5, 70.0 * Z) for x in (-5.0, 5.0)], top + 0.005, "Track")
airkit.deck_quads(m, dk, [(WIDTH / 2 - 4, z, 0.5, 30.0) for z in (-60.0, 40.0)], top, "MarkYellow")
# deck lifts at the edge and the landing lights along the runway edges
airkit.deck_quads(m, dk, [(-WIDTH / 2 + 8, -40.0, 14.0, 16.0), (WIDTH / 2 - 9, -5.0, 16.0, 16.0)], top + 0.003,
                  "Dark")
for z in range(int(-half + 10), int(half - 20), 20):
    for x in (-runway_w / 2 - 1.2, runway_w / 2 + 1.2):
        m.box(body, (x, DECK + 0.12, z), (0.5, 0.25, 0.5), "Lamp", bevel=0.0)
# the island on the right-hand side: tower, bridge windows, funnel, mast and radar
isl = m.node("Island", (WIDTH / 2 - 7, DECK, 10))
m.box(isl, (WIDTH / 2 - 7, DECK + 7, 10), (8, 14, 30), "Island", bevel=0.3)
m.box(isl, (WIDTH / 2 - 7, DECK + 16, 14), (7, 5, 16), "Island", bevel=0.25)
m.box(isl, (WIDTH / 2 - 7, DECK + 16.5, 22.05), (6.6, 1.6, 0.1), "Window", bevel=0.0)
for x in (WIDTH / 2 - 10.55, WIDTH / 2 - 3.45):
    m.box(isl, (x, DECK + 16.5, 16.5), (0.1, 1.6, 10.0), "Window", bevel=0.0)
m.box(isl, (WIDTH / 2 - 7, DECK + 10, 25.05), (6.0, 1.2, 0.1), "Window", bevel=0.0)
m.box(isl, (WIDTH / 2 - 7, DECK + 19, 2), (6, 6, 8), "Island", bevel=0.3, taper=(0.8, 0.8))
m.box(isl, (WIDTH / 2 - 7, DECK + 22.2, 2), (4.5, 0.6, 6.0), "Dark", bevel=0.0)
m.cyl(isl, (WIDTH / 2 - 7, DECK + 26, 12), 0.5, 16, "Dark", segs=8)
for h, w in ((21, 7), (25, 5), (29, 3)):
    m.box(isl, (WIDTH / 2 - 7, DECK + h, 12), (w, 0.3, 0.3), "Dark", bevel=0.0)
m.box(isl, (WIDTH / 2 - 7, DECK + 34.2, 12), (0.5, 0.5, 0.5), "Red", bevel=0.0)
rad = m.node("Radar", (WIDTH / 2 - 7, DECK + 23.5, 12), parent=isl)
m.box(rad, (WIDTH / 2 - 7, DECK + 23.8, 12), (7.0, 1.2, 0.4), "Dark", bevel=0.05, taper=(1.0, 0.6))
m.cyl(rad, (WIDTH / 2 - 7, DECK + 23.2, 12), 0.4, 0.8, "Dark", segs=8)
# a deck crane and tow tractors parked beside the island
m.box(body, (WIDTH / 2 - 3, DECK + 1.5, -14), (3, 3, 5), "Tractor", bevel=0.2)
m.box(body, (WIDTH / 2 - 3, DECK + 5, -10), (0.8, 0.8, 10), "Tractor", bevel=0.1, rot=(35, 0, 0))
for k in range(3):
    z = -30 - 6 * k
    m.box(body, (WIDTH / 2 - 4, DECK + 0.6, z), (2.0, 1.0, 3.2), "Tractor", bevel=0.15)
    m.box(body, (WIDTH / 2 - 4, DECK + 1.4, z - 0.6), (1.4, 0.8, 1.0), "Window", bevel=0.1)
# anchors, hull number and a sponson under the deck edge
for x in (-1, 1):
    m.box(body, (x * 8.0, DECK - 6, 106 * Z), (1.6, 2.0, 0.6), "Dark", bevel=0.2)
m.box(body, (-24.5, DECK - 3.5, -70 * Z), (3.0, 3.0, 40), "Hull", bevel=0.4)
m.box(body, (24.5, DECK - 3.5, 55 * Z), (3.0, 3.0, 30), "Hull", bevel=0.4)
# hangar openings high on both sides of the hull
for x in (-1, 1):
    for z in (-90.0, -50.0, -10.0, 30.0):
        m.box(body, (x * 25.2, DECK - 5.0, z), (0.6, 4.5, 18.0), "Dark", bevel=0.0)
# catwalks under the deck edges and the corner sponsons with their gun mounts and domes
for x in (-1, 1):
    for z0, z1 in ((-110.0 * Z, -40.0 * Z), (0.0, 65.0 * Z)):
        m.box(body, (x * (WIDTH / 2 + 1.0), DECK - 1.0, (z0 + z1) / 2), (2.0, 0.2, z1 - z0), "Dark", bevel=0.0)
        m.box(body, (x * (WIDTH / 2 + 2.0), DECK - 0.3, (z0 + z1) / 2), (0.1, 1.2, z1 - z0), "Dark", bevel=0.0)
for x, z in ((-1, -half + 8), (1, -half + 8), (-1, 90.0 * Z), (1, 88.0 * Z)):
    m.box(body, (x * 22.0, DECK - 4.0, z), (6.0, 3.0, 6.0), "Hull", bevel=0.3)
    m.cyl(body, (x * 22.0, DECK - 1.8, z), 1.2, 1.4, "Island", segs=10)
    m.sphere(body, (x * 22.0, DECK - 0.6, z), 1.1, "Mark", segs=10, rings=5)
# a second radar array and the domes on the island
m.box(isl, (WIDTH / 2 - 3.4, DECK + 14, 10), (0.3, 4.0, 4.0), "Dark", bevel=0.0)
m.box(isl, (WIDTH / 2 - 10.6, DECK + 14, 10), (0.3, 4.0, 4.0), "Dark", bevel=0.0)
for dz in (-3.0, 5.0):
    m.sphere(isl, (WIDTH / 2 - 7, DECK + 19.4, 14 + dz), 1.0, "Mark", segs=10, rings=5)
m.spin("radar", "Radar", "y", 4.0)
airkit.manifest_extras(m, {"deck_height": DECK, "deck_length": LENGTH, "deck_width": WIDTH, "runway_width": runway_w,
                           "deck_start_z": -half, "deck_end_z": half - 4.0, "draught": 10.0})
m.preview_camera = ((300.0, 170.0, 340.0), (0.0, 6.0, 0.0))
m.build()
airkit.finish(m)
