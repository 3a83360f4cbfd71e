"""Small aeroplane 6: an aerobatic monoplane, white with red sunburst bands,
a short mid wing, a bubble canopy, a big rudder and a three-bladed
propeller."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402

p = airkit.Plane("PlaneSmall07", budget=4000, size="small", gear_height=1.1)
p.mats("#FAFAFA", "#D32F2F", belly="#D32F2F", fin="#D32F2F", trim2="#1A237E", glass="clear")
st = airkit.fuselage_stations(6.8, 0.52, height=1.15, nose="cowl", tail="up", front=2.2, nose_len=1.3, tail_len=3.0,
                              tail_rise=0.35, tail_r=0.15)
bands = [("Trim", (z - 0.25, z), None) for z in (-2.0, -1.2, -0.4)]
p.fuselage(st, painter(("Trim", (1.2, 2.3), None), *bands, ("Trim2", None, (2.6, 3.2))), segs=14)
p.canopy(-0.1, 0.45, 1.6, 0.75, 0.45)
p.wing(8.0, 1.7, 1.1, 0.0, 0.0, -0.05, 0.75, thick=0.16, ail=(0.3, 0.95), tip_mat="Trim")
for s in (-1, 1):
    for f in (0.45, 0.8):
        q = p.wing_point(f, 0.0, s)
        p.m.box(p.body, (q.x, q.y + 0.085, q.z - 0.5), (0.5, 0.015, 1.0), "Trim", bevel=0.0)
p.propeller((0, -0.02, 2.32), 0.9, blades=3, spinner=0.18, spinner_mat="Trim")
p.fin(1.3, 1.4, 0.8, 20, 0.25, -3.3, thick=0.1, hinge=0.5)
p.tailplane(2.8, 1.0, 0.6, 0.1, -4.0, thick=0.09, hinge=0.6)
p.leg("GearNose", (0, -0.42, 1.5), wheel_r=0.17, wheel_w=0.1, fold=(-95, 0, 0))
p.main_legs(0.9, -0.4, -0.3, fold="in", wheel_r=0.23, wheel_w=0.12)
p.exhaust((0, 0.05, -4.5))
p.build("aerobatic monoplane")
