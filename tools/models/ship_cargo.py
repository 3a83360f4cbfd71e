"""The cargo ship the bomber sinks: a long black-and-red hull, rows of
coloured containers on deck, two deck cranes, the white superstructure aft
with its bridge windows and funnel. The origin is on the waterline under the
middle of the ship."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
import glbkit  # noqa: E402

LENGTH, BEAM, DECK = 110.0, 18.0, 7.0
m = glbkit.Model("ShipCargo", budget=5000, required=["ShipCargo", "Body", "Bridge", "Cargo"], ground=0.0,
                 ao_distance=3.0, ao_strength=0.55)
m.mat("Hull", "#23272B", rough=0.6)
m.mat("Boot", "#A3241E", rough=0.7)
m.mat("Deck", "#5C6B4E", rough=0.85)
m.mat("White", "#ECEDEA", rough=0.5)
m.mat("Window", "#1A2230", rough=0.15, metal=0.2)
m.mat("Funnel", "#C84B1E", rough=0.5)
m.mat("Crane", "#E6B422", rough=0.5)
m.mat("Dark", "#2A2D31", rough=0.6)
box_colours = ["#B3312C", "#2E5E9E", "#D08A1E", "#3C8D4F", "#7A7F86", "#8E3B8E", "#C9C2B0"]
for i, c in enumerate(box_colours):
    m.mat("Box%d" % i, c, rough=0.7)

body = m.node("Body")
h = LENGTH / 2
b = BEAM / 2
stations = [(-h + 1, b - 1.0, b - 1.4, b - 3.5, 5.0, DECK + 0.8), (-h + 12, b, b - 0.2, b - 1.5, 6.0, DECK),
            (h - 34, b, b - 0.2, b - 1.5, 6.0, DECK), (h - 20, b - 0.6, b - 1.6, b - 4.0, 6.0, DECK + 0.3, 1.0),
            (h - 12, b - 2.2, b - 4.0, b - 6.5, 5.5, DECK + 0.8, 2.5), (h - 7, b - 4.5, b - 6.8, 0.8, 5.0, DECK + 1.2, 4.0),
            (h - 4, 0.4, 0.2, 0.1, 4.5, DECK + 1.5, 6.0)]
airkit.hull(m, body, stations, "Hull", boot="Boot", boot_y=1.5)
airkit.deck_quads(m, body, [(0, -2.0, BEAM - 0.6, LENGTH - 30)], DECK + 0.02, "Deck")
# containers: bays of stacks along the deck, colours shuffled by a fixed rule
cargo = m.node("Cargo", (0, DECK, 5))
k = 0
for bay in range(6):
    z = -18 + bay * 9.5
    for row in range(5):
        x = -6.4 + row * 3.2
        stack = 1 + (bay * 7 + row * 3) % 3
        for level in range(stack):
            m.box(cargo, (x, DECK + 1.3 + level * 2.6, z), (2.9, 2.5, 8.6), "Box%d" % ((k * 5 + level) % 7),
                  bevel=0.05)
            k += 1
# two deck cranes between the bays
for z in (-22.5, 14.0):
    m.cyl(body, (b - 3, DECK + 5, z), 0.8, 10, "Crane", segs=8)
    m.box(body, (b - 3, DECK + 10.5, z), (2.0, 1.5, 2.5), "Crane", bevel=0.2)
    m.box(body, (b - 7.5, DECK + 12.0, z), (10.0, 0.6, 0.6), "Crane", bevel=0.1, rot=(0, 0, -18))
    m.cyl(body, (b - 12.0, DECK + 9.0, z), 0.04, 6.0, "Dark", segs=4)
# the superstructure aft: decks stepping up, bridge with wings, funnel
br = m.node("Bridge", (0, DECK, -h + 14))
for lvl, (w, ln) in enumerate(((16, 14), (15, 12), (14, 11), (13, 10))):
    y = DECK + 1.5 + lvl * 3.0
    m.box(br, (0, y, -h + 16), (w, 3.0, ln), "White", bevel=0.1)
    m.box(br, (0, y + 0.3, -h + 16 + ln / 2 + 0.02), (w * 0.9, 1.1, 0.06), "Window", bevel=0.0)
m.box(br, (0, DECK + 13.5, -h + 18), (BEAM + 1, 1.5, 3.5), "White", bevel=0.1)
m.box(br, (0, DECK + 13.7, -h + 19.8), (BEAM - 1, 0.8, 0.06), "Window", bevel=0.0)
m.box(br, (0, DECK + 15.5, -h + 11), (4.5, 7.0, 5.0), "Funnel", bevel=0.3, taper=(0.9, 0.85))
m.box(br, (0, DECK + 19.1, -h + 11), (3.8, 0.4, 4.2), "Dark", bevel=0.0)
m.cyl(br, (0, DECK + 17, -h + 18), 0.2, 6, "Dark", segs=6)
airkit.manifest_extras(m, {"length": LENGTH, "beam": BEAM, "deck_height": DECK, "draught": 6.0})
m.preview_camera = ((105.0, 55.0, 115.0), (0.0, 4.0, 0.0))
m.build()
airkit.finish(m)
