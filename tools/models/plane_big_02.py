"""Big aeroplane 1: a classic low-wing twin piston airliner in bare metal
with a red cheatline, round nose, three-bladed propellers in long nacelles
(the main legs fold forward into them) and a rounded fin."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig02", budget=6000, size="big", gear_height=2.5, scale=0.8)
p.mats("#C8CDD4", "#C0262D", belly="#AEB3BA", fin="#C0262D", trim2="#FFFFFF")
st = airkit.fuselage_stations(19.5, 1.3, height=1.1, nose="round", tail="up", front=7.5, tail_rise=0.35)
p.fuselage(st, painter(("Windscreen", (3.6, 4.8), (0.15, 1.2)), ("Trim", None, (1.3, 1.62)),
                       ("Trim2", None, (0.0, 1.3)), ("Belly", None, (2.3, 3.2))),
           windows=([2.6 - 0.95 * i for i in range(9)], 1.2, 0.45, 0.45))
p.wing(28.0, 3.6, 1.5, 4.0, 6.0, -0.85, 1.6, thick=0.16)
for x in (-3.6, 3.6):
    p.nacelle_prop(x, -0.3, 3.2, 5.5, 0.75, 1.9, blades=3, mat="Metal", spinner_mat="Metal")
p.fin(3.8, 3.4, 1.4, 30, 0.8, -5.6, thick=0.12)
p.fin_logo("#FFFFFF", at=0.45, radius=0.22)
p.beacons()
p.doors([3.4, -6.4], 0.8, 1.6, theta=1.3)
p.tailplane(9.0, 2.4, 1.2, 0.7, -10.3)
p.leg("GearNose", (0, -1.0, 5.4), wheel_r=0.36, wheel_w=0.22, wheels=1, fold=(-95, 0, 0))
p.main_legs(3.6, -0.7, -0.8, fold="fwd", wheel_r=0.6, wheel_w=0.32, wheels=2)
p.exhaust((0, 0.3, -10.6))
p.build("twin piston airliner")
