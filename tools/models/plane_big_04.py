"""Big aeroplane 3: a business jet, midnight blue with a gold stripe, a
sharp nose, swept wing with winglets, two small fans on the rear fuselage and
a T-tail."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig04", budget=6000, size="big", gear_height=1.8)
p.mats("#3A5590", "#D7A93B", belly="#C9CED6", fin="#3A5590", trim2="#F2F2F2")
st = airkit.fuselage_stations(17.0, 0.95, height=1.05, nose="pointed", tail="up", front=7.6, nose_len=3.8,
                              tail_len=5.5)
p.fuselage(st, painter(("Windscreen", (4.2, 5.0), (0.25, 1.2)), ("Trim", None, (1.45, 1.62)),
                       ("Belly", None, (1.62, 3.2))),
           windows=([3.2 - 0.75 * i for i in range(6)], 1.15, 0.32, 0.36))
p.wing(16.0, 3.2, 1.1, 28.0, 4.0, -0.6, 1.7, thick=0.12, tip_mat="Trim")
p.winglets(1.1, 0.7, cant=10)
for x in (-1.55, 1.55):
    p.fan_pod(x, 0.5, -3.6, 2.6, 0.5, mat="Trim2")
    p.m.box(p.body, (x * 0.62, 0.45, -4.9), (1.0, 0.16, 1.1), "Paint", bevel=0.04)
p.fin(3.0, 3.0, 2.0, 45, 0.7, -5.4)
p.fin_logo("#D7A93B", at=0.45, radius=0.16)
p.beacons()
p.doors([3.9], 0.75, 1.4, theta=1.25)
top = p.fin_top
p.tailplane(6.2, 1.8, 0.9, top.y - 0.05, top.z - 1.9, thick=0.09)
p.leg("GearNose", (0, -0.6, 5.2), wheel_r=0.26, wheel_w=0.16, wheels=2, fold=(95, 0, 0))
p.main_legs(1.9, -0.75, -0.7, fold="in", wheel_r=0.36, wheel_w=0.22, wheels=1)
p.exhaust((0, 0.5, -9.5))
p.build("business jet")
