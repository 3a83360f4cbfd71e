"""Small aeroplane 4: an amphibian, orange and white, a high wing on struts,
two floats on struts with wheels that fold up into them, and a big
three-bladed propeller."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall05", budget=4000, size="small", gear_height=1.75)
p.mats("#F4F4F0", "#E8591A", belly="#E8591A", fin="#E8591A", trim2="#2B3A4A")
st = airkit.fuselage_stations(8.8, 0.6, height=1.25, nose="cowl", tail="up", front=2.6, nose_len=1.5, tail_len=4.0,
                              tail_rise=0.5, tail_r=0.18)
p.fuselage(st, painter(("Windscreen", (0.5, 1.1), (0.0, 1.25)), ("Windscreen", (-1.1, 0.5), (0.9, 1.3)),
                       ("Trim", None, (1.35, 1.6)), ("Belly", None, (2.0, 3.2))), segs=14)
p.wing(13.0, 1.8, 1.3, 0.0, 1.0, 0.85, 0.7, thick=0.14)
for s in (-1, 1):
    p.strut((s * 0.5, -0.4, -0.1), tuple(p.wing_point(0.5, 0.3, s)), 0.04)
    fx = s * 1.35
    # the float: a long hull with a pointed bow, on two struts
    fl = [(2.6, -1.05, 0.03, 0.03), (2.2, -1.05, 0.22, 0.16), (1.5, -1.15, 0.3, 0.25), (-0.3, -1.2, 0.3, 0.27),
          (-1.5, -1.2, 0.27, 0.22), (-2.6, -1.12, 0.12, 0.1), (-2.9, -1.1, 0.03, 0.03)]
    airkit.fuselage(p.m, p.body, fl, painter(("Trim", None, (0.0, 1.2))), segs=10, x=fx)
    for c in ((fx, 0.8), (fx, -0.8)):
        p.strut((c[0], -1.0, c[1]), (s * 0.45, -0.45, c[1] * 0.6), 0.035)
    p.m.box(p.body, (fx * 0.5, -0.95, 0.3), (abs(fx), 0.05, 0.15), "Metal", bevel=0.0)
p.propeller((0, -0.05, 2.75), 1.05, blades=3, spinner=0.2, spinner_mat="Trim")
p.exhaust_stacks(1.75, -0.2)
p.fin(1.5, 1.4, 0.7, 35, 0.4, -4.6, thick=0.1)
p.tailplane(3.8, 1.0, 0.65, 0.4, -5.8, thick=0.09)
p.leg("GearNose", (-1.35, -0.97, 1.7), wheel_r=0.16, wheel_w=0.1, fold=(-110, 0, 0), strut_r=0.04)
p.leg("GearNoseR", (1.35, -0.97, 1.7), wheel_r=0.16, wheel_w=0.1, fold=(-110, 0, 0), strut_r=0.04)
for name, x in (("GearMainL", -1.35), ("GearMainR", 1.35)):
    p.leg(name, (x, -0.95, -0.6), wheel_r=0.2, wheel_w=0.12, fold=(110, 0, 0))
p.exhaust((0, 0.15, -6.1))
p.build("amphibian")
