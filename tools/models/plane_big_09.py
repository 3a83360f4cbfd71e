"""Big aeroplane 8: a narrow-body twin-jet airliner, white with a red tail
and cheatline, swept low wing with winglets and two fans under it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig09", budget=6000, size="big", gear_height=3.3, scale=0.7)
p.mats("#F7F7F7", "#C8102E", belly="#3B4A6B", fin="#C8102E", trim2="#3B4A6B")
st = airkit.fuselage_stations(34.0, 1.9, height=1.05, nose="round", tail="up", front=14.5, tail_len=10.0)
p.fuselage(st, painter(("Windscreen", (10.6, 12.3), (0.2, 1.2)), ("Trim", None, (1.62, 1.8)),
                       ("Belly", None, (2.2, 3.2))),
           windows=([9.6 - 1.0 * i for i in range(20)], 1.12, 0.35, 0.45))
p.wing(32.0, 6.4, 1.6, 27.0, 6.0, -1.15, 3.2, thick=0.12)
p.winglets(1.8, 1.2, cant=10)
for s in (-1, 1):
    q = p.wing_point(0.34, 0.0, s)
    p.fan_pod(q.x, q.y - 1.3, q.z + 2.6, 4.4, 1.0, pylon=(0.8, -0.8, 3.4))
p.fin(6.4, 5.8, 2.2, 38, 1.6, -10.2)
p.fin_logo("#FFFFFF", at=0.45, radius=0.22, ring="#3B4A6B")
p.beacons()
p.doors([10.3, -8.6], 0.9, 1.8, theta=1.15)
p.tailplane(12.0, 4.0, 1.4, 0.8, -17.4)
p.leg("GearNose", (0, -1.5, 11.2), wheel_r=0.4, wheel_w=0.24, wheels=2, fold=(-95, 0, 0))
p.main_legs(2.8, -1.5, -1.4, fold="in", wheel_r=0.58, wheel_w=0.32, wheels=2)
p.exhaust((0, 0.8, -19.4))
p.build("narrow-body airliner")
