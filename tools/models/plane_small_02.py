"""Small aeroplane 1: a low-wing single-engine trainer, white and blue with a
sliding bubble canopy, a three-bladed propeller and a swept fin."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall02", budget=4000, size="small", gear_height=1.2)
p.mats("#F4F6F8", "#1E5AA8", belly="#1E5AA8", fin="#1E5AA8", trim2="#F2B705", glass="clear")
st = airkit.fuselage_stations(7.6, 0.55, height=1.15, nose="cowl", tail="up", front=2.4, nose_len=1.5, tail_len=3.3,
                              tail_rise=0.3, tail_r=0.16)
p.fuselage(st, painter(("Trim", None, (1.5, 1.7)), ("Belly", None, (1.7, 3.2))), segs=14)
p.canopy(0.0, 0.45, 1.9, 0.9, 0.5)
p.wing(10.0, 1.7, 1.0, 3.0, 6.0, -0.4, 0.75, thick=0.15)
p.propeller((0, -0.05, 2.55), 0.9, blades=3, spinner=0.2, spinner_mat="Trim2")
p.exhaust_stacks(1.5, -0.2)
p.fin(1.25, 1.3, 0.6, 40, 0.25, -3.7)
p.tailplane(3.2, 0.9, 0.55, 0.2, -4.75, thick=0.09)
p.leg("GearNose", (0, -0.45, 1.7), wheel_r=0.19, wheel_w=0.12, fold=(-95, 0, 0))
p.main_legs(1.3, -0.45, -0.35, fold="in", wheel_r=0.24, wheel_w=0.14)
p.exhaust((0, 0.05, -5.1))
p.build("low-wing trainer")
