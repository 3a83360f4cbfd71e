"""Big aeroplane 7: a fast jet, two-tone grey with a bubble canopy, a needle
nose, side intakes, a cropped delta wing, one fin and an afterburner
nozzle."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneBig08", budget=6000, size="big", gear_height=1.7, view=(1.0, 0.6, 1.0), scale=1.1)
p.mats("#8A96A3", "#4E5966", belly="#B4BDC6", fin="#6B7682", trim2="#D8D8D8", glass="clear")
st = airkit.fuselage_stations(16.0, 0.85, height=1.0, nose="pointed", tail="straight", front=7.6, nose_len=4.2,
                              tail_len=3.0, tail_r=0.62)
p.fuselage(st, painter(("Dark", (7.0, 7.7), None), ("Belly", None, (1.9, 3.2)), ("Trim", None, (0.0, 0.5))),
           segs=14)
p.canopy(3.6, 0.72, 2.6, 0.8, 0.55)
for s in (-1, 1):  # intakes on the fuselage sides, running back into the body
    p.m.box(p.body, (s * 0.95, -0.1, 0.6), (0.6, 0.9, 4.6), "Paint", bevel=0.12, segs=2, taper=(0.9, 1.0))
p.buried_jet([(-0.95, -0.1, 2.92), (0.95, -0.1, 2.92)], 0.3, -8.3, 0.62)
p.wing(9.5, 6.5, 1.2, 48.0, -3.0, -0.15, 1.8, thick=0.07, ail=(0.45, 0.92), hinge=0.8, tip_mat="Trim")
p.fin(3.2, 3.6, 1.2, 48, 0.6, -3.6, thick=0.08, hinge=0.72)
p.fin_logo("#F2C21B", at=0.55, radius=0.14)
p.tailplane(5.6, 2.2, 0.9, 0.0, -7.4, thick=0.06)
for x in (-3.0, 3.0):
    p.roundel((x, 0.05, -1.2), 0.45, colours=("#1B3A8C", "#FFFFFF", "#D4202A"))
p.leg("GearNose", (0, -0.7, 4.6), wheel_r=0.3, wheel_w=0.16, wheels=1, fold=(95, 0, 0))
p.main_legs(1.5, -0.55, -1.3, fold="in", wheel_r=0.38, wheel_w=0.2, wheels=1)
p.exhaust((0, 0, -8.5))
p.build("fast jet")
