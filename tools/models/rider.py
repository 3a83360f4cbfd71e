"""The racing cyclist, sitting on the cycle (cycle.py) when both origins
coincide: helmet and jersey in the paint colour (material Paint, the same
swatches as the cycle), black shorts and gloves, shoes on the pedals, hands
on the grips. Each leg hangs from the hip (LegL, LegR: the thigh) with the
shin and the foot below it; the Pedal clip turns them so the feet ride the
pedals through one crank turn (1 s, in step with the cycle's Cranks from
their rest pose) and loops; Idle is the rider waiting at the start, cranks
level, looking about."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

BB = (0.29, -0.08)             # the cycle's bottom bracket (y, z)
CRANK = 0.17
PEDAL_X = 0.125
HIP = (1.04, -0.25)            # hip joints (y, z), at x = +-0.1
THIGH, SHIN = 0.45, 0.445
ANKLE = (0.075, -0.03)         # the ankle above and behind the pedal spindle
PERIOD = 1.0
GRIP = (0.23, 0.95, 0.39)
SHOULDER = (0.19, 1.43, 0.04)

NODES = ["Rider", "Body", "Torso", "Head", "LegL", "LegR", "ShinL", "ShinR", "FootL", "FootR"]
m = glbkit.Model("Rider", budget=1700, required=NODES, ao_distance=0.25, ao_strength=0.6, view=(1.0, 0.45, 0.5))
paint = m.mat("Paint", "#FFFFFF", rough=0.55, tex="content/textures/cycle_paint_red.png")
m.mat("Black", "#1A1B1E", rough=0.65)  # shorts, gloves, soles and the visor
m.mat("Skin", "#E2B48C", rough=0.7)
m.mat("Shoe", "#F2F2F2", rough=0.5)
m.mat("Stripe", "#F4F4F4", rough=0.5)


def pedal(angle, side):
    """The pedal spindle (y, z) at crank angle `angle` (radians; 0 = right crank forward)."""
    s = 1 if side > 0 else -1
    return (BB[0] - s * CRANK * math.sin(angle), BB[1] + s * CRANK * math.cos(angle))


def leg_angles(angle, side):
    """Absolute angles about X (degrees, 0 = hanging straight down) of thigh,
    shin and foot for the foot on its pedal."""
    py, pz = pedal(angle, side)
    ay, az = py + ANKLE[0], pz + ANKLE[1]
    dy, dz = ay - HIP[0], az - HIP[1]
    d = min(math.hypot(dy, dz), THIGH + SHIN - 1e-4)
    base = math.atan2(dz, -dy)            # the hip-to-ankle line, from straight down toward forward
    bend = math.acos((THIGH ** 2 + d ** 2 - SHIN ** 2) / (2 * THIGH * d))
    thigh = base + bend                   # the knee forward of that line
    ky, kz = HIP[0] - THIGH * math.cos(thigh), HIP[1] + THIGH * math.sin(thigh)
    shin = math.atan2(az - kz, -(ay - ky))
    foot = math.radians(-12) + 0.25 * math.sin(angle + (0 if side > 0 else math.pi))  # a little ankling
    # a turn of a about X sends "down" (0, -1, 0) to (0, -cos a, -sin a): forward is a negative turn
    return [-math.degrees(v) for v in (thigh, shin, foot)]


body = m.node("Body", (0, HIP[0], HIP[1]))
torso = m.node("Torso", (0, HIP[0] + 0.05, HIP[1]), parent=body)
# torso leaning to the bars: a rounded trunk from the waist to the shoulders, flattened front to back, with
# a white band round the chest, and the shorts' seat over the saddle
base = (0, HIP[0] + 0.03, HIP[1] - 0.02)
mid, length, (ax, ay) = gk._aim(base, (0, SHOULDER[1] + 0.02, SHOULDER[2] + 0.01))
trunk = [(0.0, 0.0), (0.15, 0.0), (0.158, 0.18), (0.185, 0.34), (0.2, 0.42), (0.17, 0.47), (0.07, 0.5), (0.0, 0.5)]
m.lathe(torso, base, [(r, h * length / 0.5) for r, h in trunk], paint, segs=10, scale=(1.0, 1.0, 0.62),
        rot=(ax, 0, 0))
m.lathe(torso, base, [(0.0, 0.24 * length / 0.5), (0.179, 0.24 * length / 0.5), (0.188, 0.3 * length / 0.5),
                      (0.0, 0.3 * length / 0.5)], "Stripe", segs=10, scale=(1.0, 1.0, 0.62), rot=(ax, 0, 0))
gk.bar(m, body, (0, HIP[0] - 0.01, HIP[1] - 0.03), (0, HIP[0] + 0.1, HIP[1] + 0.01), (0.3, 0.19), "Black",
       bevel=0.06)
# arms: upper arm to the elbow, forearm to the grip, gloved hand round it
for s in (-1, 1):
    sh = (s * SHOULDER[0], SHOULDER[1] - 0.03, SHOULDER[2])
    el = (s * 0.235, 1.2, 0.22)
    hand = (s * (GRIP[0] - 0.02), GRIP[1] + 0.02, GRIP[2] - 0.01)
    gk.tube(m, torso, sh, el, 0.058, paint, segs=7, r2=0.046)
    gk.tube(m, torso, el, hand, 0.045, "Skin", segs=7, r2=0.034)
    m.sphere(torso, sh, 0.068, paint, segs=7, rings=4)
    m.sphere(torso, (hand[0], hand[1] - 0.005, hand[2] + 0.01), 0.042, "Black", segs=7, rings=4, scale=(1.2, 1, 1.1))
head = m.node("Head", (0, 1.5, 0.1), parent=torso)
gk.tube(m, head, (0, 1.42, 0.06), (0, 1.53, 0.12), 0.05, "Skin", segs=7)
m.sphere(head, (0, 1.6, 0.16), 0.105, "Skin", segs=10, rings=6, scale=(0.9, 1.0, 1.05))
m.box(head, (0, 1.61, 0.255), (0.19, 0.04, 0.05), "Black", bevel=0.012, rot=(-10, 0, 0))
m.sphere(head, (0, 1.655, 0.13), 0.135, paint, segs=12, rings=6, scale=(0.92, 0.75, 1.25))
for x in (-0.045, 0.045):  # vents on the helmet
    m.box(head, (x, 1.745, 0.12), (0.025, 0.02, 0.2), "Stripe", bevel=0.006)

rest = {side: leg_angles(0.0, side) for side in (1, -1)}
for side, name in ((1, "R"), (-1, "L")):
    x = side * 0.1
    th, sh, ft = rest[side]
    hip = (x, HIP[0], HIP[1])
    a = math.radians(-th)
    knee = (x, HIP[0] - THIGH * math.cos(a), HIP[1] + THIGH * math.sin(a))
    b = math.radians(-sh)
    ankle = (x, knee[1] - SHIN * math.cos(b), knee[2] + SHIN * math.sin(b))
    leg = m.node("Leg" + name, hip, parent=body, rot=(th, 0, 0))
    gk.tube(m, leg, hip, knee, 0.085, "Black", segs=8, r2=0.06)
    shin = m.node("Shin" + name, knee, parent=leg, rot=(sh, 0, 0))
    m.sphere(shin, knee, 0.058, "Skin", segs=7, rings=4)
    gk.tube(m, shin, knee, ankle, 0.055, "Skin", segs=7, r2=0.036)
    foot = m.node("Foot" + name, ankle, parent=shin, rot=(ft, 0, 0))
    # the shoe, drawn in the foot's frame turned back to level: toe forward over the pedal
    c = math.radians(ft)
    fx, fy, fz = ankle
    toe = 0.15
    off = (fx + side * 0.02, fy - 0.04 * math.cos(c) - toe * 0.3 * math.sin(c), fz + toe * 0.5 * math.cos(c))
    m.box(foot, off, (0.085, 0.075, 0.26), "Shoe", bevel=0.025, rot=(ft, 0, 0), taper=(0.9, 0.8))
    m.box(foot, (off[0], off[1] - 0.04, off[2]), (0.09, 0.015, 0.27), "Black", bevel=0.005, rot=(ft, 0, 0))

# Pedal: one crank turn, keyed on every frame so it loops without a hitch
frames = int(round(PERIOD * 30))
for side, name in ((1, "R"), (-1, "L")):
    keys = {"Leg": [], "Shin": [], "Foot": []}
    r0 = rest[side]
    for k in range(frames + 1):
        t = PERIOD * k / frames
        th, sh, ft = leg_angles(2 * math.pi * k / frames, side)
        # each value is relative to the node's rest pose and to its parent's turn
        keys["Leg"].append((t, (th - r0[0], 0, 0)))
        keys["Shin"].append((t, ((sh - r0[1]) - (th - r0[0]), 0, 0)))
        keys["Foot"].append((t, ((ft - r0[2]) - (sh - r0[1]), 0, 0)))
    for part, ks in keys.items():
        m.animate("Pedal", part + name, ks)
        m.animate("Idle", part + name, [(0, (0, 0, 0)), (2.0, (0, 0, 0))])
m.animate("Pedal", "Torso", [(0, (0, 0, 0)), (0.25, (0, 0, 1.0)), (0.5, (0, 0, 0)), (0.75, (0, 0, -1.0)),
                             (1.0, (0, 0, 0))])
m.animate("Pedal", "Head", [(0, (0, 0, 0)), (1.0, (0, 0, 0))])
# Idle: breathing, a look to the left and to the right
m.animate("Idle", "Torso", [(0, (0, 0, 0)), (1.0, (-1.5, 0, 0)), (2.0, (0, 0, 0))])
m.animate("Idle", "Head", [(0, (0, 0, 0)), (0.5, (0, -20, 0)), (1.0, (0, 0, 0)), (1.5, (0, 18, 0)),
                           (2.0, (0, 0, 0))])
m.build()
gk.finish(m)
gk.record(m, pedal_period=PERIOD, idle_period=2.0,
          seat="origin on the cycle's origin; Pedal at time t matches the cycle's Cranks turned by t/pedal_period "
               "of a turn forward from rest")
