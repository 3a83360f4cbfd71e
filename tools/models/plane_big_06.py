"""Big aeroplane 5: a four-turboprop military cargo aeroplane, grey, high
wing, a wide fuselage with an upswept tail and a loading ramp line, landing
gear in sponsons and six-bladed propellers."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig06", budget=6000, size="big", gear_height=2.9, scale=0.68)
p.mats("#7E868E", "#3C434A", belly="#6A7178", fin="#7E868E", trim2="#E8C23A")
st = airkit.fuselage_stations(29.0, 2.0, height=1.0, nose="round", tail="up", front=12.0, tail_len=10.0,
                              tail_rise=0.75, tail_r=0.14)
p.fuselage(st, painter(("Windscreen", (8.6, 10.2), (0.15, 1.15)), ("Trim", (-9.8, -9.2), (2.0, 3.2)),
                       ("Belly", None, (2.4, 3.2))),
           windows=([6.5, -6.0], 1.4, 0.5, 0.5))
p.wing(36.0, 4.8, 2.2, 3.0, -1.5, 1.9, 2.6, thick=0.15, tip_mat="Paint")
for x in (-10.5, -5.6, 5.6, 10.5):
    p.nacelle_prop(x, 1.2, 5.4, 5.6, 0.7, 2.1, blades=6, mat="Paint", spinner_mat="Trim")
p.fin(7.0, 6.0, 3.0, 30, 1.8, -9.4, thick=0.13)
p.beacons()
p.doors([7.4], 1.0, 1.8, theta=1.3)
p.tailplane(14.0, 3.6, 1.6, 2.2, -16.2)
for x in (-1.95, 1.95):
    p.m.box(p.body, (x, -1.45, 0.4), (1.0, 1.3, 7.0), "Belly", bevel=0.35, segs=2)
p.leg("GearNose", (0, -1.2, 9.0), wheel_r=0.48, wheel_w=0.28, wheels=2, fold=(-95, 0, 0))
p.main_legs(1.9, -0.6, -0.8, fold="in", wheel_r=0.62, wheel_w=0.34, wheels=1, bogie=True)
p.exhaust((0, 1.4, -17.2))
p.build("four-turboprop cargo")
