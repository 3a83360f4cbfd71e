"""Big aeroplane 9: a wide-body twin-jet airliner, white with a teal and
green sweep, very large fans, a long swept wing and six-wheel bogies."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig10", budget=6000, size="big", gear_height=4.5, scale=0.62)
p.mats("#F8F8F6", "#0E7C86", belly="#D5D9DD", fin="#0E7C86", trim2="#7AC143")
st = airkit.fuselage_stations(42.0, 2.7, height=1.04, nose="round", tail="up", front=18.0, tail_len=12.0)
p.fuselage(st, painter(("Windscreen", (13.4, 15.6), (0.2, 1.15)), ("Trim", None, (1.55, 1.75)),
                       ("Trim2", None, (1.75, 1.85)), ("Belly", None, (2.2, 3.2))),
           windows=([12.2 - 1.15 * i for i in range(22)], 1.1, 0.4, 0.55))
p.wing(40.0, 8.5, 2.0, 30.0, 6.0, -1.7, 4.0, thick=0.12)
p.winglets(2.2, 1.5, cant=12)
for s in (-1, 1):
    q = p.wing_point(0.32, 0.0, s)
    p.fan_pod(q.x, q.y - 1.5, q.z + 3.4, 6.0, 1.4, pylon=(0.95, -1.0, 4.6), fan_blades=12)
p.fin(8.4, 8.0, 2.8, 40, 2.2, -12.4)
p.fin_logo("#7AC143", at=0.45, radius=0.2, ring="#FFFFFF")
p.beacons()
p.doors([13.0, 0.4, -11.0], 1.0, 1.9, theta=1.12)
p.tailplane(16.0, 5.4, 1.8, 1.0, -21.8)
p.leg("GearNose", (0, -2.1, 14.8), wheel_r=0.5, wheel_w=0.3, wheels=2, fold=(-95, 0, 0))
p.main_legs(3.8, -1.9, -2.2, fold="in", wheel_r=0.68, wheel_w=0.38, wheels=2, bogie=True)
p.exhaust((0, 1.2, -24.2))
p.build("wide-body airliner")
