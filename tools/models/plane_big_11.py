"""Big aeroplane 10: a four-engined wide-body airliner with an upper deck
hump, royal blue and white with a gold tail, four fans under a long swept
wing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

from mathutils import Vector  # noqa: E402

p = airkit.Plane("PlaneBig11", budget=6000, size="big", gear_height=4.2, scale=0.6)
p.mats("#FFFFFF", "#1B3B8F", belly="#1B3B8F", fin="#1B3B8F", trim2="#E0B23A")
st = airkit.fuselage_stations(46.0, 2.9, height=1.04, nose="round", tail="up", front=20.0, tail_len=13.0)
p.fuselage(st, painter(("Trim", None, (1.62, 1.78)),
                       ("Trim2", None, (1.78, 1.86)), ("Belly", None, (1.9, 3.2))),
           windows=([13.6 - 1.15 * i for i in range(25)], 1.1, 0.4, 0.55))
# the upper deck: a second, shorter body on top of the front fuselage
hump = [(17.6, 1.6, 0.05, 0.05), (17.0, 1.7, 1.2, 0.9), (15.8, 1.95, 1.8, 1.35), (13.5, 2.05, 2.0, 1.55),
        (8.0, 2.05, 2.0, 1.55), (5.0, 1.9, 1.7, 1.35), (2.0, 1.7, 0.6, 0.9), (1.0, 1.6, 0.1, 0.7)]
airkit.fuselage(p.m, p.body, hump, painter(("Windscreen", (15.6, 17.2), (0.0, 1.2)), default="Paint"), segs=14)
airkit.side_quads(p.m, p.body, hump, "Window", [13.0 - 1.2 * i for i in range(8)], 1.2, 0.4, 0.5)
p.wing(44.0, 9.5, 2.2, 36.0, 6.0, -1.8, 5.0, thick=0.11)
for s, f in ((-1, 0.58), (-1, 0.3), (1, 0.3), (1, 0.58)):  # engines numbered from the left
    q = p.wing_point(f, 0.0, s)
    p.fan_pod(q.x, q.y - 1.5, q.z + 3.0, 5.2, 1.15, pylon=(0.9, -0.9, 4.0), fan_blades=8)
p.fin(9.2, 8.6, 3.0, 42, 2.4, -13.8, mat="Trim2")
p.fin_logo("#1B3B8F", at=0.45, radius=0.2, ring="#FFFFFF")
p.beacons(z=-4.0)
p.doors([14.3, 1.0, -12.0], 1.0, 1.9, theta=1.12)
p.tailplane(17.0, 5.6, 1.8, 1.0, -24.6)
p.leg("GearNose", (0, -2.3, 16.2), wheel_r=0.52, wheel_w=0.3, wheels=2, fold=(-95, 0, 0))
p.main_legs(3.9, -2.0, -2.6, fold="in", wheel_r=0.7, wheel_w=0.38, wheels=2, bogie=True)
p.exhaust((0, 1.3, -26.2))
p.build("four-engined wide-body airliner")
