"""Big aeroplane 2: a regional jet with a T-tail and two fans on the rear
fuselage, white with an orange and a grey stripe, swept low wing with
winglets."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig03", budget=6000, size="big", gear_height=2.4, scale=0.8)
p.mats("#F6F6F4", "#E86A17", belly="#D2D4D8", fin="#E86A17", trim2="#5A6270")
st = airkit.fuselage_stations(26.0, 1.35, height=1.05, nose="round", tail="up", front=11.5, tail_len=8.0)
p.fuselage(st, painter(("Windscreen", (7.8, 9.2), (0.2, 1.2)), ("Trim", None, (1.4, 1.58)), ("Trim2", None, (1.58, 1.72)),
                       ("Belly", None, (2.2, 3.2))),
           windows=([6.8 - 0.8 * i for i in range(14)], 1.12, 0.32, 0.42))
p.wing(21.0, 4.0, 1.4, 25.0, 5.0, -0.85, 2.6, thick=0.13)
p.winglets(1.3, 0.9, cant=12)
for x in (-2.35, 2.35):
    p.fan_pod(x, 0.65, -5.8, 3.6, 0.75)
    p.m.box(p.body, (x * 0.62, 0.55, -7.4), (1.4, 0.22, 1.6), "Paint", bevel=0.05)
p.fin(4.2, 4.6, 3.0, 40, 1.0, -8.4)
p.fin_logo("#FFFFFF", at=0.45, radius=0.2, ring="#5A6270")
p.beacons()
p.doors([7.4, -5.6], 0.8, 1.6, theta=1.2)
top = p.fin_top
p.tailplane(8.5, 2.5, 1.3, top.y - 0.1, top.z - 2.5, thick=0.1)
p.leg("GearNose", (0, -0.9, 9.2), wheel_r=0.32, wheel_w=0.2, wheels=2, fold=(-95, 0, 0))
p.main_legs(2.4, -1.1, -1.0, fold="in", wheel_r=0.5, wheel_w=0.3, wheels=2)
p.exhaust((0, 0.6, -14.6))
p.build("regional jet")
