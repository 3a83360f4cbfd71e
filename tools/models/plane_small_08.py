"""Small aeroplane 7: a light twin, sky blue and white, a low wing with two
engine nacelles and two-bladed propellers, a cabin with side windows and a
swept fin."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall08", budget=4000, size="small", gear_height=1.3)
p.mats("#FFFFFF", "#3A8DDE", belly="#3A8DDE", fin="#3A8DDE", trim2="#0D2A4A")
st = airkit.fuselage_stations(9.4, 0.62, height=1.15, nose="round", tail="up", front=3.4, nose_len=1.8, tail_len=4.0,
                              tail_rise=0.4, tail_r=0.14)
p.fuselage(st, painter(("Windscreen", (1.2, 1.9), (0.1, 1.2)), ("Trim2", None, (1.3, 1.45)),
                       ("Belly", None, (1.9, 3.2))),
           segs=14, windows=([0.6, -0.1, -0.8], 1.2, 0.4, 0.32))
p.wing(12.0, 1.9, 1.1, 2.0, 6.0, -0.42, 0.9, thick=0.15)
for s in (-1, 1):
    q = p.wing_point(0.3, 0.0, s)
    p.nacelle_prop(q.x, q.y + 0.05, q.z + 1.0, 2.6, 0.32, 0.95, blades=2, mat="Paint", spinner_mat="Trim")
p.fin(1.5, 1.5, 0.7, 40, 0.35, -4.6, thick=0.1)
p.tailplane(3.8, 1.0, 0.6, 0.35, -5.8, thick=0.09)
p.leg("GearNose", (0, -0.5, 2.4), wheel_r=0.19, wheel_w=0.11, fold=(-95, 0, 0))
for s, name in ((-1, "GearMainL"), (1, "GearMainR")):
    q = p.wing_point(0.3, 0.8, s)
    p.leg(name, (q.x, q.y - 0.2, q.z), wheel_r=0.25, wheel_w=0.13, fold=(-95, 0, 0))
p.exhaust((0, 0.15, -6.0))
p.build("light twin")
