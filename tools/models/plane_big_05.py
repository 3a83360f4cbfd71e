"""Big aeroplane 4: a four-engined propeller bomber in olive drab with a
glazed nose, a mid-low wing with four radial nacelles, a big single fin and
roundels."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig05", budget=6000, size="big", gear_height=2.8, scale=0.72)
p.mats("#5F6C3E", "#2A2E22", belly="#9AA293", fin="#4B5631", trim2="#E8E0C0")
st = airkit.fuselage_stations(24.0, 1.3, height=1.15, nose="glazed", tail="up", front=10.0, nose_len=3.0,
                              tail_rise=0.3)
p.fuselage(st, painter(("Glass", (7.6, 10.1), None), ("Windscreen", (5.8, 7.0), (0.0, 0.9)),
                       ("Belly", None, (2.0, 3.2))),
           windows=([1.0, -5.5], 1.3, 0.6, 0.5))
p.wing(32.0, 4.6, 1.8, 5.0, 4.5, -0.5, 2.2, thick=0.17, tip_mat="Paint")
for x, z in ((-8.5, 2.9), (-4.4, 3.6), (4.4, 3.6), (8.5, 2.9)):
    p.nacelle_prop(x, -0.2 + abs(x) * 0.07, z, 4.8, 0.72, 1.8, blades=3, mat="Paint", spinner_mat="Trim2")
p.fin(5.0, 4.2, 2.0, 25, 1.0, -6.6, thick=0.12)
p.beacons()
p.tailplane(11.0, 3.0, 1.4, 1.1, -12.0)
for x in (-9.0, 9.0):
    p.roundel((x, -0.5 + abs(x) * 0.07 + 0.3, 0.4), 0.85, colours=("#1B2A5C", "#F2F2F2", "#B81E24"))
p.m.box(p.body, (0, 1.5, 4.5), (0.9, 0.5, 1.2), "Glass", bevel=0.2, segs=2)
p.bulkhead(7.5)
p.m.sphere(p.body, (0, 0.55, -12.9), 0.75, "Glass", segs=10, rings=6, scale=(1.0, 1.0, 1.3))  # the tail turret
p.leg("GearNose", (0, -1.1, 7.2), wheel_r=0.42, wheel_w=0.24, wheels=1, fold=(-95, 0, 0))
p.main_legs(4.4, -0.4, -0.6, fold="fwd", wheel_r=0.75, wheel_w=0.36, wheels=1)
p.exhaust((0, 0.4, -13.8))
p.build("four-engined propeller bomber")
