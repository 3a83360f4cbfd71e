"""Small aeroplane 3: a crop duster, bright yellow with a black nose, a big
cowling, a high cockpit behind the hopper, a long low wing with the spray
bar along its trailing edge."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall04", budget=4000, size="small", gear_height=1.35)
p.mats("#F2C200", "#1C1C1C", belly="#D9AE00", fin="#F2C200", trim2="#2E7D32", glass="clear")
st = airkit.fuselage_stations(9.4, 0.62, height=1.25, nose="cowl", tail="up", front=3.0, nose_len=2.2, tail_len=4.2,
                              tail_rise=0.5, tail_r=0.15)
p.fuselage(st, painter(("Trim", (1.6, 3.1), None), ("Trim2", None, (1.4, 1.6)), ("Belly", None, (2.4, 3.2))), segs=14)
p.m.box(p.body, (0, 0.7, 1.1), (0.8, 0.4, 1.4), "Trim2", bevel=0.1, segs=2, taper=(0.8, 0.8))
p.canopy(-0.25, 0.72, 1.5, 0.85, 0.65)
p.wing(14.0, 1.9, 1.3, 0.0, 5.0, -0.45, 0.7, thick=0.15)
spray = p.m.mat("Spray", "#B0B4B8", rough=0.3, metal=0.7)
for s in (-1, 1):
    a, b = p.wing_point(0.06, 1.02, s), p.wing_point(0.9, 1.02, s)
    a.y -= 0.15
    b.y -= 0.15
    p.strut(tuple(a), tuple(b), 0.03, spray)
    for k in range(6):
        q = a + (b - a) * (k + 0.5) / 6
        p.m.cyl(p.body, (q.x, q.y - 0.08, q.z), 0.025, 0.14, spray, segs=6)
p.propeller((0, -0.05, 3.15), 1.2, blades=3, spinner=0.22, spinner_mat="Trim")
p.exhaust_stacks(1.9, -0.15)
p.fin(1.7, 1.5, 0.8, 30, 0.4, -4.9, thick=0.1)
p.tailplane(4.2, 1.1, 0.75, 0.45, -6.2, thick=0.09)
p.leg("GearNose", (0, -0.5, 2.2), wheel_r=0.22, wheel_w=0.13, fold=(-95, 0, 0))
p.main_legs(1.4, -0.5, -0.35, fold="in", wheel_r=0.3, wheel_w=0.16)
p.exhaust((0, 0.2, -6.4))
p.build("crop duster")
