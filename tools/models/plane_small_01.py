"""Small aeroplane 0: a high-wing single-engine trainer, white with a red
cheatline, wing struts, a two-bladed propeller and a glazed cabin."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall01", budget=4000, size="small", gear_height=1.25)
p.mats("#F5F5F2", "#C62828", belly="#E0E0DC", fin="#C62828", trim2="#263238")
st = airkit.fuselage_stations(8.0, 0.55, height=1.25, nose="cowl", tail="up", front=2.3, nose_len=1.4, tail_len=3.6,
                              tail_rise=0.5, tail_r=0.18)
p.fuselage(st, painter(("Windscreen", (0.3, 0.9), (0.0, 1.25)), ("Windscreen", (-0.9, 0.3), (0.9, 1.3)),
                       ("Trim", None, (1.45, 1.75)), ("Belly", None, (2.4, 3.2))), segs=14)
p.wing(11.0, 1.6, 1.2, 0.0, 1.5, 0.78, 0.55, thick=0.14, ail=(0.55, 0.95))
for s in (-1, 1):
    p.strut((s * 0.5, -0.35, -0.1), tuple(p.wing_point(0.55, 0.3, s)), 0.04)
p.propeller((0, -0.05, 2.45), 0.95, blades=2, spinner=0.16, spinner_mat="Trim")
p.exhaust_stacks(1.45, -0.2)
p.fin(1.3, 1.3, 0.7, 35, 0.35, -4.2, thick=0.1)
p.tailplane(3.4, 0.9, 0.6, 0.35, -5.3, thick=0.09)
p.leg("GearNose", (0, -0.45, 1.6), wheel_r=0.2, wheel_w=0.12, fold=(-95, 0, 0))
p.main_legs(0.45, -0.55, -0.35, fold="in", wheel_r=0.25, wheel_w=0.14)
p.exhaust((0, 0.15, -5.6))
p.build("high-wing trainer")
