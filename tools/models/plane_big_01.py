"""Big aeroplane 0: a high-wing twin turboprop commuter, white with a blue
cheatline and grey belly, four-bladed propellers in slim nacelles, a tall
swept fin and sponsons for the main gear."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig01", budget=6000, size="big", gear_height=2.1, scale=0.85)
p.mats("#F4F5F7", "#1F4FA8", belly="#C9CDD3", fin="#1F4FA8")
st = airkit.fuselage_stations(20.0, 1.2, height=1.08, nose="round", tail="up", front=8.8)
p.fuselage(st, painter(("Windscreen", (4.9, 6.1), (0.2, 1.25)), ("Trim", None, (1.35, 1.6)),
                       ("Belly", None, (2.2, 3.2))),
           windows=([4.0 - 0.9 * i for i in range(11)], 1.15, 0.4, 0.5))
p.wing(24.0, 2.5, 1.4, 2.0, 1.5, 1.2, 1.0, thick=0.15)
for x in (-4.0, 4.0):
    p.nacelle_prop(x, 0.9, 2.9, 4.5, 0.55, 1.7, blades=4)
p.fin(3.6, 3.2, 1.6, 38, 0.9, -6.6)
p.fin_logo("#FFFFFF", at=0.5, radius=0.22)
p.beacons()
p.doors([5.0, -5.4], 0.8, 1.5, theta=1.25)
p.tailplane(8.0, 2.0, 1.1, 1.25, -10.2)
p.leg("GearNose", (0, -0.9, 6.6), wheel_r=0.34, wheel_w=0.2, wheels=2, fold=(-95, 0, 0))
p.main_legs(1.35, -0.7, -0.6, fold="back", wheel_r=0.45, wheel_w=0.28, wheels=2)
for x in (-1.2, 1.2):  # the sponsons the main legs fold into
    p.m.box(p.body, (x, -0.85, -0.9), (0.8, 0.8, 3.4), "Belly", bevel=0.2, segs=2)
p.exhaust((0, 0.35, -11.3))
p.build("twin turboprop commuter")
