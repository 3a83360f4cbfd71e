"""Pieces the tools share: the colours, the hitch and the toolbar.

A tool's origin is on the ground below its middle, its hitch eye at
(0, 0.7, 2.4) in front (where the tractor's drawbar meets it); the working
width is 5 m across X, as the tools' colliders in the farm are."""
import glbkit

FRAME_RED = "#D23C28"


def start(name, budget, extra_nodes=(), frame="#D23C28", light=True):
    """light: the tool has a light version (at half the budget); the harrow's
    discs and the seeder's coulters are many plain boxes that it would not
    lighten."""
    m = glbkit.Model(name, budget=budget, light_budget=budget // 2 if light else None,
                     required=[name, "Frame", "Hitch"] + list(extra_nodes), ground=0.0, ao_distance=0.7,
                     view=(1.2, 0.9, 1.1))
    m.mat("Frame", frame, rough=0.45, metal=0.2)
    m.mat("Steel", "#B8BCC4", rough=0.3, metal=0.9)
    m.mat("Dark", "#2F3033", rough=0.6, metal=0.3)
    m.mat("Tyre", "#1B1B1C", rough=0.92)
    m.mat("Rim", "#E8B820", rough=0.45, metal=0.2)
    m.mat("Tail", "#E01A12", rough=0.2, emit=1.0)
    m.node("Frame")
    m.node("Hitch", (0, 0.7, 2.4))
    return m


def drawbar(m, beam_z=0.9, beam_y=0.75, width=5.0, a_frame=True):
    """The toolbar across the back and the A-frame forward to the hitch eye."""
    m.box("Frame", (0, beam_y, beam_z), (width, 0.2, 0.22), "Frame", bevel=0.03)
    if a_frame:
        for x in (-0.9, 0.9):
            m.box("Frame", (x / 2, 0.72, (beam_z + 2.3) / 2), (0.12, 0.12, 1.6), "Frame", bevel=0.02,
                  rot=(0, -x * 22, 0))
    m.box("Frame", (0, 0.7, 2.1), (0.16, 0.14, 0.7), "Frame", bevel=0.02)
    m.cyl("Hitch", (0, 0.7, 2.4), 0.09, 0.06, "Dark", segs=10)
    # lights and a warning board at both ends
    for x in (-width / 2 + 0.1, width / 2 - 0.1):
        m.box("Frame", (x, beam_y + 0.25, beam_z - 0.12), (0.3, 0.3, 0.03), "Frame", bevel=0.0)
        m.box("Frame", (x, beam_y + 0.25, beam_z - 0.14), (0.22, 0.08, 0.02), "Tail", bevel=0.0)


def wheel(m, node, center, radius=0.3, width=0.18):
    m.tyre(node, center, radius, width, "Tyre", "Rim", lugs=10, segs=12, chevron=False)


# Where the plants of a cotton clump stand (x, z), so that its stubble is
# left where they grew.
COTTON_PLANTS = ((-0.6, -0.5), (0.55, -0.4), (0.0, 0.55), (-0.7, 0.6), (0.75, 0.6))
