"""The race cycle: a diamond frame in the paint colour, spoked wheels with
slick tyres, cranks with pedals and a chainring, a flat handlebar on a fork
that steers, saddle and seat post. Forward +Z, the origin on the ground
midway between the wheels. The frame, fork and helmet colour come from the
material Paint, whose texture is one of textures/cycle_paint_*.png (the file
embeds red); the same swatches paint the rider's jersey.

Moving nodes: WheelFront and WheelRear turn about their local X (a positive
turn rolls forward), Cranks about its local X at the bottom bracket (at rest
the right crank points forward; a positive turn pedals forward), Handlebar
about its local Y, the steering axis (tilted back at the top in its rest
pose); the fork and the front wheel hang from it, so they steer with it."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

# the four race colours, then two for the computer riders
PAINTS = {"red": "#D42A22", "blue": "#2060D8", "yellow": "#F4C81C", "green": "#26A845", "orange": "#F07A18",
          "purple": "#7C44C8"}
for colour, hexc in PAINTS.items():
    gk.write_png(os.path.join(glbkit.ROOT, "content", "textures", "cycle_paint_%s.png" % colour),
                 [[gk.rgb(hexc)] * 8 for _ in range(8)])

WHEEL_R = 0.34      # to the tyre's tread
WHEELBASE = 1.04
REAR = (0, WHEEL_R, -WHEELBASE / 2)
FRONT = (0, WHEEL_R, WHEELBASE / 2)
BB = (0, 0.29, -0.08)           # bottom bracket
SEAT = (0, 0.84, -0.235)        # top of the seat tube
HEAD_TOP = (0, 0.83, 0.33)
HEAD_LOW = (0, 0.68, 0.377)
CRANK = 0.17
HEAD_TILT = math.degrees(math.atan2(HEAD_LOW[2] - HEAD_TOP[2], HEAD_TOP[1] - HEAD_LOW[1]))
GRIP = (0.23, 0.95, 0.39)        # right grip (the left one mirrors it)
SADDLE_TOP = 1.005

NODES = ["Cycle", "Frame", "WheelFront", "WheelRear", "Cranks", "Handlebar"]
m = glbkit.Model("Cycle", budget=2300, required=NODES, ao_distance=0.3, ao_strength=0.6, view=(1.0, 0.45, 0.35))
paint = m.mat("Paint", "#FFFFFF", rough=0.3, metal=0.2, tex="content/textures/cycle_paint_red.png")
tyre = m.mat("Tyre", "#1C1C1E", rough=0.85)
rim = m.mat("Rim", "#B8BEC6", rough=0.25, metal=0.9)
dark = m.mat("Black", "#222326", rough=0.5, metal=0.3)
chrome = m.mat("Chrome", "#D4D8DE", rough=0.15, metal=1.0)
white = m.mat("Decal", "#F4F4F4", rough=0.4)

frame = m.node("Frame")
T = gk.tube
# the diamond: top tube, down tube, seat tube, head tube; stays to the rear axle on both sides
T(m, frame, SEAT, (0, 0.815, 0.335), 0.017, paint)
T(m, frame, BB, (0, 0.70, 0.372), 0.022, paint)
T(m, frame, BB, SEAT, 0.018, paint)
T(m, frame, (0, 0.85, 0.327), (0, 0.665, 0.381), 0.024, paint)
for x in (-0.055, 0.055):
    T(m, frame, (x * 0.5, BB[1], BB[2] - 0.02), (x, REAR[1], REAR[2] + 0.01), 0.011, paint, segs=6)
    T(m, frame, (x * 0.4, SEAT[1] - 0.03, SEAT[2] - 0.01), (x, REAR[1] + 0.01, REAR[2] + 0.01), 0.01, paint, segs=6)
    m.box(frame, (x, REAR[1], REAR[2]), (0.012, 0.035, 0.03), dark, bevel=0.0)
# white bands on the down tube and the seat tube
T(m, frame, (0, 0.44, 0.05), (0, 0.5, 0.12), 0.0235, white)
# bottom bracket shell, seat post and saddle
m.cyl(frame, BB, 0.026, 0.075, dark, axis="x", segs=10)
d = [SEAT[i] - BB[i] for i in range(3)]
k = 0.14 / math.hypot(d[1], d[2])
post_top = (0, SEAT[1] + d[1] * k, SEAT[2] + d[2] * k)
T(m, frame, (0, SEAT[1] - 0.02, SEAT[2] + 0.005), post_top, 0.0135, chrome)
m.box(frame, (0, SADDLE_TOP - 0.025, post_top[2] - 0.01), (0.15, 0.05, 0.17), dark, bevel=0.02, taper=(0.9, 0.95))
m.box(frame, (0, SADDLE_TOP - 0.022, post_top[2] + 0.12), (0.055, 0.04, 0.12), dark, bevel=0.015)
# the chain on the right side, from the chainring to the rear sprocket
for top in (1, -1):
    gk.bar(m, frame, (0.058, BB[1] + top * 0.1, BB[2]), (0.058, REAR[1] + top * 0.04, REAR[2]), (0.008, 0.012), dark)

# the fork, stem and bar steer about the head tube's axis
bars = m.node("Handlebar", HEAD_TOP, rot=(-HEAD_TILT, 0, 0))
crown = (0, 0.655, 0.384)
for x in (-0.05, 0.05):
    T(m, bars, (x * 0.8, crown[1], crown[2]), (x, 0.45, 0.47), 0.013, paint, segs=6)
    T(m, bars, (x, 0.45, 0.47), (x, FRONT[1], FRONT[2]), 0.011, paint, segs=6)
m.box(bars, crown, (0.12, 0.035, 0.05), paint, bevel=0.01)
T(m, bars, (0, 0.84, 0.328), (0, 0.9, 0.312), 0.016, dark)
T(m, bars, (0, 0.895, 0.31), (0, GRIP[1], GRIP[2] - 0.01), 0.015, dark)
T(m, bars, (-GRIP[0] - 0.02, GRIP[1], GRIP[2]), (GRIP[0] + 0.02, GRIP[1], GRIP[2]), 0.011, chrome)
for s in (-1, 1):
    T(m, bars, (s * (GRIP[0] - 0.07), GRIP[1], GRIP[2]), (s * (GRIP[0] + 0.035), GRIP[1], GRIP[2]), 0.016, dark)
    gk.bar(m, bars, (s * (GRIP[0] - 0.09), GRIP[1] + 0.01, GRIP[2] + 0.01),
           (s * (GRIP[0] - 0.05), GRIP[1] - 0.01, GRIP[2] + 0.08), (0.012, 0.006), dark)


def wheel(node, centre):
    cx, cy, cz = centre
    r = WHEEL_R - 0.018
    prof = [(r + 0.018 * math.cos(a), 0.018 * math.sin(a)) for a in [math.radians(-90 + i * 60) for i in range(6)]]
    m.lathe(node, centre, prof, tyre, segs=18, axis="x", closed=True)
    m.lathe(node, centre, [(0.288, -0.01), (0.306, -0.012), (0.306, 0.012), (0.288, 0.01)], rim, segs=18, axis="x",
            closed=True)
    m.cyl(node, centre, 0.022, 0.11, chrome, axis="x", segs=8)
    n = 14
    for i in range(n):
        a = 2 * math.pi * (i + 0.5 * (i % 2)) / n
        side = 0.028 if i % 2 else -0.028
        hub = (cx + side, cy + 0.024 * math.cos(a), cz + 0.024 * math.sin(a))
        out = (cx, cy + 0.29 * math.cos(a), cz + 0.29 * math.sin(a))
        gk.strut(m, node, hub, out, 0.005, rim)


front = m.node("WheelFront", FRONT, parent=bars)
wheel(front, FRONT)
rear = m.node("WheelRear", REAR, parent=frame)
wheel(rear, REAR)
m.lathe(rear, (0.06, REAR[1], REAR[2]), [(0, -0.006), (0.045, -0.006), (0.045, 0.006), (0, 0.006)], dark, segs=12,
        axis="x")

# cranks: chainring on the right, the right crank forward at rest, pedals at the ends
cranks = m.node("Cranks", BB, parent=frame)
m.lathe(cranks, (0.058, BB[1], BB[2]), [(0.07, -0.004), (0.102, -0.004), (0.102, 0.004), (0.07, 0.004)], chrome,
        segs=20, axis="x", closed=True)
for a in range(5):  # the spider holding the ring
    ang = 2 * math.pi * a / 5
    gk.bar(m, cranks, (0.062, BB[1], BB[2]), (0.062, BB[1] + 0.085 * math.cos(ang), BB[2] + 0.085 * math.sin(ang)),
           (0.006, 0.016), dark)
m.cyl(cranks, BB, 0.011, 0.17, dark, axis="x", segs=6)
for side, dz in ((1, 1), (-1, -1)):
    x = side * 0.075
    gk.bar(m, cranks, (x, BB[1], BB[2]), (x, BB[1], BB[2] + dz * CRANK), (0.016, 0.026), chrome)
    px = side * 0.125
    m.box(cranks, (px, BB[1], BB[2] + dz * CRANK), (0.085, 0.022, 0.07), dark, bevel=0.006)
    m.cyl(cranks, (side * 0.09, BB[1], BB[2] + dz * CRANK), 0.007, 0.03, chrome, axis="x", segs=6)
m.build()
gk.finish(m)
gk.record(m, wheel_radius=WHEEL_R, wheelbase=WHEELBASE, crank_length=CRANK, saddle_height=SADDLE_TOP,
          bottom_bracket=list(BB), head_tilt_degrees=round(HEAD_TILT, 2),
          paint={"material": "Paint", "paints": {c: "textures/cycle_paint_%s.png" % c for c in PAINTS}},
          turns="wheels and cranks: a positive turn about local X rolls and pedals forward; Handlebar steers "
                "about local Y")
