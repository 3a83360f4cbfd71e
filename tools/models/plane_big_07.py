"""Big aeroplane 6: the four-engined jet tanker, light grey, swept low wing
with four fan pods and a refuelling hose and basket trailing from the tail
(node Drogue: the point the refuelling mission flies the receiver to)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig07", budget=6000, size="big", gear_height=3.4, scale=0.7)
p.mats("#A9AFB6", "#2E3A52", belly="#959BA3", fin="#2E3A52", trim2="#E8E8E8")
st = airkit.fuselage_stations(34.0, 1.9, height=1.05, nose="round", tail="up", front=15.0, tail_len=10.0)
p.fuselage(st, painter(("Windscreen", (10.8, 12.6), (0.2, 1.2)), ("Trim", None, (1.45, 1.62)),
                       ("Belly", None, (2.3, 3.2))),
           windows=([9.5 - 2.0 * i for i in range(9)], 1.2, 0.4, 0.45))
p.wing(34.0, 6.4, 1.8, 32.0, 5.5, -1.1, 3.4, thick=0.12, tip_mat="Paint")
for s, f in ((-1, 0.62), (-1, 0.33), (1, 0.33), (1, 0.62)):  # engines numbered from the left
    q = p.wing_point(f, 0.0, s)
    p.fan_pod(q.x, q.y - 1.2, q.z + 2.2, 4.0, 0.85, pylon=(0.75, -0.6, 3.0), mat="Paint")
p.fin(7.0, 6.0, 2.6, 38, 1.6, -10.5, thick=0.11)
p.fin_logo("#E8E8E8", at=0.45, radius=0.16)
p.beacons()
p.doors([10.3, -7.5], 1.0, 1.8, theta=1.15)
p.tailplane(13.0, 4.2, 1.5, 1.6, -18.0)
# the refuelling pod under the tail and its hose with the basket
p.m.cyl(p.body, (0, -1.0, -15.0), 0.45, 2.8, "Trim2", axis="z", segs=10, r2=0.3)
dro = p.m.node("Drogue", (0, -1.6, -27.0))
p.strut((0, -1.0, -16.4), (0, -1.6, -26.4), 0.08, "Dark", node=dro)
p.m.lathe(dro, (0, -1.6, -27.4), [(0.25, 0.0), (0.7, -0.9), (0.6, -0.95), (0.15, 0.0)], "Trim2", segs=12, axis="z",
          closed=True)
p.m.cyl(dro, (0, -1.6, -26.6), 0.22, 0.5, "Dark", axis="z", segs=10)
p.leg("GearNose", (0, -1.5, 12.0), wheel_r=0.42, wheel_w=0.26, wheels=2, fold=(-95, 0, 0))
p.main_legs(3.0, -1.4, -1.6, fold="in", wheel_r=0.6, wheel_w=0.32, wheels=2, bogie=True)
p.exhaust((0, 0.8, -18.9))
p.build("four-engined jet tanker", drogue="Drogue")
