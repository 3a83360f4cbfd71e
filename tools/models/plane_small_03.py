"""Small aeroplane 2: an aerobatic biplane, red with white wing stripes, a
round radial cowling, two wings on struts (ailerons on the lower one) and
an open cockpit."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall03", budget=4000, size="small", gear_height=1.15)
p.mats("#C91F26", "#FFFFFF", belly="#A8171D", fin="#FFFFFF", trim2="#1C1C1C", glass="clear")
st = airkit.fuselage_stations(6.4, 0.5, height=1.15, nose="cowl", tail="up", front=2.0, nose_len=1.0, tail_len=3.0,
                              tail_rise=0.45, tail_r=0.16)
p.fuselage(st, painter(("Trim2", (1.55, 2.1), None), ("Trim", None, (1.45, 1.65)), ("Belly", None, (2.5, 3.2))),
           segs=14)
p.m.box(p.body, (0, 0.58, -0.6), (0.55, 0.06, 0.7), "Dark", bevel=0.02)
p.canopy(-0.25, 0.58, 0.5, 0.6, 0.3)
p.wing(7.6, 1.2, 1.1, 4.0, 0.0, 1.25, 0.9, thick=0.12, ailerons=False, tip_mat="Trim")
upper = p.wing_info
p.wing(7.2, 1.15, 1.05, 0.0, 3.0, -0.35, 0.55, thick=0.12, tip_mat="Trim", ail=(0.5, 0.95))
for s in (-1, 1):
    for f in (0.0, 0.85):  # the interplane struts
        a = p.wing_point(0.72, f * 0.9 + 0.05, s)
        b = upper["le"](0.72 * 3.8, s) + type(a)((0, 0, -upper["chord"](2.7) * (f * 0.9 + 0.05) + 0.2))
        p.strut(tuple(a), tuple(b), 0.035)
    lo_in, hi_out = p.wing_point(0.12, 0.3, s), upper["le"](0.72 * 3.8, s) + type(a)((0, 0, -0.35))
    lo_out, hi_in = p.wing_point(0.72, 0.3, s), upper["le"](0.12 * 3.8, s) + type(a)((0, 0, -0.35))
    p.strut(tuple(lo_in), tuple(hi_out), 0.008, "Dark")  # the flying and landing wires
    p.strut(tuple(lo_out), tuple(hi_in), 0.008, "Dark")
    p.strut((s * 0.3, 0.5, 0.6), (s * 0.4, 1.2, 0.6), 0.03)
    p.strut((s * 0.3, 0.5, 0.0), (s * 0.4, 1.2, 0.1), 0.03)
p.propeller((0, -0.03, 2.12), 0.9, blades=2, spinner=0.17, spinner_mat="Trim")
p.fin(1.1, 1.0, 0.6, 30, 0.3, -3.5, thick=0.1)
p.tailplane(2.8, 0.8, 0.5, 0.3, -4.3, thick=0.09)
p.leg("GearNose", (0, -0.4, 1.3), wheel_r=0.18, wheel_w=0.1, fold=(-95, 0, 0))
p.main_legs(0.5, -0.45, -0.3, fold="in", wheel_r=0.26, wheel_w=0.14)
p.exhaust((0, 0.1, -4.5))
p.build("aerobatic biplane")
