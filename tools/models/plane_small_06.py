"""Small aeroplane 5: a single-engined light jet, silver and purple, the fan
pod on top of the rear fuselage under a T-tail,
a sleek low wing with tip tanks and a wide canopy."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall06", budget=4000, size="small", gear_height=1.15)
p.mats("#D8DCE2", "#5B2A86", belly="#5B2A86", fin="#5B2A86", trim2="#F2F2F2", glass="clear")
st = airkit.fuselage_stations(9.0, 0.58, height=1.1, nose="pointed", tail="up", front=3.8, nose_len=2.2, tail_len=3.0,
                              tail_rise=0.3, tail_r=0.2)
p.fuselage(st, painter(("Trim", None, (1.5, 1.7)), ("Belly", None, (1.9, 3.2))), segs=14)
p.canopy(1.0, 0.42, 2.2, 0.9, 0.5)
p.wing(10.6, 1.8, 0.9, 12.0, 3.0, -0.35, 0.9, thick=0.12, tip_mat="Trim")
for s in (-1, 1):  # tip tanks
    q = p.wing_point(1.0, 0.3, s)
    p.m.lathe(p.body, (q.x, q.y, q.z - 1.0), [(0, 0), (0.14, 0.2), (0.18, 0.9), (0.14, 1.8), (0, 2.2)], "Trim",
              segs=10, axis="z")
p.fan_pod(0, 0.95, -1.0, 2.0, 0.38, pylon=(-0.4, -0.2, 1.3), mat="Trim2")
p.fin(1.3, 1.2, 0.8, 40, 0.3, -3.2, thick=0.1)
top = p.fin_top
p.tailplane(3.2, 0.8, 0.5, top.y - 0.03, top.z - 0.75, thick=0.08)
p.leg("GearNose", (0, -0.42, 2.2), wheel_r=0.17, wheel_w=0.1, fold=(-95, 0, 0))
p.main_legs(1.3, -0.4, -0.35, fold="in", wheel_r=0.22, wheel_w=0.12)
p.exhaust((0, 0.95, -3.25))
p.build("light jet")
